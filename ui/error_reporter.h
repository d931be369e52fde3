#pragma once
// Where an operation's platform errors go (a field that is not a number, a file that cannot be
// read or written): the operation ends, the operator is told, and the window stays usable.

#include <QString>
#include <vector>

#include "ui/event_pump.h"

class QWidget;

class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;

    void report(const QString& message) {
        countHere();
        show(message);
    }

    // An operation the operator called off (answered no to its question): it ends a loop that
    // runs it, as an error does, with nothing more to show, and unticks the loop's box.
    void reportCancelled() {
        countHere();
        countIn(cancelledByDepth_);
    }

    // How many errors were reported so far by operations at the current depth of nested waits.
    // A loop compares it around a pass to learn whether the operation it triggered ended with
    // an error; operations run inside that operation's waits report one level deeper, and
    // their errors end only themselves.
    int reportedHere() const { return countAt(reportedByDepth_); }

    // How many of those were operations called off by the operator.
    int cancelledHere() const { return countAt(cancelledByDepth_); }

protected:
    virtual void show(const QString& message) = 0;

private:
    void countHere() { countIn(reportedByDepth_); }
    static void countIn(std::vector<int>& byDepth) {
        const auto depth = static_cast<std::size_t>(pumpDepth());
        if (byDepth.size() <= depth) {
            byDepth.resize(depth + 1);
        }
        ++byDepth[depth];
    }
    static int countAt(const std::vector<int>& byDepth) {
        const auto depth = static_cast<std::size_t>(pumpDepth());
        return depth < byDepth.size() ? byDepth[depth] : 0;
    }

    std::vector<int> reportedByDepth_;
    std::vector<int> cancelledByDepth_;
};

// The default: a modal message box over `parent`.
class MessageBoxErrorReporter final : public ErrorReporter {
public:
    explicit MessageBoxErrorReporter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

protected:
    void show(const QString& message) override;

private:
    QWidget* parent_;
};
