#pragma once
// Local time and the two ways the program writes it.

#include <string>

namespace rfid {

struct LocalTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
};

// "hh:mm:ss AM/PM" on the 12-hour clock; the hour after midnight and after noon is 12.
std::string timeStamp(const LocalTime& time);

// The status bar clock: "   yyyy.mm.dd   hh:mm:ss AM/PM   ".
std::string clockPanelText(const LocalTime& time);

}  // namespace rfid
