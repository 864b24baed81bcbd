#include "board/BoardFile.h"
#include "board/BoardUnpacker.h"
#include "tests/board/PageBoard.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            contents.insert(QFileInfo(file).fileName(), file.readAll());
    }
    return contents;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved board of three pages: a and b on the first, c on the second, the third empty.
struct SavedBoard : PageBoard
{
    SavedBoard()
    {
        mgr.setSnapshotPause(0);
        mgr.setTimeSource([] { return QTime(9, 8, 7); });
        QPixmap paper(Width, Height);
        paper.fill(Qt::white);
        canvas.setBackground(paper, false);
        draw(QStringLiteral("a"));
        draw(QStringLiteral("b"));
        mgr.newPage(1);
        draw(QStringLiteral("c"));
        mgr.newPage(2);
        history.record(mgr.currentPageId(), -1, Work::StateChanged, false);
        mgr.switchPage(0);
        path = saved.path() + QStringLiteral("/lesson.wbb");
        ok = file.save(path) == 0;
        mgr.waitForPictures();
        bytes = fileBytes(path);
    }

    QString tmpFolder() const { return WorkDirPath + QStringLiteral("tmp"); }

    BoardFile file{&mgr, WorkDirPath};
    QTemporaryDir saved;
    QString path;
    bool ok = false;
    QByteArray bytes;
};
}

// A large board shows its first page while the other pages' files are unpacked in the
// background; whatever needs them waits, and a failed unpack gives the board up.
class tst_BoardUnpack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { joinAllProbes(); }
    void cleanupTestCase() { leaveAllProbes(); }
    void init();
    void cleanup();

    void backgroundUnpackEndsWithTheSameBoard();
    void failedUnpackGivesTheBoardUp();
    void unpackerWritesWholeFilesOrNone();
};

void tst_BoardUnpack::init()
{
    resetItemOrders();
}

void tst_BoardUnpack::cleanup()
{
    resetItemOrders();
}

void tst_BoardUnpack::backgroundUnpackEndsWithTheSameBoard()
{
    SavedBoard b;
    QVERIFY(b.ok);
    b.file.reset();
    // At once: the reference "tmp/" of a load that unpacks everything before it shows.
    QCOMPARE(b.file.load(b.path), 0);
    b.mgr.waitForPictures();
    const QMap<QString, QByteArray> whole = folderContents(b.tmpFolder());
    b.file.reset();

    ScriptedPrompts prompts;
    b.file.setBackgroundUnpackBytes(0);
    QCOMPARE(b.file.load(b.path), 0);
    QCOMPARE(b.itemTexts(), (QStringList{"a", "b"}));
    QCOMPARE(b.pageIds(), (QList<int>{0, 1, 2}));
    // The second page is read only once its file is whole.
    QVERIFY(b.mgr.switchPage(1));
    QCOMPARE(b.itemTexts(), QStringList{"c"});
    QVERIFY(b.file.waitForUnpack());
    QVERIFY(b.mgr.switchPage(0));
    b.mgr.waitForPictures();
    QCOMPARE(folderContents(b.tmpFolder()).keys(), whole.keys());
    for (const QString &name : whole.keys()) {
        if (!name.startsWith(QLatin1String("currentpage")) && !name.endsWith(QLatin1String(".png")))
            QCOMPARE(folderContents(b.tmpFolder()).value(name), whole.value(name));
    }
    QVERIFY(prompts.asked().isEmpty());
    QCOMPARE(b.file.currentFile(), b.path);
    QCOMPARE(fileBytes(b.path), b.bytes);
}

void tst_BoardUnpack::failedUnpackGivesTheBoardUp()
{
    SavedBoard b;
    QVERIFY(b.ok);
    b.file.reset();
    // A folder where the second page's file must go: that file cannot be unpacked.
    QVERIFY(QDir().mkpath(b.tmpFolder() + QStringLiteral("/.1.tpg")));
    ScriptedPrompts prompts;
    b.file.setBackgroundUnpackBytes(0);
    QCOMPARE(b.file.load(b.path), 0);
    QCOMPARE(b.itemTexts(), (QStringList{"a", "b"}));

    // Saving now must not write a board without its second page, least of all over the
    // file it came from.
    QCOMPARE(b.file.save(b.path), int(BoardFile::Failed));
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().at(0).text, QStringLiteral("Can not open the file!\nThe file is damaged!"));
    QCOMPARE(fileBytes(b.path), b.bytes);
    // Given up as a failed load gives a board up: a new empty board.
    QCOMPARE(b.file.currentFile(), QString());
    QCOMPARE(b.mgr.pageCount(), 1);
    QVERIFY(b.itemTexts().isEmpty());
    QVERIFY(b.file.waitForUnpack());
    QDir().rmdir(b.tmpFolder() + QStringLiteral("/.1.tpg"));
}

void tst_BoardUnpack::unpackerWritesWholeFilesOrNone()
{
    QTemporaryDir dir;
    const QString board = dir.filePath(QStringLiteral("board.bin"));
    {
        QFile file(board);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0123456789abcdef");
    }
    const QString tmp = dir.path() + QStringLiteral("/tmp/");
    QVERIFY(QDir().mkpath(tmp));
    QVERIFY(QDir().mkpath(tmp + QStringLiteral("blocked")));

    BoardUnpacker good(board, tmp, {{QStringLiteral("one"), 2, 4}, {QStringLiteral("empty"), 0, -1}});
    good.start();
    good.wait();
    QVERIFY(!good.failed());
    QCOMPARE(fileBytes(tmp + QStringLiteral("one")), QByteArray("2345"));
    QVERIFY(QFileInfo::exists(tmp + QStringLiteral("empty")));

    // A record past the end of the file, a target that cannot be replaced, a board file
    // that is gone: each fails, and nothing is left under the record's name.
    const QVector<QVector<BoardUnpacker::Record>> failing{
        {{QStringLiteral("short"), 12, 10}},
        {{QStringLiteral("blocked"), 0, 3}},
    };
    for (const auto &records : failing) {
        BoardUnpacker bad(board, tmp, records);
        bad.start();
        bad.wait();
        QVERIFY(bad.failed());
    }
    QVERIFY(!QFileInfo::exists(tmp + QStringLiteral("short")));
    QVERIFY(QFileInfo(tmp + QStringLiteral("blocked")).isDir());
    BoardUnpacker gone(dir.filePath(QStringLiteral("missing.bin")), tmp, {{QStringLiteral("x"), 0, 1}});
    gone.start();
    gone.wait();
    QVERIFY(gone.failed());
}

KOVA_TEST_MAIN(tst_BoardUnpack)
#include "tst_BoardUnpack.moc"
