#pragma once
// The reader's own configuration commands: baud rate, address, machine serial number, the LED,
// second LED and buzzer timing, and active or passive reading. Fields go out as typed: the
// frame builder keeps their hex digits, and the reader judges what it receives.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/operation.h"

namespace rfid {

// What the page's fields hold at start.
inline constexpr std::string_view kDefaultBaudRateText = "9600";
inline constexpr std::string_view kDefaultAddressText = "00";
inline constexpr std::string_view kDefaultSerialText = "FF FF FF FF FF FF FF FF";
inline constexpr std::string_view kDefaultPeriodText = "16";
inline constexpr std::string_view kDefaultCountText = "03";

// The rates the reader knows, in the order of their codes 00 to 04.
inline constexpr std::array<std::string_view, 5> kBaudRateTexts = {"9600", "19200", "38400",
                                                                   "57600", "115200"};

// "00".."04" for a text equal to one of kBaudRateTexts; nullopt for anything else.
std::optional<std::string> baudRateCode(std::string_view rateText);

// Command 81 with the rate's code; a rate without a code sends command 81 alone.
Operation setBaudRate(std::string_view rateText);

// Command 83; reports the address byte of the reply.
Operation readAddress();
// The success line of readAddress: the address, reply data byte 0, with the stamp.
std::vector<std::string> readAddressReport(std::string_view reply, std::string_view stamp);

// Command 80 with the new address as typed. The session's own address is not changed.
Operation setAddress(std::string_view newAddress);

// Command 83; reports the address and the eight serial bytes of the reply.
Operation readSerialNumber();
// The success lines of readSerialNumber: reply data byte 0, then bytes 1 to 8.
std::vector<std::string> serialNumberReport(std::string_view reply, std::string_view stamp);

// Command 82 with the serial text as typed; this overwrites the output format too.
Operation setSerialNumber(std::string_view serial);

// Period then count, one byte each: command 88 for the LED, 87 for the second LED, 89 for the
// buzzer.
Operation setLed(std::string_view period, std::string_view count);
Operation setLedR(std::string_view period, std::string_view count);
Operation setBuzzer(std::string_view period, std::string_view count);

// The reading-mode switches only send: no wait and no report, whatever the reader answers.
Operation activeReading();
Operation passiveReading();

}  // namespace rfid
