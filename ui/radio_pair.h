#pragma once
// Two radio buttons in a box of their own, the first checked at start: the choices the card
// pages repeat ("Idle"/"All" for the request mode, "Key A"/"Key B" for the key, and the like).

#include <QGroupBox>

class QRadioButton;

struct RadioChoice {
    const char* name;
    const char* caption;
};

class RadioPair : public QGroupBox {
    Q_OBJECT
public:
    RadioPair(const char* boxName, RadioChoice first, RadioChoice second,
              QWidget* parent = nullptr);

    // Whether the operator has chosen the second button.
    bool secondChosen() const;

    QRadioButton* first() const { return first_; }
    QRadioButton* second() const { return second_; }

private:
    QRadioButton* first_;
    QRadioButton* second_;
};

// "Idle" (checked) and "All": whether a card command wakes only idle cards or halted ones too.
RadioPair* requestModePair(const char* boxName, const char* idleName, const char* allName,
                           QWidget* parent = nullptr);

// "Key A" (checked) and "Key B": the key a card command authenticates with.
RadioPair* keyPair(const char* boxName, const char* keyAName, const char* keyBName,
                   QWidget* parent = nullptr);
