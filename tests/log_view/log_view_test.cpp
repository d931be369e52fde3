#include "app/log_view/log_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/journal/log_journal.h"
#include "log_view/fixed_log.h"
#include "log_view/rtf_text.h"
#include "support/file_contents.h"

namespace {

using rfid::testing::readFile;

const QByteArray kRtfHeader =
    R"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 SimSun;}})";

QStringList shownLines(const LogView& view) {
    QStringList lines;
    for (std::size_t i = 0; i < view.lineCount(); ++i) {
        lines << view.lineText(i);
    }
    return lines;
}

class PaintCounter : public QObject {
public:
    int count(QObject* widget) const { return counts_.value(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++counts_[watched];
        }
        return false;
    }

private:
    QHash<QObject*, int> counts_;
};

void toEnd(LogView& view) {
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
}

void trigger(LogView& view, const char* name) {
    QAction* action = view.contextMenu()->findChild<QAction*>(name);
    QVERIFY2(action != nullptr, name);
    action->trigger();
}

std::vector<std::string> utf8Lines(const QStringList& lines) {
    std::vector<std::string> out;
    for (const QString& line : lines) {
        out.push_back(line.toStdString());
    }
    return out;
}

}  // namespace

class LogViewTest : public QObject {
    Q_OBJECT

private slots:
    void queuedLinesAppearTogetherInOrder() {
        LogView view;
        view.setFlushDelay(std::chrono::milliseconds(0));
        QStringList expected;
        for (int i = 0; i < 10000; ++i) {
            const std::string line = "12:00:01 PM  line " + std::to_string(i);
            view.appendLine(line);
            expected << QString::fromStdString(line);
        }
        QVERIFY(view.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(shownLines(view), expected);
    }

    void lineBreaksGiveTheirLines_data() {
        QTest::addColumn<QList<QStringList>>("batches");
        QTest::addColumn<QStringList>("expected");
        const QString crlf = "\r\n";
        QTest::newRow("report end leaves an empty line")
            << QList<QStringList>{{"a" + crlf, "b"}} << QStringList{"a", "", "b"};
        QTest::newRow("across two flushes")
            << QList<QStringList>{{"a" + crlf}, {"b"}} << QStringList{"a", "", "b"};
        QTest::newRow("empty line first, then a line")
            << QList<QStringList>{{""}, {"x"}} << QStringList{"", "x"};
        QTest::newRow("lone CR") << QList<QStringList>{{"\r"}, {"x"}} << QStringList{"", "", "x"};
        QTest::newRow("cjk") << QList<QStringList>{{"读取输出格式成功   " + crlf}}
                             << QStringList{"读取输出格式成功   ", ""};
    }
    void lineBreaksGiveTheirLines() {
        QFETCH(QList<QStringList>, batches);
        QFETCH(QStringList, expected);
        LogView view;
        for (const QStringList& batch : batches) {
            for (const QString& line : batch) {
                view.appendLine(line.toStdString());
            }
            view.flush();
        }
        QCOMPARE(shownLines(view), expected);
    }

    void typedTextStaysAndLinesGoToTheEnd() {
        LogView view;
        view.appendLine("L1");
        view.flush();
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(&view, "X");
        view.appendLine("L2");
        view.flush();
        QCOMPARE(shownLines(view), (QStringList{"XL1", "L2"}));
        QCOMPARE(view.cursorPlace().line, std::size_t{0});
        QCOMPARE(view.cursorPlace().column, std::size_t{1});
    }

    void followsTheEndOnlyWhenAtTheEnd() {
        LogView view;
        view.resize(300, 200);
        view.show();
        for (int i = 0; i < 200; ++i) {
            view.appendLine("line");
        }
        view.flush();
        QScrollBar* bar = view.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());

        view.appendLine("more");
        view.flush();
        QCOMPARE(bar->value(), bar->maximum());

        bar->setValue(10);
        view.appendLine("more");
        view.flush();
        QCOMPARE(bar->value(), 10);
    }

    void savesReadableRtfToExactlyTheGivenPath() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        LogView view;
        view.appendLine("12:00:01 PM  读取输出格式成功   \r\n");
        view.appendLine("{\\} tab\there ？😀");
        view.flush();
        toEnd(view);
        QTest::keyClicks(&view, " typed");
        view.appendLine("queued, not yet shown");

        const QString path = dir.filePath("log.txt");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
        old.close();

        QString error;
        QVERIFY2(view.saveRtf(path, &error), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.txt"});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray rtf = saved.readAll();
        QVERIFY(rtf.startsWith(kRtfHeader));
        QVERIFY(rtf.endsWith('}'));
        for (char c : rtf) {
            QVERIFY(static_cast<unsigned char>(c) < 0x80);
        }
        const auto read = rtf_text::bodyLines(std::string_view(rtf.constData(), rtf.size())
                                                  .substr(kRtfHeader.size())
                                                  .substr(0, rtf.size() - kRtfHeader.size() - 1));
        QVERIFY(read.has_value());
        const QStringList expected{"12:00:01 PM  读取输出格式成功   ", "",
                                   "{\\} tab\there ？😀 typed", "queued, not yet shown"};
        QCOMPARE(shownLines(view), expected);
        QCOMPARE(*read, utf8Lines(expected));
    }

    void savesAFixedLogAsTheStoredDocumentByteForByte() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        LogView view;
        view.keepTextIn(dir.path());
        for (const std::string& line : fixed_log::lines()) {
            view.appendLine(line);
        }
        const QString path = dir.filePath("log.txt");
        QString error;
        QVERIFY2(view.saveRtf(path, &error), qPrintable(error));
        const std::string saved = fixed_log::savedDocument();
        QVERIFY(!saved.empty());
        QCOMPARE(readFile(path), QByteArray::fromStdString(saved));
    }

    void emptyLogSavesAnEmptyDocument() {
        QTemporaryDir dir;
        LogView view;
        QString error;
        QVERIFY(view.saveRtf(dir.filePath("empty"), &error));
        QFile saved(dir.filePath("empty"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray rtf = saved.readAll();
        const auto read = rtf_text::bodyLines(
            std::string_view(rtf.constData(), rtf.size() - 1).substr(kRtfHeader.size()));
        QVERIFY(read.has_value());
        QVERIFY(read->empty());
    }

    void failedSaveReportsAndKeepsTheLog_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a directory") << "folder";
        QTest::newRow("under a missing directory") << "missing/log.txt";
    }
    void failedSaveReportsAndKeepsTheLog() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        LogView view;
        view.appendLine("keep me\r\n");
        QString error;
        QVERIFY(!view.saveRtf(dir.filePath(name), &error));
        QVERIFY(error.contains(name));
        QVERIFY(error.size() > name.size() + 20);
        QCOMPARE(shownLines(view), (QStringList{"keep me", ""}));
        QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"folder"});
        QVERIFY(QDir(dir.filePath("folder")).isEmpty());
    }

    void savingStreamsWithProgressAndCancelLeavesTheOldFileWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old log");
        old.close();
        LogView view;
        constexpr int kLines = 100000;
        for (int i = 0; i < kLines; ++i) {
            view.appendLine("03:04:05 PM  卡号 " + std::to_string(i));
        }
        QString error;
        QCOMPARE(view.saveRtf(path, &error,
                              [](std::size_t done, std::size_t total) { return done < total / 2; }),
                 SaveResult::Cancelled);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.txt"});
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the old log"));
        kept.close();

        std::vector<std::size_t> reported;
        QCOMPARE(view.saveRtf(path, &error,
                              [&reported](std::size_t done, std::size_t total) {
                                  reported.push_back(done);
                                  return total == kLines;
                              }),
                 SaveResult::Saved);
        QVERIFY(!reported.empty());
        QVERIFY(std::is_sorted(reported.begin(), reported.end()));
        QVERIFY(reported.back() <= kLines);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray rtf = saved.readAll();
        const auto read = rtf_text::bodyLines(std::string_view(rtf.constData(), rtf.size())
                                                  .substr(kRtfHeader.size())
                                                  .substr(0, rtf.size() - kRtfHeader.size() - 1));
        QVERIFY(read.has_value());
        QCOMPARE(read->size(), std::size_t{kLines});
        QCOMPARE(read->back(), std::string("03:04:05 PM  卡号 99999"));
    }

    void menuHasItsEntriesInOrder() {
        LogView view;
        QCOMPARE(view.objectName(), QString("RichEdit1"));
        QVERIFY(!view.isReadOnly());
        QStringList entries;
        for (QAction* action : view.contextMenu()->actions()) {
            entries << (action->isSeparator() ? "-" : action->objectName() + " " + action->text());
        }
        QCOMPARE(entries, (QStringList{"MenuItem1 清空", "MenuItem2 保存", "-", "N15 撤消",
                                       "N20 全选", "-", "N17 剪切", "N18 复制", "N19 粘贴..."}));
    }

    // A busy loop shows new lines many times a second: each time only the view and its vertical
    // bar may repaint, not the horizontal bar nor the box the log sits in.
    void newLinesRepaintOnlyTheViewAndItsVerticalBar() {
        QGroupBox box;
        auto* view = new LogView(&box);
        view->setFlushDelay(std::chrono::milliseconds(0));
        view->setGeometry(10, 20, 300, 200);
        box.resize(320, 240);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        for (int i = 0; i < 200; ++i) {
            view->appendLine("a line as long as the longest one");
        }
        view->flush();
        QCoreApplication::processEvents();

        PaintCounter painted;
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 &box, view->viewport(), view->verticalScrollBar(), view->horizontalScrollBar()}) {
            widget->installEventFilter(&painted);
        }
        for (int i = 0; i < 3; ++i) {
            view->appendLine("a shorter line");
            view->flush();
            QCoreApplication::processEvents();
        }
        QCOMPARE(painted.count(view->viewport()), 3);
        QCOMPARE(painted.count(view->verticalScrollBar()), 3);
        QCOMPARE(painted.count(view->horizontalScrollBar()), 0);
        QCOMPARE(painted.count(&box), 0);
    }

    // Lines that keep coming are stored and journaled as they come; only their drawing waits
    // for the next frame, and the view still follows the end once it comes.
    void linesAreJournaledAtOnceAndDrawnAtTheNextFrame() {
        QTemporaryDir dir;
        QString error;
        auto journal = LogJournal::create(dir.path(), &error);
        QVERIFY2(journal != nullptr, qPrintable(error));
        const QString journalPath = journal->path();
        LogView view;
        view.setJournal(std::move(journal));
        view.setFlushDelay(std::chrono::milliseconds(0));
        view.setFrameInterval(std::chrono::hours(1));
        view.resize(300, 200);
        view.show();
        for (int i = 0; i < 200; ++i) {
            view.appendLine("line " + std::to_string(i));
        }
        QTest::qWait(1);
        QScrollBar* bar = view.verticalScrollBar();
        const int shownEnd = bar->maximum();
        QVERIFY(shownEnd > 0);
        QCOMPARE(bar->value(), shownEnd);

        view.appendLine("kept while the frame waits");
        QTest::qWait(1);
        QCOMPARE(view.lineCount(), std::size_t{201});
        QVERIFY(readFile(journalPath).endsWith("line 199\nkept while the frame waits\n"));
        QCOMPARE(bar->maximum(), shownEnd);

        view.flush();
        QCOMPARE(bar->maximum(), shownEnd + 1);
        QCOMPARE(bar->value(), bar->maximum());
    }

    void clearTakesQueuedLinesAndUndoRestoresAll() {
        LogView view;
        view.appendLine("shown");
        view.flush();
        view.appendLine("queued");
        trigger(view, "MenuItem1");
        QVERIFY(view.isEmpty());
        view.flush();
        QVERIFY(view.isEmpty());

        view.appendLine("after clear");
        trigger(view, "N15");
        QCOMPARE(shownLines(view), (QStringList{"shown", "queued", "after clear"}));
    }

    void undoNeverRemovesLogLines() {
        LogView view;
        view.appendLine("a");
        view.flush();
        toEnd(view);
        QTest::keyClicks(&view, "b");
        view.appendLine("c");
        trigger(view, "N15");
        QCOMPARE(shownLines(view), (QStringList{"a", "c"}));
        trigger(view, "N15");
        QCOMPARE(shownLines(view), (QStringList{"a", "c"}));
    }

    void selectAllCopyPasteAndCut() {
        LogView view;
        QApplication::clipboard()->clear();
        view.appendLine("one");
        view.appendLine("读卡");
        trigger(view, "N20");
        trigger(view, "N18");
        QCOMPARE(QApplication::clipboard()->text(), QString("one\n读卡"));

        toEnd(view);
        trigger(view, "N19");
        QCOMPARE(shownLines(view), (QStringList{"one", "读卡one", "读卡"}));

        trigger(view, "N20");
        trigger(view, "N17");
        QVERIFY(view.isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), QString("one\n读卡one\n读卡"));
    }

    void keysEditAsInAnyEditor_data() {
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        using K = QKeyCombination;
        const auto ctrl = Qt::ControlModifier;
        const auto shift = Qt::ShiftModifier;
        QTest::newRow("backspace joins a line to the one above")
            << QStringList{"ab", "cd"}
            << QList<K>{K(ctrl, Qt::Key_End), K(Qt::Key_Home), K(Qt::Key_Backspace)} << ""
            << QStringList{"abcd"};
        QTest::newRow("delete at a line's end joins the next")
            << QStringList{"ab", "cd"}
            << QList<K>{K(ctrl, Qt::Key_Home), K(Qt::Key_End), K(Qt::Key_Delete)} << ""
            << QStringList{"abcd"};
        QTest::newRow("enter splits a line") << QStringList{"abcd"}
                                             << QList<K>{K(ctrl, Qt::Key_Home), K(Qt::Key_Right),
                                                         K(Qt::Key_Right), K(Qt::Key_Return)}
                                             << "" << QStringList{"ab", "cd"};
        QTest::newRow("typing replaces a selection across lines")
            << QStringList{"abc", "def", "ghi"}
            << QList<K>{K(ctrl, Qt::Key_Home), K(Qt::Key_Right), K(shift, Qt::Key_Down),
                        K(shift, Qt::Key_Down)}
            << "X" << QStringList{"aXhi"};
        QTest::newRow("a character beyond 16 bits is one step of the cursor")
            << QStringList{"a😀b"}
            << QList<K>{K(ctrl, Qt::Key_End), K(Qt::Key_Left), K(Qt::Key_Left),
                        K(Qt::Key_Backspace)}
            << "" << QStringList{"😀b"};
        QTest::newRow("backspace after a character beyond 16 bits removes it whole")
            << QStringList{"a😀b"}
            << QList<K>{K(ctrl, Qt::Key_End), K(Qt::Key_Left), K(Qt::Key_Backspace)} << ""
            << QStringList{"ab"};
    }
    void keysEditAsInAnyEditor() {
        QFETCH(QStringList, start);
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        LogView view;
        for (const QString& line : start) {
            view.appendLine(line.toStdString());
        }
        view.flush();
        for (const QKeyCombination key : keys) {
            QTest::keyClick(&view, key.key(), key.keyboardModifiers());
        }
        QTest::keyClicks(&view, typed);
        QCOMPARE(shownLines(view), expected);
        // Every edit is the operator's: undoing them all gives the log back.
        while (shownLines(view) != start) {
            const QStringList before = shownLines(view);
            trigger(view, "N15");
            QVERIFY(shownLines(view) != before);
        }
    }

    void typedWordIsUndoneAtOnce() {
        LogView view;
        view.appendLine("log");
        view.flush();
        toEnd(view);
        QTest::keyClicks(&view, " one two");
        view.appendLine("more log");
        view.flush();
        QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownLines(view), (QStringList{"log", "more log"}));
    }

    void inputMethodComposesThenCommits() {
        LogView view;
        view.appendLine("卡号");
        view.flush();
        toEnd(view);
        QInputMethodEvent composing(QStringLiteral("du"), {});
        QApplication::sendEvent(&view, &composing);
        QCOMPARE(shownLines(view), QStringList{"卡号"});
        QVERIFY(view.inputMethodQuery(Qt::ImEnabled).toBool());
        QCOMPARE(view.inputMethodQuery(Qt::ImSurroundingText).toString(), QString("卡号"));
        QCOMPARE(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);

        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("读卡"));
        QApplication::sendEvent(&view, &commit);
        QCOMPARE(shownLines(view), QStringList{"卡号读卡"});
        trigger(view, "N15");
        QCOMPARE(shownLines(view), QStringList{"卡号"});
    }

    void mouseSelectsAndTheSelectionStaysVisibleWithoutFocus() {
        QWidget window;
        auto* view = new LogView(&window);
        auto* other = new QLineEdit(&window);
        view->setGeometry(0, 0, 300, 200);
        other->setGeometry(0, 210, 100, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->appendLine("first line");
        view->appendLine("second");
        view->flush();
        QWidget* area = view->viewport();
        const int row = view->fontMetrics().lineSpacing();
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(1, row / 2));
        QMouseEvent drag(QEvent::MouseMove, QPointF(250, row * 1.5),
                         area->mapToGlobal(QPointF(250, row * 1.5)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(area, &drag);
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(250, row * 3 / 2));
        QCOMPARE(view->selectedText(), QString("first line\nsecond"));

        other->setFocus();
        QVERIFY(!view->hasFocus());
        const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
        const QImage shot = area->grab().toImage();
        bool highlighted = false;
        for (int x = 0; x < shot.width() && !highlighted; ++x) {
            highlighted = shot.pixelColor(x, row / 2) == highlight;
        }
        QVERIFY(highlighted);
    }

    void editingInALogOfAMillionLines() {
        LogView view;
        view.resize(400, 300);
        view.show();
        for (int i = 0; i < 1000000; ++i) {
            view.appendLine("03:04:05 PM  line " + std::to_string(i));
        }
        view.flush();
        QCOMPARE(view.lineCount(), std::size_t{1000000});
        toEnd(view);
        QTest::keyClicks(&view, " end");
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(&view, Qt::Key_PageDown);
        }
        QTest::keyClicks(&view, "mid ");
        const std::size_t middle = view.cursorPlace().line;
        QVERIFY(middle > 0);
        QCOMPARE(view.lineText(middle), QStringLiteral("mid 03:04:05 PM  line %1").arg(middle));
        QCOMPARE(view.lineText(999999), QString("03:04:05 PM  line 999999 end"));
        trigger(view, "N15");
        trigger(view, "N15");
        QCOMPARE(view.lineText(middle), QStringLiteral("03:04:05 PM  line %1").arg(middle));
        QCOMPARE(view.lineText(999999), QString("03:04:05 PM  line 999999"));
        QCOMPARE(view.lineCount(), std::size_t{1000000});
    }

    void saveEntryAsksTheWindow() {
        LogView view;
        QSignalSpy spy(&view, &LogView::saveRequested);
        trigger(view, "MenuItem2");
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(LogViewTest)
#include "log_view_test.moc"
