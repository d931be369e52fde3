#pragma once
// Where an operation's platform errors go (a field that is not a number, a file that cannot be
// read or written): the operation ends, the operator is told, and the window stays usable.

#include <QString>

class QWidget;

class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;

    void report(const QString& message) {
        ++reported_;
        show(message);
    }

    // How many errors were reported so far; a loop compares it around a pass to learn whether
    // the operation it triggered ended with an error.
    int reported() const { return reported_; }

protected:
    virtual void show(const QString& message) = 0;

private:
    int reported_ = 0;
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
