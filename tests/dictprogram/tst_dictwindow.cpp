/*
 * Checks the step from raw bytes to dictionary text on its own, then plays the board by filling a
 * shared segment and reading it back through the window.
 */
#include "dictprogram/DictWindow.h"
#include "platform/SharedSegment.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"

#include <QLabel>
#include <QSharedMemory>

#include <cstring>

// The dictionary window shows the text of the board's segment and follows a new look-up.
class tst_dictwindow : public QObject
{
    Q_OBJECT
private slots:
    void textFromBytes_data();
    void textFromBytes();
    void followsTheSegment();
};

void tst_dictwindow::textFromBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The explicit size 8 keeps the padding zeros in the array; without it the constructor would
    // stop at the first zero and this row would equal the next.
    QTest::newRow("terminated") << QByteArray("word\0\0\0\0", 8) << QStringLiteral("word");
    QTest::newRow("full") << QByteArray("word") << QStringLiteral("word");
    QTest::newRow("chinese") << QString::fromUtf8("你好").toLocal8Bit().append('\0') << QStringLiteral("你好");
    QTest::newRow("empty") << QByteArray(4, '\0') << QString();
}

void tst_dictwindow::textFromBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(dictTextFromBytes(bytes), text);
}

namespace {
void fill(QSharedMemory &segment, const QByteArray &text)
{
    if (segment.isAttached())
        segment.detach();
    // One byte beyond the text: "hello" makes a segment of 6 bytes, of which memcpy fills 5.
    QVERIFY(SharedSegment::create(segment, text.size() + 1));
    segment.lock();
    std::memcpy(segment.data(), text.constData(), size_t(text.size()));
    segment.unlock();
}
}

void tst_dictwindow::followsTheSegment()
{
    QSharedMemory board(SharedSegment::key(QStringLiteral("vantrel_dict")));
    DictWindow window;
    QVERIFY(!window.readSegment());
    fill(board, "hello");
    QVERIFY(window.readSegment());
    QCOMPARE(window.text(), QStringLiteral("hello"));
    // The segment is still there, but a second read of the same text reports false.
    QVERIFY(!window.readSegment());
    window.show();
    saveShot(window, QStringLiteral("dictwindow.png"));
    // The board looks up another word: a new segment under the same name.
    fill(board, "board");
    // Nothing here calls readSegment again, so the window must notice the new word by itself while
    // this wait runs the event loop.
    QTRY_COMPARE(window.text(), QStringLiteral("board"));
}

KOVA_TEST_MAIN(tst_dictwindow)
#include "tst_dictwindow.moc"
