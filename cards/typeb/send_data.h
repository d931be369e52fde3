#pragma once
// Send data (0D): bytes typed by the operator go to the active Type B card through the reader,
// and the card's answer comes back. The command is the count byte n, then the typed text
// unchanged (only its hex digits count, the first n whole pairs of them are the data), which is
// the frame every other command gets from the frame builder. Its report is its own: a status
// other than 00 is a failure, and the error codes have texts of their own (sendDataErrorText).

#include <string>
#include <string_view>
#include <vector>

#include "link/operation.h"

namespace rfid::typeb {

// Command 0D, count byte, `data` as typed. 600 ms. The whole report is sendDataReport.
Operation sendData(std::string_view data);

// Every line after the wait; `reply` is empty when nothing arrived.
std::vector<std::string> sendDataReport(std::string_view reply, std::string_view stamp);
// The card's answer after a successful send, by name, for scripts.
std::vector<ReplyField> sendDataFields(std::string_view reply);

// The text of an error code (two hex digits, compared exactly) after a failed send, with its line
// break; empty for a code without one.
std::string sendDataErrorText(std::string_view code);

// The card's answer in a send-data reply: everything between the status and the check byte.
std::string sendDataAnswer(std::string_view reply);

}  // namespace rfid::typeb
