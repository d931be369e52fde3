#pragma once
// The menu "模拟卡片" of a window on the simulated reader: the cards of the field, each ticked
// while it lies in the field. Unticking takes the card away, ticking puts it back, fresh and
// idle as a card brought to a reader, so that an operator can try "no card", a halted card
// coming back or a second card arriving without restarting.

#include <QMenu>

#include "link/simulator_control.h"

class ErrorReporter;

class SimulatedCardsMenu final : public QMenu {
    Q_OBJECT
public:
    SimulatedCardsMenu(const rfid::SimulatorControl& control, ErrorReporter& errors,
                       QWidget* parent = nullptr);

    // Lists the cards as the simulator has them now; done each time the menu opens.
    void refresh();

private:
    rfid::SimulatorControl control_;
    ErrorReporter& errors_;
};
