#pragma once
// A card page's test fixture: the window on the simulated reader with a field file loaded and
// one page shown, its controls found and clicked by name and the frames it sent. The test's
// build defines RFID_FIELDS_DIR, the simulator's field files (add_page_test).

#include <QFile>
#include <QPushButton>
#include <QStringList>

#include "link/hex_text.h"
#include "tests/app/window_fixture.h"

namespace apptest {

inline QByteArray fieldFile(const char* name) {
    QFile file(QStringLiteral(RFID_FIELDS_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A frame written as spaced hex, as the recording holds it: the digits alone.
inline QString compact(const char* spaced) {
    return QString::fromStdString(rfid::keepHexDigits(spaced));
}

struct PageWindow {
    // `msPerPass` as in WindowOptions; the page at `tabIndex` is shown as its menu entry shows
    // it, which is no page change by the operator.
    PageWindow(int tabIndex, const char* field, int msPerPass = 0)
        : f(WindowOptions{false, msPerPass}) {
        const std::string error = f.control.loadField(fieldFile(field).toStdString());
        if (!error.empty()) {
            qFatal("%s", error.c_str());
        }
        static constexpr void (TForm1::*kShowPage[])() = {
            &TForm1::COM1Click,        &TForm1::N10Click,        &TForm1::S50S701Click,
            &TForm1::Ultralight1Click, &TForm1::ISO14443B1Click, &TForm1::ISO156931Click,
        };
        (f.window.get()->*kShowPage[tabIndex])();
    }

    template <typename T>
    T* find(const char* name) const {
        return f.find<T>(name);
    }

    void click(const char* button) const { find<QPushButton>(button)->click(); }

    // Every frame written so far, in order.
    QStringList frames() const {
        QStringList list;
        for (const RecordingLibrary::Frame& frame : f.recording.frames) {
            list.append(QString::fromStdString(frame.hex));
        }
        return list;
    }

    WindowFixture f;
};

}  // namespace apptest
