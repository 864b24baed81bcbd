/*
 * Checks BoardFile against real files on disk: the bytes a save writes, what a load puts back into
 * "tmp/", and what is left untouched when either fails. Most tests build a FileBoard, draw probes,
 * save, perhaps change the file's bytes, reset the board and load again. Files a user could not
 * easily produce come from Crafted, which writes the same layout by hand. Trace lines, prompts and
 * the log of record formats are compared too, so they show which way a call went. The accepted
 * formats and the format log are shared by all tests and set back in init().
 */
#include "board/BoardFile.h"
#include "board/MessageBoxCount.h"
#include "board/MyPageBrowse.h"
#include "board/SavePixmapThreah.h"
#include "tests/board/PageBoard.h"
#include "tests/support/KovaTest.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDataStream>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace {

const char WrongMagicText[] = "Can not open the file!\nMay not be the supporttype!";
const char NewerText[] = "Can not open the file!\nThis is the higher version file ,please update software!";
const char DamagedText[] = "Can not open the file!\nThe file is damaged!";

QByteArray hex(const char *text)
{
    // The spaces merely group the digits: "00008888 0400" gives six bytes.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Sets the version and byte order that the expected bytes depend on and returns the same stream,
// so it can stand at the head of a chain of writes. With these settings the text "a" becomes
// 00000002 0061.
QDataStream &prepared(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_4_4);
    stream.setByteOrder(QDataStream::BigEndian);
    return stream;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The marker keeps a missing file apart from an empty one, so two missing files compare as
    // equal but neither equals an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file of a folder and its bytes.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    // Sorted by name and holding the bytes, so comparing two maps finds a file that was added,
    // lost or altered.
    QMap<QString, QByteArray> contents;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names)
        contents.insert(name, readFile(folder + QLatin1Char('/') + name));
    return contents;
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // QDirIterator promises no order, and the lists are compared as a whole.
    files.sort();
    return files;
}

// Record formats the format probe reads in, and what it was asked to read.
QSet<int> &acceptedFormats()
{
    // Lives in a function so that both the probes and the tests reach the one set. It keeps its
    // contents from test to test until init() replaces them.
    static QSet<int> formats;
    return formats;
}
QStringList &formatLog()
{
    static QStringList log;
    return log;
}

// A probe item that reads its record whatever the format, then fails where the format
// is not one it accepts: the record format decides, not the bytes.
class FormatProbe : public TableProbe
{
public:
    FormatProbe() : TableProbe(400) {}
    void readFrom(QDataStream &in) override
    {
        const int format = recordFormat();
        // The words "probe" and "read" are what the tests filter the log by, and an entry such as
        // "probe 640" is compared literally.
        formatLog() << QStringLiteral("%1 %2").arg(isProbing() ? "probe" : "read").arg(format);
        // The bytes were really written in format 1024; the tests change just the version in the
        // file header. So the record is read as 1024 and the format that was asked for is put back
        // afterwards.
        setRecordFormat(1024);
        TableProbe::readFrom(in);
        setRecordFormat(format);
        // The refusal is reported through the stream's status, after the record was read in full,
        // so the reader learns of it as it would of damaged bytes.
        if (!acceptedFormats().contains(format))
            in.setStatus(QDataStream::ReadCorruptData);
    }
};

// A probe whose record cannot be written while `failing` is set.
class FailingProbe : public TableProbe
{
public:
    FailingProbe() : TableProbe(400) { text = QStringLiteral("failing"); }
    void writeTo(QDataStream &out) const override
    {
        TableProbe::writeTo(out);
        // Set after the record went out, so the bytes are there and only the stream's status tells
        // that the write failed. Every write of this item fails in this way.
        out.setStatus(QDataStream::WriteFailed);
    }
};

// A board of pages with its board-file manager, the clock of the strip snapshots fixed.
struct FileBoard : PageBoard
{
    FileBoard()
    {
        mgr.setSnapshotPause(0);
        // The time becomes part of the snapshot names: 10:11:12 gives "currentpage.0.101112.png",
        // which the tests can then expect by name.
        mgr.setTimeSource([] { return QTime(10, 11, 12); });
        QPixmap paper(Width, Height);
        paper.fill(Qt::white);
        canvas.setBackground(paper, false);
    }

    // Built after the PageBoard part, whose manager it points to, and destroyed before it.
    BoardFile file{&mgr, WorkDirPath};

    QString tmpFolder() const { return WorkDirPath + QStringLiteral("tmp"); }
    QMap<QString, QByteArray> tmpContents() const { return folderContents(tmpFolder()); }

    // Three pages: a, b on the first, c on the second, nothing on the third; the first is
    // current again.
    void drawThreePages()
    {
        draw(QStringLiteral("a"));
        draw(QStringLiteral("b"));
        QVERIFY(mgr.newPage(1));
        draw(QStringLiteral("c"));
        QVERIFY(mgr.newPage(2));
        // No item is drawn on the third page, so it gets a history entry without one, with -1 as
        // the item id.
        history.record(mgr.currentPageId(), -1, Work::StateChanged, false);
        // These checks leave this helper only; a test that calls it runs on after a failure.
        QVERIFY(mgr.switchPage(0));
    }
};

// Bytes of a hand-made board file: a valid board of one empty page unless told otherwise.
struct Crafted
{
    // The fields are written in this order by bytes(). A test spoils one of them and leaves the
    // others valid, so that a refusal can be put down to that one.
    qint32 magic = 0x8888;
    quint16 version = 0x0400;
    QString officeSuffix;   // note files
    bool truncatedHistory = false;
    qint32 pageCount = 1;
    QStringList pageNames{QStringLiteral(".0.tpg")};
    // A negative value means that bytes() writes the page count in its place, so a board with more
    // pages needs no second change.
    qint32 nextPageId = -1;   // the page count
    QByteArray records = record(QStringLiteral(".0.tpg"), QByteArray());

    static QByteArray record(const QString &name, const QByteArray &bytes)
    {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        prepared(s) << name;
        // An empty file is stored as length -1, which is how QDataStream writes a null QByteArray.
        // An empty array that is not null would be written as length 0, so the case is spelled
        // out.
        if (bytes.isEmpty())
            s << qint32(-1);
        else
            s << bytes;
        return out;
    }

    QByteArray bytes() const
    {
        QByteArray history;
        {
            // A fresh Work writes its own empty history, so these bytes follow the real format
            // without being spelled out here.
            Work work;
            QDataStream s(&history, QIODevice::WriteOnly);
            work.write(prepared(s));
        }
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        // Four bytes of magic and two of version: the default board begins 00008888 0400. A suffix
        // text follows for the note magic alone.
        prepared(s) << magic << qint16(version);
        if (magic == 0x8889)
            s << officeSuffix;
        if (truncatedHistory) {
            // Leaves off the last six bytes and ends the file there, so a reader runs out of data
            // inside the history.
            s.writeRawData(history.constData(), history.size() - 6);
            return out;
        }
        s.writeRawData(history.constData(), history.size());
        // The list of names brings its own count, so pageCount can be made to disagree with it: 2
        // pages with one name is one of the damaged files below.
        s << pageCount << qint32(nextPageId < 0 ? pageCount : nextPageId) << pageNames << qint32(0);
        s.writeRawData(records.constData(), records.size());
        return out;
    }
};

QStringList traceLines(const MessageCapture &capture)
{
    QStringList lines;
    for (const QString &line : capture.lines()) {
        // Keeps the lines that begin with a bracket or with "breakdown", so other messages printed
        // along the way do not upset the comparison.
        if (line.startsWith(QLatin1Char('[')) || line.startsWith(QLatin1String("breakdown")))
            lines << line;
    }
    return lines;
}

// Where a record named by an absolute path would land.
QString absoluteEvil()
{
    // The process id keeps test programs that run at the same time from seeing each other's file.
    return QStringLiteral("%1/kova-evil-%2.png").arg(QDir::tempPath()).arg(QCoreApplication::applicationPid());
}

bool writeScript(const QString &path, int exitCode)
{
    const QByteArray script = "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/inputppt.args\"\nexit "
                              + QByteArray::number(exitCode) + "\n";
    // A new file is not executable, so the owner's execute bit is added to the permissions it
    // already has.
    return writeFile(path, script)
        && QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

} // namespace

// Board and note files: what a save writes, what a load puts back into "tmp/", files that
// are refused and boards of older item records.
class tst_BoardFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void helpers();
    void carriedFiles_data();
    void carriedFiles();
    void olderFormatProbeOrder_data();
    void olderFormatProbeOrder();

    void headerBytes_data();
    void headerBytes();
    void layoutIsPinned();
    void roundTripReproducesTmp_data();
    void roundTripReproducesTmp();
    void savePacksPicturesStillOnTheirWay();
    void loadShowsTheFirstPagesBackground();
    void unchangedBoard_data();
    void unchangedBoard();
    void failedSaveKeepsThePreviousFile_data();
    void failedSaveKeepsThePreviousFile();
    void presentationNotes_data();
    void presentationNotes();

    void refusedFileLeavesTheBoard_data();
    void refusedFileLeavesTheBoard();
    void openFileAnswers2();
    void stripShowsTheFilesSnapshots();
    void newNoteBoard();
    void resetWaitsForPictures();
    void olderBoardIsConverted_data();
    void olderBoardIsConverted();
    void olderNoteKeepsItsDocument_data();
    void olderNoteKeepsItsDocument();
};

void tst_BoardFile::initTestCase()
{
    joinAllProbes();
    // Takes the usual row for 400 and replaces only create. Items made while a page is read are
    // then FormatProbes, while draw() still makes plain TableProbes. The second join has to
    // replace the row that joinAllProbes() put in.
    ItemClass c = probeClass(400);
    c.create = []() -> std::unique_ptr<ezPaint> {
        auto item = std::make_unique<FormatProbe>();
        item->deathFlag = &probeDeaths();
        return item;
    };
    QVERIFY(ItemClassTable::join(400, c));
}

void tst_BoardFile::cleanupTestCase()
{
    leaveAllProbes();
}

void tst_BoardFile::init()
{
    resetItemOrders();
    resetMessageBoxCount();
    // Just the present format reads by default. A test on older files adds the formats it wants to
    // succeed.
    acceptedFormats() = {1024};
    formatLog().clear();
}

void tst_BoardFile::helpers()
{
    QCOMPARE(boardFileMagic(QStringLiteral("a/b.c/lesson.wb")), 0x8888);
    QCOMPARE(boardFileMagic(QStringLiteral("lesson.wbb")), 0x8888);
    QCOMPARE(boardFileMagic(QStringLiteral("lesson.wbm")), 0x8889);
    // The suffix is matched with its case, so ".WBB" gets 0 like any unknown suffix, although
    // ".wbb" is a board.
    QCOMPARE(boardFileMagic(QStringLiteral("lesson.WBB")), 0);
    QCOMPARE(boardFileMagic(QStringLiteral("lesson.wbx")), 0);

    // The dot in the folder "a.b" must not be taken for the start of the suffix.
    QCOMPARE(besideFile(QStringLiteral("a.b/lesson.wbb"), QStringLiteral("wav")), QStringLiteral("a.b/lesson.wav"));
    QCOMPARE(upgradedFileName(QStringLiteral("a.b/lesson.wbb")), QStringLiteral("a.b/lesson_400.wbb"));
    QCOMPARE(upgradedFileName(QStringLiteral("x/lesson.wbm")), QStringLiteral("x/lesson_400.wbm"));

    QCOMPARE(boardFileNameFilters(),
             (QStringList{"*.TPG", "*.tpg", "*.PNG", "*.png", "*.INI", "*.ini", "*.JPG", "*.jpg",
                          "*.GIF", "*.gif", "*.BMP", "*.bmp", "*.TIF", "*.tif"}));
}

void tst_BoardFile::carriedFiles_data()
{
    QTest::addColumn<bool>("note");
    QTest::addColumn<QStringList>("expected");

    // This is also the order expected: names with a leading dot first and the case of letters
    // ignored, so "B.ini" stands between "a.GIF" and "background0.png".
    const QStringList all{".0.png", ".0.tpg", ".10.tpg", "a.GIF", "B.ini", "background0.png",
                          "background1.bmp", "backgroundView0.png", "c.tif", "currentpage.0.101112.png",
                          "Insertpicture0.PNG", "photo.JPG", "z.jpg"};
    QTest::newRow("board") << false << all;
    // A note leaves out ".0.png", "background0.png" and "backgroundView0.png", the png files that
    // begin with a dot or with "background". A background in another format, such as
    // "background1.bmp", stays in.
    QTest::newRow("note") << true
                          << QStringList{".0.tpg", ".10.tpg", "a.GIF", "B.ini", "background1.bmp", "c.tif",
                                         "currentpage.0.101112.png", "Insertpicture0.PNG", "photo.JPG", "z.jpg"};
}

void tst_BoardFile::carriedFiles()
{
    QFETCH(bool, note);
    QFETCH(QStringList, expected);

    TestAppDir dir;
    const QStringList carried{"z.jpg", "B.ini", ".0.tpg", ".10.tpg", ".0.png", "a.GIF", "background0.png",
                              "background1.bmp", "backgroundView0.png", "c.tif",
                              "currentpage.0.101112.png", "Insertpicture0.PNG", "photo.JPG"};
    // Near misses that must stay behind: longer spellings of carried suffixes, and "tpg" without a
    // dot.
    const QStringList left{"Rec.wav", "notes.txt", "d.jpeg", "e.tiff", "tpg"};
    for (const QString &name : carried + left)
        QVERIFY(dir.write(QStringLiteral("tmp/") + name, "x"));
    // A folder whose name would pass the filter, to show that only files are taken.
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("tmp/folder.png"))));
    QCOMPARE(boardFileEntries(dir.file(QStringLiteral("tmp")), note), expected);
}

void tst_BoardFile::olderFormatProbeOrder_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("fits");   // page:format pairs that read; "*" any page
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("asked");

    QTest::newRow("640 first, 512 never tried") << 2 << "*:640 *:512" << 640
                                                << QStringList{"0:640", "1:640"};
    // 640 reads page 0 but not page 1, so it is given up and 512 starts again at page 0. A format
    // counts only when it fits every page.
    QTest::newRow("512 when 640 fails on a page") << 3 << "0:640 *:512" << 512
                                                  << QStringList{"0:640", "1:640", "0:512", "1:512", "2:512"};
    QTest::newRow("646 last") << 1 << "*:646" << 646 << QStringList{"0:640", "0:512", "0:646"};
    // Each format fails on page 0, so page 1 is not asked about at all, and the answer is 0.
    QTest::newRow("none") << 2 << "" << 0 << QStringList{"0:640", "0:512", "0:646"};
}

void tst_BoardFile::olderFormatProbeOrder()
{
    QFETCH(int, pages);
    QFETCH(QString, fits);
    QFETCH(int, format);
    QFETCH(QStringList, asked);

    const QStringList fitting = fits.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList calls;
    const int chosen = pickOlderRecordFormat(pages, [&](int page, int candidate) {
        // Logged before the answer is given, so the list holds the refused questions too, in the
        // order they were put.
        calls << QStringLiteral("%1:%2").arg(page).arg(candidate);
        return fitting.contains(QStringLiteral("*:%1").arg(candidate))
            || fitting.contains(QStringLiteral("%1:%2").arg(page).arg(candidate));
    });
    QCOMPARE(chosen, format);
    QCOMPARE(calls, asked);
}

void tst_BoardFile::headerBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("officeSuffix");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("wb") << "lesson.wb" << "" << hex("00008888 0400");
    QTest::newRow("wbb") << "lesson.wbb" << "" << hex("00008888 0400");
    // The suffix text is stored as its length in bytes and then as UTF-16: "doc" takes 6 bytes,
    // 0064 006f 0063.
    QTest::newRow("wbm of a Word document") << "lesson.wbm" << "doc"
                                            << hex("00008889 0400 00000006 0064 006f 0063");
    // A name with an unknown suffix is still saved, with 0 as its magic.
    QTest::newRow("other suffix") << "lesson.board" << "" << hex("00000000 0400");
}

void tst_BoardFile::headerBytes()
{
    QFETCH(QString, name);
    QFETCH(QString, officeSuffix);
    QFETCH(QByteArray, header);

    FileBoard b;
    b.file.setOfficeSuffix(officeSuffix);
    b.draw(QStringLiteral("a"));
    QCOMPARE(b.file.save(b.dir.file(name)), 0);
    // Cut to the length of the expected header, since the history and the records follow it.
    QCOMPARE(b.dir.read(name).left(header.size()), header);
}

void tst_BoardFile::layoutIsPinned()
{
    FileBoard b;
    b.draw(QStringLiteral("a"));
    // Files put straight into "tmp/", chosen for an empty file, mixed case in the names and a
    // recording that must stay out of the board file.
    QVERIFY(b.dir.write(QStringLiteral("tmp/zero.ini"), QByteArray()));
    QVERIFY(b.dir.write(QStringLiteral("tmp/B.JPG"), "jpg"));
    QVERIFY(b.dir.write(QStringLiteral("tmp/a.gif"), "gif"));
    QVERIFY(b.dir.write(QStringLiteral("tmp/Rec.wav"), "RIFF"));
    const QString path = b.dir.file(QStringLiteral("lesson.wbb"));
    QCOMPARE(b.file.save(path), 0);

    // Five of these names were not written by this test; the draw and the save left them in
    // "tmp/". The file holds its records in exactly this order.
    const QStringList names{".0.png", ".0.tpg", "a.gif", "B.JPG", "background0.png", "backgroundView0.png",
                            "currentpage.0.101112.png", "zero.ini"};
    QCOMPARE(boardFileEntries(b.tmpFolder(), false), names);

    // The expected file is put together here from its parts, without BoardFile: header, history,
    // page list, then name and bytes of each file. Any change to the layout fails this test, and
    // boards already saved would be hit by the same change.
    QByteArray expected;
    QDataStream s(&expected, QIODevice::WriteOnly);
    prepared(s);
    s.writeRawData(hex("00008888 0400").constData(), 6);
    b.history.write(s);
    // Page count 1, next page id 1, then a list of one name: 0000000c is its 12 bytes, the six
    // characters of ".0.tpg". The closing 8 equals the number of names above.
    const QByteArray pageList = hex("00000001 00000001 00000001 0000000c 002e 0030 002e 0074 0070 0067 00000008");
    s.writeRawData(pageList.constData(), pageList.size());
    for (const QString &name : names) {
        const QByteArray bytes = b.dir.read(QStringLiteral("tmp/") + name);
        s << name;
        // "zero.ini" is the empty file here, and its record ends after the length -1.
        if (bytes.isEmpty())
            s.writeRawData(hex("ffffffff").constData(), 4);
        else
            s << bytes;
    }
    QCOMPARE(b.dir.read(QStringLiteral("lesson.wbb")), expected);
    // The recording travels beside the file, not inside it.
    QCOMPARE(b.dir.read(QStringLiteral("lesson.wav")), QByteArray("RIFF"));
}

void tst_BoardFile::roundTripReproducesTmp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("officeSuffix");

    QTest::newRow("wb") << "lesson.wb" << "";
    QTest::newRow("wbb") << "lesson.wbb" << "";
    QTest::newRow("wbm") << "lesson.wbm" << "docx";
}

void tst_BoardFile::roundTripReproducesTmp()
{
    QFETCH(QString, name);
    QFETCH(QString, officeSuffix);
    const bool note = name.endsWith(QLatin1String(".wbm"));

    ScriptedPrompts prompts;
    FileBoard b;
    b.file.setOfficeSuffix(officeSuffix);
    b.drawThreePages();
    QVERIFY(b.dir.write(QStringLiteral("tmp/empty.ini"), QByteArray()));
    // 70000 bytes are more than a 16-bit length could express.
    QVERIFY(b.dir.write(QStringLiteral("tmp/photo.JPG"), QByteArray(70000, 'j')));
    QVERIFY(b.dir.write(QStringLiteral("tmp/Rec.wav"), "RIFF-recording"));
    const QString path = b.dir.file(name);

    MessageCapture capture;
    QCOMPARE(b.file.save(path), 0);
    QCOMPARE(traceLines(capture), (QStringList{"[begin savefile]", "[end savefile] successed"}));
    QCOMPARE(b.file.currentFile(), path);
    QVERIFY(!b.mgr.isModified());
    QCOMPARE(b.itemTexts(), (QStringList{"a", "b"}));   // the teacher stays on the page
    QCOMPARE(b.dir.read(QStringLiteral("lesson.wav")), QByteArray("RIFF-recording"));

    // Taken after the save, because the save itself adds to "tmp/"; a map from before it would
    // lack those files.
    QMap<QString, QByteArray> expected = b.tmpContents();
    QVERIFY(expected.contains(QStringLiteral("currentpage.0.101112.png")));
    // These are the png files a note does not carry, so they cannot be there after the load.
    if (note) {
        for (const QString &file : expected.keys()) {
            if (file.endsWith(QLatin1String(".png")) && (file.startsWith(QLatin1String("background")) || file.startsWith(QLatin1Char('.'))))
                expected.remove(file);
        }
    }
    const int historySize = b.history.count();

    // Empties "tmp/" down to one page file, so whatever is found there later must have come from
    // the saved file or from the recording beside it.
    b.file.reset();
    QCOMPARE(b.tmpContents().keys(), QStringList{".0.tpg"});
    QCOMPARE(b.file.currentFile(), QString());

    MessageCapture loadCapture;
    if (note) {
        // A note answers 1 where a board answers 0, and its trace names each unpacked file instead
        // of closing with a success line.
        QCOMPARE(b.file.loadNote(path), 1);
        QCOMPARE(b.file.officeSuffix(), officeSuffix);
        QStringList traces{"[begin loadNoteFile]"};
        for (const QString &file : boardFileEntries(b.tmpFolder(), true))
            traces << QStringLiteral("breakdown Temp file: %1/%2").arg(b.tmpFolder(), file);
        QCOMPARE(traceLines(loadCapture), traces);
    } else {
        QCOMPARE(b.file.load(path), 0);
        QCOMPARE(traceLines(loadCapture), (QStringList{"[begin loadfile]", "[end loadfile] successed"}));
        QStringList snapshots;
        for (const QString &file : boardFileEntries(b.tmpFolder(), false).filter(QStringLiteral("currentpage")))
            snapshots << b.tmpFolder() + QLatin1Char('/') + file;
        // One snapshot for each of the three pages, and the board file lists them in the order of
        // the folder.
        QCOMPARE(snapshots.size(), 3);
        QCOMPARE(b.file.snapshotFiles(), snapshots);
    }
    QVERIFY(prompts.asked().isEmpty());
    // Compares names and bytes in one go. "Rec.wav" is in the map as well: it is not packed into
    // the board file, so it has to come back from "lesson.wav".
    QCOMPARE(b.tmpContents(), expected);
    QCOMPARE(b.file.currentFile(), path);
    QCOMPARE(b.pageIds(), (QList<int>{0, 1, 2}));
    // One above the highest id in use, so the next new page cannot take the file name of an
    // existing one.
    QCOMPARE(b.mgr.nextPageId(), 3);
    QCOMPARE(b.history.count(), historySize);
    QVERIFY(!b.mgr.isModified());
    QCOMPARE(b.itemTexts(), (QStringList{"a", "b"}));
    QVERIFY(b.mgr.switchPage(1));
    QCOMPARE(b.itemTexts(), QStringList{"c"});
}

// Page 1's background is decoded from the board file while the rest is unpacked: what
// is shown must be the picture "tmp/" gets, not the old board's nor a plain page.
void tst_BoardFile::loadShowsTheFirstPagesBackground()
{
    ScriptedPrompts prompts;
    FileBoard b;
    const int Width = FileBoard::Width;
    const int Height = FileBoard::Height;
    QImage pattern(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y) {
        // Neighbouring pixels differ, so a shifted, scaled or plain picture would not compare
        // equal. The pixel at (40, 20) gets red 280 % 256 = 24, green 260 % 256 = 4 and blue 40 ^
        // 20 = 60.
        for (int x = 0; x < Width; ++x)
            pattern.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    }
    b.canvas.setBackground(QPixmap::fromImage(pattern), false);
    b.drawThreePages();
    const QString path = b.dir.file(QStringLiteral("lesson.wbb"));
    QCOMPARE(b.file.save(path), 0);
    QVERIFY(QFileInfo::exists(b.tmpFolder() + QStringLiteral("/background0.png")));

    QPixmap other(Width, Height);
    other.fill(Qt::green);
    // Changes the background after the save. If the load left the canvas alone, it would not show
    // the pattern.
    b.canvas.setBackground(other, false);
    b.file.reset();
    QCOMPARE(b.file.load(path), 0);
    // Both sides are brought to the same pixel format, since QImage compares the format along with
    // the pixels.
    const QImage shown = b.canvas.background().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, pattern);
    QCOMPARE(shown, QImage(b.tmpFolder() + QStringLiteral("/background0.png")).convertToFormat(QImage::Format_RGB32));
    QVERIFY(prompts.asked().isEmpty());
}

void tst_BoardFile::savePacksPicturesStillOnTheirWay()
{
    FileBoard b;
    b.draw(QStringLiteral("a"));
    QImage big(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        big.setPixelColor(y % big.width(), y, Qt::red);
    // The picture is handed to the saver and the save follows at once, so it may not be on disk
    // yet. The save has to wait for it before it lists the folder.
    QVERIFY(b.mgr.pictureSaver()->enqueue(big, b.tmpFile(QStringLiteral("big.png"))));
    QCOMPARE(b.file.save(b.dir.file(QStringLiteral("lesson.wbb"))), 0);

    QByteArray expected;
    QDataStream s(&expected, QIODevice::WriteOnly);
    prepared(s) << QStringLiteral("big.png") << b.dir.read(QStringLiteral("tmp/big.png"));
    // Guards against a hollow success: if the picture were missing, the marker "<missing>" would
    // make a record of just 31 bytes.
    QVERIFY(expected.size() > 1000);
    QVERIFY(b.dir.read(QStringLiteral("lesson.wbb")).contains(expected));
}

void tst_BoardFile::unchangedBoard_data()
{
    QTest::addColumn<QString>("second");   // path of the second save
    QTest::addColumn<bool>("removeFirst");
    QTest::addColumn<bool>("written");

    // Nothing changes between the two saves. Writing is skipped only when the path is the open
    // file and that file still exists.
    QTest::newRow("own file, there") << "first.wbb" << false << false;
    QTest::newRow("own file, gone") << "first.wbb" << true << true;
    QTest::newRow("save as") << "second.wbb" << false << true;
}

void tst_BoardFile::unchangedBoard()
{
    QFETCH(QString, second);
    QFETCH(bool, removeFirst);
    QFETCH(bool, written);

    FileBoard b;
    b.draw(QStringLiteral("a"));
    QCOMPARE(b.file.save(b.dir.file(QStringLiteral("first.wbb"))), 0);
    const QByteArray saved = b.dir.read(QStringLiteral("first.wbb"));
    // The file is either removed or filled with other bytes, so afterwards it shows whether the
    // second save wrote it.
    if (removeFirst)
        QVERIFY(QFile::remove(b.dir.file(QStringLiteral("first.wbb"))));
    else
        QVERIFY(b.dir.write(QStringLiteral("first.wbb"), "untouched"));

    MessageCapture capture;
    QCOMPARE(b.file.save(b.dir.file(second)), 0);
    // A skipped save leaves the same trace as a real one and also counts as a success.
    QCOMPARE(traceLines(capture), (QStringList{"[begin savefile]", "[end savefile] successed"}));
    QCOMPARE(b.file.currentFile(), b.dir.file(second));
    if (written) {
        QCOMPARE(b.dir.read(second), saved);
    } else {
        QCOMPARE(b.dir.read(second), QByteArray("untouched"));
    }
}

void tst_BoardFile::failedSaveKeepsThePreviousFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("result");

    // The results come from different places: a QFileDevice error code when writing or opening
    // fails, and -1 when a file of "tmp/" cannot be read.
    QTest::newRow("page write fails") << "page" << int(QFileDevice::WriteError);
    QTest::newRow("tmp file does not read") << "unreadable" << -1;
    QTest::newRow("folder missing") << "folder" << int(QFileDevice::OpenError);
}

void tst_BoardFile::failedSaveKeepsThePreviousFile()
{
    QFETCH(QString, failure);
    QFETCH(int, result);

    ScriptedPrompts prompts;
    FileBoard b;
    b.draw(QStringLiteral("a"));
    const QString path = failure == QLatin1String("folder") ? b.dir.file(QStringLiteral("gone/lesson.wbb"))
                                                            : b.dir.file(QStringLiteral("lesson.wbb"));
    // Written in every row, even where the save goes to the folder "gone", because the checks
    // below read it each time.
    QVERIFY(b.dir.write(QStringLiteral("lesson.wbb"), "previous board"));
    const QString previousFile = b.file.currentFile();

    if (failure == QLatin1String("page")) {
        // Added by the same steps as in draw(), which can only make a TableProbe. The save then
        // fails while it writes the current page.
        auto item = std::make_unique<FailingProbe>();
        ezPaint *raw = item.get();
        const int id = b.store.addItem(std::move(item));
        b.canvas.addItem(raw);
        b.history.record(b.mgr.currentPageId(), id, Work::ItemDrawn, false);
    } else if (failure == QLatin1String("unreadable")) {
        // Listed as a file, opens, and every read fails.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), b.tmpFolder() + QStringLiteral("/zz.ini")));
    }

    MessageCapture capture;
    QCOMPARE(b.file.save(path), result);
    QCOMPARE(traceLines(capture), (QStringList{"[begin savefile]", "[end savefile] error"}));
    QCOMPARE(b.dir.read(QStringLiteral("lesson.wbb")), QByteArray("previous board"));
    QCOMPARE(b.file.currentFile(), previousFile);
    QVERIFY(b.mgr.isModified());   // closing still asks
    // No half-written file stays beside the board file.
    for (const QString &file : filesUnder(b.dir.path()))
        QVERIFY2(!QFileInfo(file).fileName().startsWith(QLatin1String("lesson.wbb.")), qPrintable(file));
    // A save must not make the missing folder by itself.
    QVERIFY(!QFileInfo::exists(b.dir.file(QStringLiteral("gone"))));
}

void tst_BoardFile::presentationNotes_data()
{
    QTest::addColumn<QString>("converter");   // "" missing, else its exit code
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("handedOver");

    QTest::newRow("converter takes the notes") << "0" << false << true;
    QTest::newRow("converter fails") << "3" << false << false;
    QTest::newRow("converter missing") << "" << false << false;
    // The converter would succeed here, but with a recording it is not started, and the note file
    // and its wav stay.
    QTest::newRow("with a recording") << "0" << true << false;
}

void tst_BoardFile::presentationNotes()
{
    QFETCH(QString, converter);
    QFETCH(bool, recording);
    QFETCH(bool, handedOver);

    ScriptedPrompts prompts;
    FileBoard b;
    if (!converter.isEmpty())
        QVERIFY(writeScript(b.dir.file(QStringLiteral("inputppt")), converter.toInt()));
    b.file.setOfficeSuffix(QStringLiteral("pptx"));
    b.draw(QStringLiteral("a"));
    if (recording)
        QVERIFY(b.dir.write(QStringLiteral("tmp/Rec.wav"), "RIFF"));
    // An older note is in place beforehand, so the test sees it removed on a handover and replaced
    // otherwise.
    QVERIFY(b.dir.write(QStringLiteral("lesson.wbm"), "older note"));
    const QString note = b.dir.file(QStringLiteral("lesson.wbm"));

    QCOMPARE(b.file.save(note), 0);
    QVERIFY(!b.mgr.isModified());
    // The converter gets the presentation beside the note file.
    const bool ran = !converter.isEmpty() && !recording;
    QCOMPARE(b.dir.exists(QStringLiteral("inputppt.args")), ran);
    if (ran)
        QCOMPARE(b.dir.read(QStringLiteral("inputppt.args")), (b.dir.file(QStringLiteral("lesson.pptx")) + QLatin1Char('\n')).toUtf8());
    // The converter now holds the notes, so even the older note file is gone and there is nothing
    // to read back.
    if (handedOver) {
        QVERIFY(!b.dir.exists(QStringLiteral("lesson.wbm")));
        return;
    }
    QCOMPARE(b.dir.read(QStringLiteral("lesson.wbm")).left(6), hex("00008889 0400"));
    QCOMPARE(b.file.currentFile(), note);
    QCOMPARE(b.dir.exists(QStringLiteral("lesson.wav")), recording);

    // The note reads back.
    b.file.reset();
    QCOMPARE(b.file.loadNote(note), 1);
    QCOMPARE(b.file.officeSuffix(), QStringLiteral("pptx"));
    QCOMPARE(b.itemTexts(), QStringList{"a"});
    QVERIFY(prompts.asked().isEmpty());
}

void tst_BoardFile::refusedFileLeavesTheBoard_data()
{
    QTest::addColumn<bool>("note");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("traces");

    const QStringList loadTraces{"[begin loadfile]", "[end loadfile] error"};
    const QStringList noteTraces{"[begin loadNoteFile]", "[end loadNoteFile] error"};

    Crafted c;
    c.magic = 0x8889;
    c.officeSuffix = QStringLiteral("ppt");
    QTest::newRow("note file as board") << false << c.bytes() << WrongMagicText << loadTraces;
    c = Crafted();
    QTest::newRow("board file as note") << true << c.bytes() << WrongMagicText << noteTraces;
    // With no bytes at all there is no magic to recognise, so the message is the one about the
    // type, not about damage.
    QTest::newRow("empty file") << false << QByteArray() << WrongMagicText << loadTraces;
    // Just one above the present 0x0400.
    c.version = 0x0401;
    QTest::newRow("newer board") << false << c.bytes() << NewerText << loadTraces;
    c.magic = 0x8889;
    QTest::newRow("newer note") << true << c.bytes() << NewerText << noteTraces;

    // Turns the crafted file into bytes at once, so c may be changed again for the next row. The
    // message is the same for all these rows; the traces depend on whether it is loaded as a note.
    auto damaged = [&](const char *row, const Crafted &crafted, bool asNote = false) {
        QTest::newRow(row) << asNote << crafted.bytes() << DamagedText << (asNote ? noteTraces : loadTraces);
    };
    c = Crafted();
    // The valid record of page 0 stays in front, so the load gets past a good record before it
    // meets the bad one.
    c.records += Crafted::record(QStringLiteral("../evil.png"), "evil");
    damaged("name climbs out", c);
    c = Crafted();
    c.records += Crafted::record(absoluteEvil(), "evil");
    damaged("absolute name", c);
    c = Crafted();
    c.records += Crafted::record(QStringLiteral("sub/evil.png"), "evil");
    damaged("name with a folder", c);
    c = Crafted();
    // Two lengths of -1: a null name followed by empty contents.
    c.records += hex("ffffffff ffffffff");
    damaged("null name", c);
    c = Crafted();
    // The length -1 is replaced by 0x3e8, so the record announces 1000 bytes while 3 follow.
    c.records += Crafted::record(QStringLiteral("a.png"), QByteArray()).replace(hex("ffffffff"), hex("000003e8")) + "abc";
    damaged("length past the end", c);
    c = Crafted();
    // 0xfffffffe is -2. Of the negative lengths only -1 is accepted, as the mark of an empty file.
    c.records += Crafted::record(QStringLiteral("a.png"), QByteArray()).replace(hex("ffffffff"), hex("fffffffe"));
    damaged("negative length", c);
    c = Crafted();
    // The name announces 4 bytes, two characters, and the file ends after the first.
    c.records += hex("00000004 0061");
    damaged("cut in a name", c);
    c = Crafted();
    c.pageNames = QStringList{QStringLiteral("../.0.tpg")};
    damaged("page name climbs out", c);
    c = Crafted();
    c.pageCount = 2;
    damaged("fewer page names than pages", c);
    // The next id handed out would overflow.
    c = Crafted();
    c.pageNames = QStringList{QStringLiteral(".2147483647.tpg")};
    // The record is renamed with the page, so the size of the id is all that is wrong.
    c.records = Crafted::record(c.pageNames.first(), QByteArray());
    damaged("page id at the int limit", c);
    c = Crafted();
    c.nextPageId = 2147483647;
    damaged("next page id at the int limit", c);
    c = Crafted();
    c.pageCount = 0;
    c.pageNames.clear();
    damaged("no page", c);
    c = Crafted();
    c.truncatedHistory = true;
    c.records.clear();
    damaged("history cut short", c);
    c = Crafted();
    c.magic = 0x8889;
    c.officeSuffix = QStringLiteral("../x");
    damaged("note suffix climbs out", c, true);
    // The suffix is made valid again, so that the record is what gets this row refused.
    c.officeSuffix = QStringLiteral("ppt");
    c.records += Crafted::record(QStringLiteral("../evil.png"), "evil");
    damaged("note record climbs out", c, true);
}

void tst_BoardFile::refusedFileLeavesTheBoard()
{
    QFETCH(bool, note);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QStringList, traces);

    ScriptedPrompts prompts;
    FileBoard b;
    // A suffix, a saved file and an unsaved item give the open board something to lose in each
    // place checked below.
    b.file.setOfficeSuffix(QStringLiteral("doc"));
    b.draw(QStringLiteral("kept"));
    QCOMPARE(b.file.save(b.dir.file(QStringLiteral("open.wbb"))), 0);
    b.draw(QStringLiteral("unsaved"));
    const QMap<QString, QByteArray> tmp = b.tmpContents();
    const QString file = b.dir.file(note ? QStringLiteral("bad.wbm") : QStringLiteral("bad.wbb"));
    QVERIFY(writeFile(file, bytes));
    // Listed after the bad file is written, so any difference later is something the load left
    // behind or removed.
    const QStringList before = filesUnder(b.dir.path());

    MessageCapture capture;
    QCOMPARE(note ? b.file.loadNote(file) : b.file.load(file), -1);
    QCOMPARE(traceLines(capture), traces);
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().at(0).kind, PromptRequest::Message);
    QCOMPARE(prompts.asked().at(0).title, QStringLiteral("error"));
    QCOMPARE(prompts.asked().at(0).text, message);
    // The count of open message boxes must be back at 0 once the box is closed.
    QCOMPARE(MessageBoxCount, 0);

    QCOMPARE(b.tmpContents(), tmp);
    QCOMPARE(b.itemTexts(), (QStringList{"kept", "unsaved"}));
    QCOMPARE(b.file.currentFile(), b.dir.file(QStringLiteral("open.wbb")));
    QCOMPARE(b.file.officeSuffix(), QStringLiteral("doc"));
    QVERIFY(b.mgr.isModified());
    // Covers the whole test folder, so a leftover unpacking folder would show up as well as a
    // stray file in "tmp/".
    QCOMPARE(filesUnder(b.dir.path()), before);
    QVERIFY(!QFileInfo::exists(absoluteEvil()));
}

void tst_BoardFile::openFileAnswers2()
{
    ScriptedPrompts prompts;
    FileBoard b;
    b.draw(QStringLiteral("a"));
    const QString board = b.dir.file(QStringLiteral("lesson.wbb"));
    QCOMPARE(b.file.save(board), 0);
    b.draw(QStringLiteral("b"));

    MessageCapture capture;
    // 2 means that the file is already open. The answer comes before any trace line and before
    // anything is read, so the unsaved item "b" survives.
    QCOMPARE(b.file.load(board), 2);
    QCOMPARE(b.file.loadNote(board), 2);
    QVERIFY(traceLines(capture).isEmpty());
    QCOMPARE(b.itemTexts(), (QStringList{"a", "b"}));
    QVERIFY(b.mgr.isModified());

    // A new board has no open file: an empty path is no answer 2.
    b.file.reset();
    // After the reset the open file's path is empty too, so a bare comparison of the two paths
    // would wrongly answer 2.
    QCOMPARE(b.file.load(QString()), -1);
}

void tst_BoardFile::stripShowsTheFilesSnapshots()
{
    ScriptedPrompts prompts;
    FileBoard b;
    MyPageBrowse strip;
    b.mgr.setPageStrip(&strip);
    b.drawThreePages();
    const QString first = b.dir.file(QStringLiteral("first.wbb"));
    QCOMPARE(b.file.save(first), 0);
    const QStringList firstSnapshots = boardFileEntries(b.tmpFolder(), false).filter(QStringLiteral("currentpage"));
    QVERIFY(!firstSnapshots.isEmpty());

    // Another board, saved under its own name with snapshots taken at another time.
    b.file.reset();
    strip.SetClearList();
    // Another time gives other snapshot names, "090807" instead of "101112", so it can be told
    // which board a snapshot belongs to.
    b.mgr.setTimeSource([] { return QTime(9, 8, 7); });
    b.draw(QStringLiteral("x"));
    QVERIFY(b.mgr.newPage(1));
    QVERIFY(b.mgr.switchPage(0));
    const QString second = b.dir.file(QStringLiteral("second.wbb"));
    QCOMPARE(b.file.save(second), 0);

    b.file.reset();
    strip.SetClearList();
    // Loads the first board in between, so that its snapshots are in "tmp/" and must all be gone
    // after the second load.
    QCOMPARE(b.file.load(first), 0);
    strip.SetClearList();
    QCOMPARE(b.file.load(second), 0);
    QStringList expected;
    for (const QString &name : boardFileEntries(b.tmpFolder(), false).filter(QStringLiteral("currentpage")))
        expected << b.tmpFolder() + QLatin1Char('/') + name;
    QVERIFY(!expected.isEmpty());
    for (const QString &path : expected)
        QVERIFY2(path.contains(QLatin1String(".090807.")), qPrintable(path));
    QCOMPARE(b.file.snapshotFiles(), expected);
    QCOMPARE(strip.snapshotPaths(), expected);
    // The strip is declared after the board and is destroyed first, so the manager has to let go
    // of it here.
    b.mgr.setPageStrip(nullptr);
}

void tst_BoardFile::newNoteBoard()
{
    ScriptedPrompts prompts;
    FileBoard b;
    QVERIFY(b.dir.write(QStringLiteral("slides.wav"), "RIFF"));
    const QString note = b.dir.file(QStringLiteral("slides.wbm"));

    // There is neither a note file nor an office suffix, so there is nothing to make notes on and
    // the call is refused.
    QCOMPARE(b.file.loadNote(note), -1);
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().at(0).text, QStringLiteral("Can not note the null officefile!"));
    QCOMPARE(b.file.currentFile(), QString());

    b.file.setOfficeSuffix(QStringLiteral("ppt"));
    b.file.setOfficePageCount(3);
    QCOMPARE(b.file.loadNote(note), 1);
    // Still the one message from the refused call above, so the second call asked nothing.
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(b.pageIds(), (QList<int>{0, 1, 2}));
    QCOMPARE(b.mgr.nextPageId(), 3);
    // The page files exist but are empty, one for each page of the document.
    for (int id : {0, 1, 2})
        QCOMPARE(b.pageBytes(id), QByteArray());
    QCOMPARE(b.history.count(), 3);
    QVERIFY(!b.mgr.isModified());
    QCOMPARE(b.mgr.pageMode(), int(PageMgr::NotePageMode));   // a note page never written
    QCOMPARE(b.file.currentFile(), note);
    // The recording beside the note is brought in even though the note file itself does not exist.
    QCOMPARE(b.dir.read(QStringLiteral("tmp/Rec.wav")), QByteArray("RIFF"));
    // Opening a new note does not create its file; that is left to a save.
    QVERIFY(!b.dir.exists(QStringLiteral("slides.wbm")));
}

void tst_BoardFile::resetWaitsForPictures()
{
    FileBoard b;
    b.draw(QStringLiteral("a"));
    b.file.setOfficeSuffix(QStringLiteral("ppt"));
    b.file.setOfficePageCount(2);
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::red);
    // Four large pictures are queued just before the reset. If it emptied "tmp/" without waiting,
    // a picture finished later would turn up in the new board's folder.
    for (int i = 0; i < 4; ++i)
        QVERIFY(b.mgr.pictureSaver()->enqueue(big, b.tmpFile(QStringLiteral("background%1.png").arg(i))));
    b.file.reset();
    QCOMPARE(b.tmpContents().keys(), QStringList{".0.tpg"});
    QCOMPARE(b.file.officeSuffix(), QString());
    QCOMPARE(b.file.officePageCount(), 0);
    QCOMPARE(b.itemTexts(), QStringList());
    QVERIFY(!b.mgr.isModified());
}

void tst_BoardFile::olderBoardIsConverted_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QList<int>>("accepted");
    QTest::addColumn<QStringList>("probes");
    QTest::addColumn<int>("format");   // 0: refused

    // There is one log entry per item read, not per page: "a" and "b" on the first page and "c" on
    // the second make three. The empty third page adds none.
    QTest::newRow("640 first") << 0x0280 << QList<int>{640, 512} << QStringList{"probe 640", "probe 640", "probe 640"} << 640;
    // 640 fails on the very first item, so it leaves a single entry before 512 reads all three.
    QTest::newRow("512 after 640") << 0x0200 << QList<int>{512} << QStringList{"probe 640", "probe 512", "probe 512", "probe 512"} << 512;
    QTest::newRow("646 last") << 0x0200 << QList<int>{646}
                              << QStringList{"probe 640", "probe 512", "probe 646", "probe 646", "probe 646"} << 646;
    // From here the header names the record format itself, so nothing is probed.
    QTest::newRow("768 named") << 0x0300 << QList<int>{768} << QStringList{} << 768;
    // Accepted although it is larger than 0x0400, and used in full: the records are read as 5120,
    // not as the 1024 of its low bits.
    QTest::newRow("0x1400: low bits 1024") << 0x1400 << QList<int>{0x1400} << QStringList{} << 0x1400;
    QTest::newRow("no format fits") << 0x0200 << QList<int>{} << QStringList{"probe 640", "probe 512", "probe 646"} << 0;
}

void tst_BoardFile::olderBoardIsConverted()
{
    QFETCH(int, version);
    QFETCH(QList<int>, accepted);
    QFETCH(QStringList, probes);
    QFETCH(int, format);

    ScriptedPrompts prompts;
    FileBoard b;
    b.draw(QStringLiteral("a"));
    b.draw(QStringLiteral("b"));
    QVERIFY(b.mgr.newPage(1));
    b.draw(QStringLiteral("c"));
    QVERIFY(b.mgr.newPage(2));   // never written: rules no format out
    QVERIFY(b.mgr.switchPage(0));
    QCOMPARE(b.pageBytes(2), QByteArray());
    const QString path = b.dir.file(QStringLiteral("old.wbb"));
    QCOMPARE(b.file.save(path), 0);
    QByteArray bytes = b.dir.read(QStringLiteral("old.wbb"));
    // The version follows the four bytes of magic with its high byte first, so 0x0280 is written
    // as 02 at offset 4 and 80 at offset 5. The records stay as they are, and FormatProbe acts out
    // the older format.
    bytes[4] = char(version >> 8);
    bytes[5] = char(version & 0xff);
    QVERIFY(b.dir.write(QStringLiteral("old.wbb"), bytes));
    b.file.reset();

    // Added to 1024, which must go on working because the converted pages are read again in that
    // format.
    for (int f : accepted)
        acceptedFormats().insert(f);
    // Going back to page 0 may have read items already, and those entries do not belong to the
    // load.
    formatLog().clear();
    QCOMPARE(b.file.load(path), format ? 0 : -1);
    QStringList probed = formatLog().filter(QStringLiteral("probe"));
    QCOMPARE(probed, probes);
    if (!format) {
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().at(0).text, QString::fromLatin1(DamagedText));
        return;
    }
    QVERIFY(prompts.asked().isEmpty());
    // Every page read in the format found, written back in the present one and page 0
    // shown in it.
    const QString read = QStringLiteral("read %1").arg(format);
    // Three reads convert "a", "b" and "c", and the two in 1024 are "a" and "b" again as page 0 is
    // shown.
    QCOMPARE(formatLog().filter(QStringLiteral("read")),
             (QStringList{read, read, read, "read 1024", "read 1024"}));
    QCOMPARE(b.store.recordFormat(), 1024);
    QCOMPARE(b.itemTexts(), (QStringList{"a", "b"}));
    // A converted board proposes a new name for its next save, while the older file remains the
    // open one.
    QCOMPARE(b.file.upgradedName(), b.dir.file(QStringLiteral("old_400.wbb")));
    QCOMPARE(b.file.currentFile(), path);
    QCOMPARE(b.mgr.pageMode(), 1);
    QCOMPARE(b.dir.read(QStringLiteral("old.wbb")), bytes);   // the older file stays
    QVERIFY(b.mgr.switchPage(1));
    QCOMPARE(b.itemTexts(), QStringList{"c"});
}

void tst_BoardFile::olderNoteKeepsItsDocument_data()
{
    QTest::addColumn<bool>("copyThere");
    QTest::newRow("document copied") << false;
    QTest::newRow("existing copy kept") << true;
}

void tst_BoardFile::olderNoteKeepsItsDocument()
{
    QFETCH(bool, copyThere);

    ScriptedPrompts prompts;
    FileBoard b;
    b.file.setOfficeSuffix(QStringLiteral("doc"));
    b.draw(QStringLiteral("a"));
    const QString note = b.dir.file(QStringLiteral("lesson.wbm"));
    QCOMPARE(b.file.save(note), 0);
    QByteArray bytes = b.dir.read(QStringLiteral("lesson.wbm"));
    // The bytes 03 00 make version 768, a format named by the header, so this test needs no
    // probing.
    bytes[4] = 0x03;
    bytes[5] = 0x00;
    QVERIFY(b.dir.write(QStringLiteral("lesson.wbm"), bytes));
    // The office document lies beside the note under the same base name. The converted note is to
    // be called "lesson_400", so it needs a document of that name too.
    QVERIFY(b.dir.write(QStringLiteral("lesson.doc"), "the document"));
    if (copyThere)
        QVERIFY(b.dir.write(QStringLiteral("lesson_400.doc"), "a copy of before"));
    b.file.reset();
    acceptedFormats().insert(768);

    QCOMPARE(b.file.loadNote(note), 1);
    QCOMPARE(b.file.upgradedName(), b.dir.file(QStringLiteral("lesson_400.wbm")));
    // A copy that is already there is not overwritten, so its contents tell the two rows apart.
    QCOMPARE(b.dir.read(QStringLiteral("lesson_400.doc")),
             copyThere ? QByteArray("a copy of before") : QByteArray("the document"));
    QCOMPARE(b.itemTexts(), QStringList{"a"});
    QVERIFY(prompts.asked().isEmpty());
}

KOVA_TEST_MAIN(tst_BoardFile)
#include "tst_BoardFile.moc"
