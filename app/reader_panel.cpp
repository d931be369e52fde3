#include "app/reader_panel.h"

#include <QFileInfo>
#include <algorithm>

#include "link/library_loader.h"

namespace {

// Why the library at `path` cannot serve as a reader library; empty when it can.
std::string loadProblem(const std::string& path) {
    const rfid::OpenedLibrary library = rfid::openLibrary(path);
    if (library.handle == nullptr) {
        return library.error.empty() ? "无法载入" : library.error;
    }
    for (const char* function : {"hidWriteData", "hidReadData"}) {
        if (rfid::libraryFunction(library.handle, function) == nullptr) {
            return std::string("库中没有函数 ") + function;
        }
    }
    return {};
}

QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

QString kindWords(const ReaderChoice& choice) {
    switch (choice.kind) {
        case ReaderChoice::Kind::Simulator:
            return QStringLiteral("模拟读卡器");
        case ReaderChoice::Kind::Device:
            return QStringLiteral("USB 读卡器");
        case ReaderChoice::Kind::Named:
            break;
    }
    return QFileInfo(utf8(choice.path)).fileName();
}

QString kindDetails(const ReaderChoice& choice) {
    switch (choice.kind) {
        case ReaderChoice::Kind::Simulator:
            return choice.fieldFile
                       ? QStringLiteral("模拟读卡器，卡片场文件 %1").arg(utf8(*choice.fieldFile))
                       : QStringLiteral("模拟读卡器，默认卡片场（场中无卡）");
        case ReaderChoice::Kind::Device:
            return QStringLiteral("USB 读卡器的设备库");
        case ReaderChoice::Kind::Named:
            break;
    }
    return QStringLiteral("指定的读写器库（--library 或 RFID_READER_LIBRARY）");
}

}  // namespace

ReaderPanel::ReaderPanel(ReaderChoice choice, QWidget* parent)
    : QLabel(parent), choice_(std::move(choice)) {
    setObjectName("ReaderPanel");
    setTextFormat(Qt::PlainText);
}

void ReaderPanel::refresh(const std::string& address) {
    loadProblem_ = loadProblem(choice_.path);
    show(address);
}

void ReaderPanel::exchanged(const std::string& problem, bool replied, const std::string& address) {
    const LastExchange now = replied ? LastExchange::Replied : LastExchange::NoReply;
    // A loop exchanges thousands of times a second: only a change is worth a new look.
    if (problem.empty() && loadProblem_.empty() && now == last_) {
        return;
    }
    last_ = now;
    loadProblem_ = problem.empty() && replied ? std::string() : loadProblem(choice_.path);
    if (loadProblem_.empty() && !problem.empty()) {
        loadProblem_ = problem;
    }
    show(address);
}

void ReaderPanel::show(const std::string& address) {
    const bool loaded = loadProblem_.empty();
    const QString addressText = utf8(address);
    QString words = kindWords(choice_);
    if (!loaded) {
        words += QStringLiteral(" 未载入");
    }
    words += QStringLiteral(" · 地址 %1").arg(addressText);
    if (loaded && last_ == LastExchange::NoReply) {
        words += QStringLiteral(" 无应答");
    }
    setText(words);
    const bool trouble = !loaded || last_ == LastExchange::NoReply;
    setStyleSheet(trouble ? QStringLiteral("color: #c00000;") : QString());

    QStringList details = {
        QStringLiteral("读写器库：%1").arg(utf8(choice_.path)),
        kindDetails(choice_),
        loaded ? QStringLiteral("已载入") : QStringLiteral("无法载入：%1").arg(utf8(loadProblem_)),
        QStringLiteral("每一帧发往读卡器地址 %1").arg(addressText),
    };
    if (last_ == LastExchange::NoReply) {
        details.append(
            QStringLiteral("最近一次操作没有收到应答。读卡器只应答发往它自己地址的帧：\n"
                           "S50/S70 页的“10”“11”会把以后所有的帧改发到地址 10 或 11。"));
    }
    setToolTip(details.join(QLatin1Char('\n')));
}

rfid::LibraryCall WatchedReaderLibrary::write(unsigned char* bytes, int count) {
    rfid::LibraryCall call = inner_.write(bytes, count);
    if (watcher_ && (!call.reached || call.result != count)) {
        watcher_(call.problem, false);
    }
    return call;
}

rfid::LibraryCall WatchedReaderLibrary::read(unsigned char* buffer, int size) {
    rfid::LibraryCall call = inner_.read(buffer, size);
    if (watcher_) {
        // The exchange reads an untouched, all-zero buffer as no reply.
        const bool replied = call.reached && size > 0 &&
                             std::any_of(buffer, buffer + size, [](unsigned char b) { return b; });
        watcher_(call.problem, replied);
    }
    return call;
}
