#pragma once
// The window on the simulated reader: dialogs answered from a queue, errors recorded, and a
// clock whose ticks are real (waits end) but whose local time is fixed (stamps are known).

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

#include "app/error_reporter.h"
#include "app/file_dialogs.h"
#include "app/log_view/log_view.h"
#include "app/main_window.h"
#include "link/clock.h"
#include "link/reader_library.h"
#include "link/simulator_control.h"

namespace apptest {

inline constexpr const char* kStamp = "02:07:09 PM";

class FixedTimeClock final : public rfid::Clock {
public:
    std::int64_t tickMs() const override { return ticks_.tickMs(); }
    rfid::LocalTime localTime() const override { return {2024, 3, 5, 14, 7, 9}; }

private:
    rfid::SystemClock ticks_;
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

class ScriptedDialogs final : public FileDialogs {
public:
    // Answers in order; an empty answer is a cancelled dialog, and so is a missing one.
    std::deque<QString> answers;
    std::vector<DialogCall> opened;
    std::vector<DialogCall> saved;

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

struct WindowFixture {
    explicit WindowFixture(bool expert = false)
        : library(RFID_SIM_LIBRARY),
          control([this](const char* name) { return library.lookup(name); }) {
        control.reset();
        window = std::make_unique<TForm1>(WindowContext{library, clock, dialogs, errors, expert});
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

    rfid::DynamicReaderLibrary library;
    rfid::SimulatorControl control;
    FixedTimeClock clock;
    ScriptedDialogs dialogs;
    RecordingErrors errors;
    std::unique_ptr<TForm1> window;
};

// The stamp as it ends a line.
inline QString stamped(const char* text) {
    return QString::fromUtf8(text) + QLatin1String(kStamp);
}

}  // namespace apptest
