#pragma once
// ISO14443 Type B and identity card commands: card request (09), Attrib by the card's four-byte
// identifier (0B), reset (0C), the identity card's number (26) and file identifier (27). Every
// field goes out exactly as typed; the reader judges what it receives. Send data (0D), whose
// report is its own, is in send_data.h.

#include <string>
#include <string_view>
#include <vector>

#include "link/operation.h"

namespace rfid::typeb {

// What the page's fields hold at start.
inline constexpr std::string_view kDefaultPupi = "41 30 0A 10";
inline constexpr std::string_view kDefaultSendData = "05 00 00";

// Command 09. 500 ms. Success: the card-request report.
Operation cardRequest();
// Command 0B with `pupi`, the card's identifier, as typed. 500 ms.
Operation attrib(std::string_view pupi);
// Command 0C. 500 ms. Success: the reset report; the page puts resetSerial into the Attrib field.
Operation resetCard();
// Command 26. 1000 ms. Success: the identity-card report.
Operation identityNumber();
// Command 27. 1000 ms. Success: the identity-card report.
Operation fileIdentifier();

// The success lines. Fields are taken by position: a short reply gives short or empty fields.
// Reply data byte 0 is the length of the card's answer to the request, the answer follows it.
std::vector<std::string> cardRequestReport(std::string_view reply, std::string_view stamp);
// Bytes 0-3: the card's serial number.
std::vector<std::string> resetReport(std::string_view reply, std::string_view stamp);
// Bytes 1-8 where the reply holds them before its check byte; byte 0 is never shown.
std::vector<std::string> identityCardReport(std::string_view reply, std::string_view stamp);
// The same fields by name, for scripts.
std::vector<ReplyField> cardRequestFields(std::string_view reply);
std::vector<ReplyField> resetFields(std::string_view reply);
std::vector<ReplyField> identityCardFields(std::string_view reply);

// The serial number of a reset's reply (bytes 0-3) as eight digits without blanks, ready for the
// next Attrib.
std::string resetSerial(std::string_view reply);

}  // namespace rfid::typeb
