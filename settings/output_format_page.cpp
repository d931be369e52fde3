#include "settings/output_format_page.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "settings/output_format.h"
#include "ui/named_widget.h"
#include "ui/page_layout.h"

namespace {

// A line three pixels high across the group.
QFrame* thinSeparator(const char* name, QWidget* parent) {
    QFrame* line = separator(name, parent);
    line->setFixedHeight(3);
    return line;
}

}  // namespace

OutputFormatPage::OutputFormatPage(rfid::Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      GroupBox27(captionedBox("GroupBox27", " 输出格式设置 ", this)),
      Button25(named<QPushButton>("Button25", QStringLiteral("读取"), this)),
      Button24(named<QPushButton>("Button24", QStringLiteral("设置"), this)) {
    auto* group = new QButtonGroup(this);
    for (const rfid::FormatCode& code : rfid::formatCodes()) {
        auto* radio = named<QRadioButton>(code.radioButton, qtText(code.caption), GroupBox27);
        group->addButton(radio);
        formatButtons_.push_back(radio);
    }
    formatButtons_.front()->setChecked(true);
    for (const rfid::FormatAddition& addition : rfid::formatAdditions()) {
        auto* box = named<QCheckBox>(addition.checkBox, qtText(addition.caption), GroupBox27);
        additionBoxes_.push_back(box);
    }

    // The first ten formats in two columns, row by row, then the eleventh alone; the last two
    // share a band between two lines with the comma box; the other additions follow in a row.
    auto* formats = new QGridLayout;
    for (int index = 0; index < 11; ++index) {
        formats->addWidget(formatButtons_[index], index / 2, index % 2);
    }
    auto* groupLayout = new QVBoxLayout(GroupBox27);
    groupLayout->addLayout(formats);
    groupLayout->addWidget(thinSeparator("Panel22", GroupBox27));
    addRow(groupLayout, {formatButtons_[11], formatButtons_[12], additionBoxes_[2]});
    groupLayout->addWidget(thinSeparator("Panel23", GroupBox27));
    addRow(groupLayout, {additionBoxes_[0], additionBoxes_[1], additionBoxes_[3]});

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button25);
    buttons->addWidget(Button24);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBox27, 1);
    layout->addLayout(buttons);

    connect(Button24, &QPushButton::clicked, this, &OutputFormatPage::Button24Click);
    connect(Button25, &QPushButton::clicked, this, &OutputFormatPage::Button25Click);
}

void OutputFormatPage::Button24Click() {
    rfid::OutputFormat format;
    for (std::size_t index = 0; index < formatButtons_.size(); ++index) {
        if (formatButtons_[index]->isChecked()) {
            format.code = std::string(rfid::formatCodes()[index].code);
        }
    }
    format.semicolon = additionBoxes_[0]->isChecked();
    format.question = additionBoxes_[1]->isChecked();
    format.comma = additionBoxes_[2]->isChecked();
    format.carriageReturn = additionBoxes_[3]->isChecked();
    session_.run(rfid::writeOutputFormat(format));
}

void OutputFormatPage::Button25Click() {
    session_.run(rfid::readOutputFormat());
}
