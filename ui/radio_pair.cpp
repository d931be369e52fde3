#include "ui/radio_pair.h"

#include <QRadioButton>

#include "ui/named_widget.h"
#include "ui/page_layout.h"

RadioPair::RadioPair(const char* boxName, RadioChoice first, RadioChoice second, QWidget* parent)
    : QGroupBox(parent),
      first_(named<QRadioButton>(first.name, QString::fromUtf8(first.caption), this)),
      second_(named<QRadioButton>(second.name, QString::fromUtf8(second.caption), this)) {
    setObjectName(QLatin1String(boxName));
    first_->setChecked(true);
    boxRow(this, {first_, second_});
}

bool RadioPair::secondChosen() const {
    return second_->isChecked();
}

RadioPair* requestModePair(const char* boxName, const char* idleName, const char* allName,
                           QWidget* parent) {
    return new RadioPair(boxName, {idleName, "Idle"}, {allName, "All"}, parent);
}

RadioPair* keyPair(const char* boxName, const char* keyAName, const char* keyBName,
                   QWidget* parent) {
    return new RadioPair(boxName, {keyAName, "Key A"}, {keyBName, "Key B"}, parent);
}
