#pragma once
// The status bar's panel that says which reader library the window uses, whether it loaded,
// and the reader address every frame goes to, in a few words; the details are its tool tip. It
// is brought up to date at start, after each exchange that failed and whenever the address
// changes, so that an operator who moved every frame to another address (the "10" and "11"
// buttons of the S50/S70 page) sees why the reader stopped answering.

#include <QLabel>

#include "app/reader_choice.h"
#include "link/reader_library.h"

class ReaderPanel final : public QLabel {
    Q_OBJECT
public:
    ReaderPanel(ReaderChoice choice, QWidget* parent = nullptr);

    // Looks at the library again (it is loaded anew by every call) and shows the address.
    void refresh(const std::string& address);
    // After an exchange: `problem` is why the library could not be called (empty when it was);
    // `replied` whether the reader answered.
    void exchanged(const std::string& problem, bool replied, const std::string& address);

private:
    void show(const std::string& address);

    ReaderChoice choice_;
    std::string loadProblem_;  // empty when the library and its two functions were found
    enum class LastExchange { None, Replied, NoReply } last_ = LastExchange::None;
};

// Passes every call on to the reader library and tells `watcher` how it went, for the reader
// panel.
class WatchedReaderLibrary final : public rfid::ReaderLibrary {
public:
    // `problem` as ReaderPanel::exchanged; called after every read, and after a write that
    // could not be made.
    using Watcher = std::function<void(const std::string& problem, bool replied)>;
    explicit WatchedReaderLibrary(rfid::ReaderLibrary& inner) : inner_(inner) {}
    void watch(Watcher watcher) { watcher_ = std::move(watcher); }

    rfid::LibraryCall write(unsigned char* bytes, int count) override;
    rfid::LibraryCall read(unsigned char* buffer, int size) override;
    std::string name() const override { return inner_.name(); }

private:
    rfid::ReaderLibrary& inner_;
    Watcher watcher_;
};
