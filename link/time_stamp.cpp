#include "link/time_stamp.h"

#include <cstdio>

namespace rfid {

std::string timeStamp(const LocalTime& time) {
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d %s", hour12, time.minute, time.second,
                  time.hour < 12 ? "AM" : "PM");
    return text;
}

std::string clockPanelText(const LocalTime& time) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d.%02d.%02d", time.year, time.month, time.day);
    return "   " + std::string(date) + "   " + timeStamp(time) + "   ";
}

}  // namespace rfid
