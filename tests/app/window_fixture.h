#pragma once
// The window on the simulated reader: dialogs answered from a queue, errors recorded, frames
// recorded with the tick they went out at, and a clock whose local time is fixed (stamps are
// known) and whose ticks are real or, for exact waits, move a set step at every event pass.

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "app/log_view/log_view.h"
#include "app/main_window.h"
#include "link/clock.h"
#include "link/hex_text.h"
#include "link/reader_library.h"
#include "link/simulator_control.h"
#include "support/fake_reader.h"
#include "ui/dialogs.h"
#include "ui/error_reporter.h"
#include "ui/event_pump.h"

namespace apptest {

using rfid::testing::kStamp;

class TestClock final : public rfid::Clock {
public:
    // 0: the ticks are the system's. Otherwise they stand still but for this step at every
    // event pass, so that a wait of n ms is a known number of passes.
    int msPerPass = 0;
    std::int64_t ticks = 0;

    std::int64_t tickMs() const override { return msPerPass == 0 ? real_.tickMs() : ticks; }
    rfid::LocalTime localTime() const override { return rfid::testing::kStampTime; }
    void pass() { ticks += msPerPass; }

private:
    rfid::SystemClock real_;
};

// Passes every call on, noting each frame written with the tick it went out at.
class RecordingLibrary final : public rfid::ReaderLibrary {
public:
    struct Frame {
        std::int64_t tick;
        std::string hex;
    };
    RecordingLibrary(rfid::ReaderLibrary& inner, const rfid::Clock& clock)
        : inner_(inner), clock_(clock) {}
    rfid::LibraryCall write(unsigned char* bytes, int count) override {
        frames.push_back(
            {clock_.tickMs(), rfid::bytesToHex(bytes, static_cast<std::size_t>(count))});
        return inner_.write(bytes, count);
    }
    rfid::LibraryCall read(unsigned char* buffer, int size) override {
        return inner_.read(buffer, size);
    }
    std::vector<Frame> frames;

private:
    rfid::ReaderLibrary& inner_;
    const rfid::Clock& clock_;
};

class RecordingErrors final : public ErrorReporter {
public:
    QStringList messages;

protected:
    void show(const QString& message) override { messages.append(message); }
};

struct DialogCall {
    QString title;
    QString filter;
};

class ScriptedDialogs final : public Dialogs {
public:
    // Answers to the file and folder dialogs in order; an empty answer is a cancelled dialog,
    // and so is a missing one.
    std::deque<QString> answers;
    std::vector<DialogCall> opened;
    std::vector<DialogCall> saved;
    QStringList folderTitles;
    // The folder each file dialog that offers one opened in, in order.
    QStringList startFolders;
    // Answers to questions in order; a missing one is no.
    std::deque<bool> confirmations;
    QStringList questions;

    bool confirm(QWidget*, const QString&, const QString& question) override {
        questions.append(question);
        if (confirmations.empty()) {
            return false;
        }
        const bool answer = confirmations.front();
        confirmations.pop_front();
        return answer;
    }

    std::optional<QString> openFile(QWidget*, const QString& title,
                                    const QString& filter) override {
        opened.push_back({title, filter});
        return next();
    }
    std::optional<QString> saveFile(QWidget*, const QString& title,
                                    const QString& filter) override {
        saved.push_back({title, filter});
        return next();
    }
    std::optional<QString> chooseFolder(QWidget*, const QString& title) override {
        folderTitles.append(title);
        return next();
    }
    std::optional<QString> openFileIn(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& folder) override {
        startFolders.append(folder);
        return openFile(parent, title, filter);
    }
    std::optional<QString> saveFileIn(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& folder) override {
        startFolders.append(folder);
        return saveFile(parent, title, filter);
    }

private:
    std::optional<QString> next() {
        if (answers.empty()) {
            return std::nullopt;
        }
        const QString answer = answers.front();
        answers.pop_front();
        if (answer.isEmpty()) {
            return std::nullopt;
        }
        return answer;
    }
};

struct WindowOptions {
    bool expert = false;
    // See TestClock; 0 keeps real ticks.
    int msPerPass = 0;
    // What the status bar names as the reader library.
    ReaderChoice reader = {ReaderChoice::Kind::Simulator, RFIDSIM_PATH, std::nullopt};
};

struct WindowFixture {
    explicit WindowFixture(bool expert = false) : WindowFixture(WindowOptions{expert, 0}) {}
    explicit WindowFixture(WindowOptions options)
        : library(RFIDSIM_PATH),
          control([this](const char* name) { return library.lookup(name); }) {
        control.reset();
        clock.msPerPass = options.msPerPass;
        // On the stepped clock a pass that may block is one step like any other: blocking on
        // real time would wait for ticks that never come.
        const rfid::EventPump pump = [this](std::chrono::milliseconds mayBlockFor) {
            pumpEvents(clock.msPerPass == 0 ? mayBlockFor : std::chrono::milliseconds(0));
            clock.pass();
            if (duringWaits) {
                duringWaits();
            }
        };
        window = std::make_unique<TForm1>(
            WindowContext{recording, clock, dialogs, errors, pump, options.expert, options.reader});
    }

    template <typename T>
    T* find(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }

    // The log as shown, one entry per shown line.
    QStringList log() const {
        window->logView()->flush();
        return window->logView()->toPlainText().split(QLatin1Char('\n'));
    }

    void clearLog() const {
        window->logView()->flush();
        window->logView()->clear();
    }

    // Intervals between the frames written from index `from` on.
    std::vector<std::int64_t> frameIntervals(std::size_t from = 0) const {
        std::vector<std::int64_t> intervals;
        for (std::size_t i = from + 1; i < recording.frames.size(); ++i) {
            intervals.push_back(recording.frames[i].tick - recording.frames[i - 1].tick);
        }
        return intervals;
    }

    rfid::DynamicReaderLibrary library;
    rfid::SimulatorControl control;
    TestClock clock;
    RecordingLibrary recording{library, clock};
    // Runs at every event pass of every wait, after the clock moved.
    std::function<void()> duringWaits;
    ScriptedDialogs dialogs;
    RecordingErrors errors;
    std::unique_ptr<TForm1> window;
};

// The stamp as it ends a line.
inline QString stamped(const char* text) {
    return QString::fromUtf8(text) + QLatin1String(kStamp);
}

}  // namespace apptest
