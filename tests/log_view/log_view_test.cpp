#include "app/log_view/log_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <string>
#include <vector>

#include "log_view/rtf_text.h"

namespace {

const QByteArray kRtfHeader =
    R"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 SimSun;}})";

QStringList shownLines(const LogView& view) {
    QStringList lines;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        lines << block.text();
    }
    return lines;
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
        QVERIFY(view.document()->isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(shownLines(view), expected);
        QCOMPARE(view.document()->maximumBlockCount(), 0);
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
        view.moveCursor(QTextCursor::Start);
        QTest::keyClicks(&view, "X");
        view.appendLine("L2");
        view.flush();
        QCOMPARE(shownLines(view), (QStringList{"XL1", "L2"}));
        QCOMPARE(view.textCursor().position(), 1);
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
        view.moveCursor(QTextCursor::End);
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

    void clearTakesQueuedLinesAndUndoRestoresAll() {
        LogView view;
        view.appendLine("shown");
        view.flush();
        view.appendLine("queued");
        trigger(view, "MenuItem1");
        QVERIFY(view.document()->isEmpty());
        view.flush();
        QVERIFY(view.document()->isEmpty());

        view.appendLine("after clear");
        trigger(view, "N15");
        QCOMPARE(shownLines(view), (QStringList{"shown", "queued", "after clear"}));
    }

    void undoNeverRemovesLogLines() {
        LogView view;
        view.appendLine("a");
        view.flush();
        view.moveCursor(QTextCursor::End);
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

        view.moveCursor(QTextCursor::End);
        trigger(view, "N19");
        QCOMPARE(shownLines(view), (QStringList{"one", "读卡one", "读卡"}));

        trigger(view, "N20");
        trigger(view, "N17");
        QVERIFY(view.document()->isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), QString("one\n读卡one\n读卡"));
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
