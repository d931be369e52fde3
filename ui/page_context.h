#pragma once
// What a page gets from the window: the session every command goes through, where errors and
// questions go, the wait-time field that paces every loop, and the reader address selector.

#include <functional>

#include "link/session.h"

class Dialogs;
class ErrorReporter;
class QLineEdit;

struct PageContext {
    rfid::Session& session;
    ErrorReporter& errors;
    Dialogs& dialogs;
    // Edit22 "程序等待时间：": the pause in milliseconds after every pass of a loop.
    QLineEdit* waitTime;
    // Selects an entry of the address selector setadd (entry n is the address n in hex), and so
    // the address of every later frame of every page.
    std::function<void(int entry)> selectAddressEntry;
};
