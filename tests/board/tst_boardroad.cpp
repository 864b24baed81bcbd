#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/FileOperateManger.h"
#include "board/PageMgr.h"
#include "board/Widget.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "recording/CloudUpLoad.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

// The main road through the real board window: draw, add a page, page about, save into a
// lesson folder, then open the board again in a new window.
class tst_boardroad : public QObject
{
    Q_OBJECT
private slots:
    void drawSaveAndReopen();
};

namespace {

void send(QWidget &window, QEvent::Type type, const QPoint &p)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                         : Qt::LeftButton;
    QMouseEvent event(type, QPointF(p), QPointF(p), QPointF(p), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

void penStroke(QWidget &window, const QPoint &from, const QPoint &to)
{
    send(window, QEvent::MouseButtonPress, from);
    for (int k = 1; k <= 8; ++k)
        send(window, QEvent::MouseMove, from + (to - from) * k / 8);
    send(window, QEvent::MouseButtonRelease, to);
}

// Every item of the current page as its record bytes, bottom first.
QList<QByteArray> pageRecords(BoardManage &board)
{
    QList<QByteArray> records;
    for (ezPaint *item : board.store()->items()) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_4);
        out << item->typeCode();
        item->writeTo(out);
        records << bytes;
    }
    return records;
}

void usePen(BoardManage &board)
{
    board.setToolMode(BoardManage::DrawingTools);
    board.setToolCode(211);
}

}

void tst_boardroad::drawSaveAndReopen()
{
    TestAppDir dir;
    ScreenWidth = 320;
    ScreenHeight = 240;
    prepareTmpFolder(WorkDirPath);
    QTemporaryDir place;
    const QString base = place.filePath(QStringLiteral("Courseware"));
    QDir().mkpath(base);
    const QString recording = place.filePath(QStringLiteral("lesson-1.mp4"));
    {
        QFile f(recording);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("recorded lesson");
    }

    QList<QByteArray> firstPage;
    QList<QByteArray> secondPage;
    QString saved;
    QString title;
    {
        ScriptedPrompts prompts;
        Widget window;
        window.setQuitAction([] {});
        BoardManage &board = *window.board();
        PageMgr *pages = board.pageManager();
        usePen(board);

        penStroke(window, QPoint(20, 20), QPoint(120, 60));
        QCOMPARE(board.store()->items().size(), 1);
        window.NewPage();
        QCOMPARE(pages->pageCount(), 2);
        QCOMPARE(window.pageLabelText(), QStringLiteral("2/2"));
        penStroke(window, QPoint(40, 100), QPoint(200, 110));
        penStroke(window, QPoint(60, 150), QPoint(90, 220));
        secondPage = pageRecords(board);
        QCOMPARE(secondPage.size(), 2);

        window.PageUp();
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(window.pageLabelText(), QStringLiteral("1/2"));
        firstPage = pageRecords(board);
        QCOMPARE(firstPage.size(), 1);
        window.PageUp();
        QCOMPARE(window.pageLabelText(), QStringLiteral("1/2"));
        window.PageDown();
        QCOMPARE(pageRecords(board), secondPage);
        window.PageDown();
        QCOMPARE(pages->currentIndex(), 1);

        window.upLoad()->addRecordedFile(recording);
        prompts.queue(1);      // the lesson-save question: save
        prompts.queue(base);   // the base folder
        prompts.queue(0);      // "saved"
        QVERIFY(window.SaveFile());
        title = window.fileOperateManger()->name;
        QVERIFY(!title.isEmpty());
        saved = base + QLatin1Char('/') + title + QLatin1Char('/') + title + QStringLiteral(".wbb");
        QCOMPARE(board.boardFile()->currentFile(), saved);
        QVERIFY(!pages->isModified());
        QVERIFY(window.isVisible());
    }

    const QString folder = base + QLatin1Char('/') + title + QLatin1Char('/');
    QVERIFY(QFileInfo::exists(saved));
    QFile copy(folder + QStringLiteral("lesson-1.mp4"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("recorded lesson"));
    QFile ini(folder + title + QStringLiteral(".ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = ini.readAll().trimmed().split('\n');
    QCOMPARE(lines.value(0), QByteArray("[PrepareLesson]"));
    QCOMPARE(lines.value(1), "1\\PreTitle=" + title.toUtf8());
    QStringList keys;
    for (const QByteArray &line : lines.mid(1))
        keys << QString::fromLatin1(line.left(line.indexOf('=')));
    QCOMPARE(keys, QStringList({"1\\PreTitle", "1\\PreSubject", "1\\PreVersion", "1\\PreGrade",
                                "1\\PreFascicle", "1\\PreChapter", "1\\PrePeriod", "size"}));

    {
        ScriptedPrompts prompts;
        Widget window;
        window.setQuitAction([] {});
        BoardManage &board = *window.board();
        prompts.queue(saved);
        window.OpenFile();
        QCOMPARE(window.fileOperateManger()->name, title);
        QVERIFY(window.isVisible());
        PageMgr *pages = board.pageManager();
        QCOMPARE(pages->pageCount(), 2);
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(window.pageLabelText(), QStringLiteral("1/2"));
        QCOMPARE(pageRecords(board), firstPage);
        window.selectPage(1);
        QCOMPARE(pageRecords(board), secondPage);
        QCOMPARE(window.lastFolder(), base + QLatin1Char('/') + title);
    }
}

KOVA_TEST_MAIN(tst_boardroad)
#include "tst_boardroad.moc"
