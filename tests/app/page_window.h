#pragma once
// A card page's test fixture: the window on the simulated reader with a field file loaded and
// one page shown, its controls found and clicked by name and the frames it sent. The test's
// build defines RFID_FIELDS_DIR, the simulator's field files (add_page_test).

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <cstdint>
#include <initializer_list>
#include <vector>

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
        showPage(tabIndex);
    }

    void showPage(int tabIndex) const {
        TForm1& window = *f.window;
        switch (tabIndex) {
            case 0:
                return window.COM1Click();
            case 1:
                return window.N10Click();
            case 2:
                return window.S50S701Click();
            case 3:
                return window.Ultralight1Click();
            case 4:
                return window.ISO14443B1Click();
            case 5:
                return window.ISO156931Click();
            default:
                qFatal("no page at tab %d", tabIndex);
        }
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

    // Ticks the loop box `box` and unticks it during the wait after its `passes`-th frame, as
    // an operator would; without `replies` the reader answers nothing. The intervals between
    // the frames, in event rounds on a window made with kMsPerRound (loop_timing.h).
    std::vector<std::int64_t> loopIntervals(const char* box, bool replies, std::size_t passes = 4) {
        if (!replies) {
            f.control.injectFault(rfid::SimFault::NoReply, 0, -1);
        }
        auto* loopBox = find<QCheckBox>(box);
        f.duringWaits = [this, loopBox, passes] {
            if (f.recording.frames.size() >= passes) {
                loopBox->setChecked(false);
            }
        };
        loopBox->click();
        f.duringWaits = nullptr;
        return f.frameIntervals();
    }

    WindowFixture f;
};

// The rows of a start-value test: one per field file the family ships and button, named
// "FIELD BUTTON", in the columns "field" and "button".
inline void addFieldButtonRows(std::initializer_list<const char*> fields,
                               std::initializer_list<const char*> buttons) {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("button");
    for (const char* field : fields) {
        for (const char* button : buttons) {
            QTest::addRow("%s %s", field, button) << field << button;
        }
    }
}

// The first log line of a newcomer's first click: `button` with the page's start values, on
// the field file `field`, in a fresh window of the page's own `Window` (a PageWindow).
template <typename Window>
QString firstLineOfAClick(const QString& field, const QString& button) {
    Window w(0, field.toLatin1().constData());
    w.click(button.toLatin1().constData());
    return w.f.log().value(0);
}

}  // namespace apptest
