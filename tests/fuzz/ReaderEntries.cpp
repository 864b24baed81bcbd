/*
 * Runs one byte string through one reader and then exercises what came out, mostly by writing it
 * and reading that back. A default Result is a refusal; accepted() marks input that was taken,
 * with a fault text when the second reading failed or differed. setUp() has to come first, because
 * the file entries take their paths from appDir(). The entries that build a Board share the global
 * screen size, the item orders, the spray counter and one work folder, so entries must run one
 * after another, not side by side.
 */
#include "tests/fuzz/ReaderEntries.h"

#include "board/BoardFile.h"
#include "board/BoardItemOrder.h"
#include "board/ItemClassTable.h"
#include "board/PageMgr.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "cloud/ChangeFlagSegment.h"
#include "cloud/MonitorThread.h"
#include "cloud/ServiceReply.h"
#include "cloud/decodeServiceReply.h"
#include "cloud/desStringCipher.h"
#include "items/EraseMask.h"
#include "items/Pencil.h"
#include "items/Spread.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "tests/support/TestAppDir.h"

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

namespace ReaderEntries {

namespace {
const int ScreenSide = 64;
// Bounds the replay steps of one item over all its records together, so a damaged history cannot
// hold an input for ever.
const int MaxReplaySteps = 200000;
const int MaxVisitedPages = 8;
const int RecordFormats[] = {1024, 640, 512, 646, 900, 0x2400};

std::unique_ptr<TestAppDir> &appDir()
{
    // Stays null until setUp() fills it, which is also how setUp() knows that it has already run.
    static std::unique_ptr<TestAppDir> dir;
    return dir;
}

// Writer and reader must agree on both settings: the stream version fixes how Qt's own types are
// laid out, and a mismatch would look like a fault in the round trip.
void prepare(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_4_4);
    stream.setByteOrder(QDataStream::BigEndian);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure. The file closes on return, so the bytes are on their way
    // out of Qt's buffer before a reader opens the path.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

Result accepted(const QString &fault = QString())
{
    Result r;
    r.accepted = true;
    r.fault = fault;
    return r;
}

// The board's parts over a fresh "tmp/", as the board controller holds them.
struct Board
{
    // Members are initialised in the order they are declared, so this one must stay first: it
    // empties the folder and resets the globals before the store, canvas, history and manager are
    // built.
    bool prepared = prepare();
    ezItemStore store;
    ezCanvas canvas;
    Work history;
    // Holds pointers to the three members above, so it is declared after them and destroyed before
    // them.
    PageMgr mgr{&store, &canvas, &history, WorkDirPath};

    ~Board()
    {
        // The wait comes before the store is emptied, so that picture work still under way does
        // not meet items that are gone.
        mgr.waitForPictures();
        store.reset(true);
        resetItemOrders();
    }

    // Also called without an object, by setUp(). Building a second Board runs it again under the
    // first, so whatever is needed from the first board must be taken before that.
    static bool prepare()
    {
        ScreenWidth = ScreenSide;
        ScreenHeight = ScreenSide;
        resetItemOrders();
        resetSprayDabCounter();
        prepareTmpFolder(WorkDirPath);
        return true;
    }
};

// What the board does with the items of a page it shows: draw them, find their handles.
void useItems(const QList<ezPaint *> &items)
{
    QImage screen(ScreenSide, ScreenSide, QImage::Format_ARGB32_Premultiplied);
    screen.fill(0);
    QPainter painter(&screen);
    for (ezPaint *item : items) {
        item->updateFrame();
        item->paint(&painter, 0, 0);
        // The answers of these calls are dropped; what counts is that they cope with whatever
        // geometry the input gave the item. The point asked about is the middle of the screen,
        // (32, 32).
        item->handleAt(ScreenSide / 2, ScreenSide / 2);
        item->mapToItem(ScreenSide / 2, ScreenSide / 2);
        item->centreInRect(screen.rect());
    }
}

QByteArray itemBytes(const ezPaint &item)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    // A page list of one: the count, the type code, then the item's own record. itemRecord() lays
    // its input out the same way.
    out << qint32(1) << qint32(item.typeCode());
    item.writeTo(out);
    return bytes;
}

// The item list of a page in the current record format, read into store; the fault
// when it does not read whole.
QString readItemsBack(ezItemStore &store, const QByteArray &bytes)
{
    QDataStream in(bytes);
    prepare(in);
    store.setRecordFormat(ezPaint::CurrentRecordFormat);
    store.readItems(in);
    // The status alone is not enough, since a list could end with the stream in order and yet
    // leave no item in the store.
    if (in.status() != QDataStream::Ok || store.items().size() != 1)
        return QStringLiteral("a written item does not read back");
    return QString();
}

QByteArray historyBytes(const ezOpHistory &h)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    h.writeTo(out);
    return bytes;
}

// The timed replay of every record, as the board's replay drives an item, then undo
// and redo as far as they go.
void replayToEnd(ezPaint &item)
{
    // Each pass of the outer loop replays the record after replayIndex(), handing its kind to
    // replayStep() until that answers true.
    ezOpHistory &h = item.history();
    int steps = 0;
    while (h.replayIndex() + 1 < h.count() && steps < MaxReplaySteps) {
        const int action = h.record(h.replayIndex() + 1)->kind;
        const int before = h.replayIndex();
        // The counter moves here only when a step answers false; the finishing step is counted
        // below. Answers of false, false, true thus cost 2 + 1 = 3 steps, and a record done at
        // once still costs 1.
        while (!item.replayStep(action) && ++steps < MaxReplaySteps) {
        }
        ++steps;
        // Without an advance the next pass would take the same record again, so the replay ends
        // here.
        if (h.replayIndex() == before)
            break;
    }
    // At most four undos, then at most four redos, each run stopping at the first false.
    for (int i = 0; i < 4 && item.undoRedo(true); ++i) {
    }
    for (int i = 0; i < 4 && item.undoRedo(false); ++i) {
    }
    useItems({&item});
}

Result boardHistory(const QByteArray &bytes)
{
    Work work;
    QDataStream in(bytes);
    prepare(in);
    work.read(in);
    if (in.status() != QDataStream::Ok)
        return {};
    // Used as a set: the page calls below run once for each page id, however many records name it.
    QMap<int, bool> pages;
    for (int i = 0; i < work.count(); ++i)
        pages[work.at(i).pageId] = true;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        work.restorePage(it.key());
        work.countPageEdits(it.key());
        work.findPageStart(it.key());
    }
    work.snapshot();
    QByteArray written;
    QDataStream out(&written, QIODevice::WriteOnly);
    prepare(out);
    work.write(out);
    Work back;
    QDataStream again(written);
    prepare(again);
    back.read(again);
    // Only the counts are compared, and against work as it stands after the page calls and the
    // snapshot, not as it was first read.
    if (again.status() != QDataStream::Ok || back.count() != work.count())
        return accepted(QStringLiteral("a written board history does not read back"));
    return accepted();
}

Result itemHistory(const QByteArray &bytes, bool extendedSteps)
{
    // Not used by name; building it resets the globals and the work folder before the stroke is
    // replayed, and its destructor resets the item orders afterwards.
    Board board;
    Pencil stroke;
    QDataStream in(bytes);
    prepare(in);
    stroke.history().readFrom(in, extendedSteps);
    if (in.status() != QDataStream::Ok)
        return {};
    // Taken before the replay, because replay, undo and redo may change the history's state.
    const QByteArray written = historyBytes(stroke.history());
    replayToEnd(stroke);
    ezOpHistory back;
    QDataStream again(written);
    prepare(again);
    // Read without extended steps whichever form the input had, so writeTo() must give the plain
    // form for both.
    back.readFrom(again, false);
    if (again.status() != QDataStream::Ok || historyBytes(back) != written)
        return accepted(QStringLiteral("a written item history does not read back"));
    return accepted();
}
}

void setUp()
{
    if (appDir())
        return;
    // The folder has to exist before Board::prepare(), which sets up the work folder inside it.
    appDir() = std::make_unique<TestAppDir>();
    PromptService::setResponder([](const PromptRequest &) { return QVariant(); });
    Board::prepare();
}

Result boardFile(const QByteArray &bytes)
{
    Board board;
    // The first four bytes choose the loader, the file ending and later the way of reopening;
    // shorter input goes to the board loader.
    const bool note = bytes.startsWith(QByteArray::fromHex("00008889"));
    const QString path = appDir()->file(note ? QStringLiteral("in.wbm") : QStringLiteral("in.wbb"));
    if (!writeFile(path, bytes))
        return {};
    BoardFile file(&board.mgr, WorkDirPath);
    const int loaded = note ? file.loadNote(path) : file.load(path);
    if (loaded == BoardFile::Failed)
        return {};
    const int pages = board.mgr.pageCount();
    // Uses the page on show, then switches, so the last page reached is used after the loop. With
    // 3 pages, i runs 1 and 2; with 20 it stops at 7, making eight pages in all.
    for (int i = 1; i < qMin(pages, MaxVisitedPages); ++i) {
        useItems(board.store.items());
        board.mgr.switchPage(i);
    }
    useItems(board.store.items());
    const QString saved = appDir()->file(note ? QStringLiteral("out.wbm") : QStringLiteral("out.wbb"));
    if (file.save(saved) != 0)
        return accepted(QStringLiteral("an opened board does not save"));

    // Building this clears the work folder that the first board used, so the saved file must
    // already be complete and the page count already copied.
    Board again;
    BoardFile reread(&again.mgr, WorkDirPath);
    const int reloaded = note ? reread.loadNote(saved) : reread.load(saved);
    if (reloaded == BoardFile::Failed || again.mgr.pageCount() != pages)
        return accepted(QStringLiteral("a saved board does not open again"));
    return accepted();
}

Result pageFile(const QByteArray &bytes)
{
    Board board;
    const int id = board.mgr.currentPageId();
    // The input takes the place of the first page's file, so showPage(0) reads it as it would a
    // page of its own.
    if (!writeFile(board.mgr.pagePath(0), bytes))
        return {};
    if (board.mgr.showPage(0) != 0)
        return {};
    useItems(board.store.items());
    const int items = board.store.items().size();
    // An edit, so that the page is written with its items.
    board.history.record(id, 0, Work::ItemDrawn, false);
    board.mgr.takeWriteCopies();
    if (board.mgr.flushPage(0, true) != 0)
        return accepted(QStringLiteral("a shown page does not write"));
    // As a page switch leaves it.
    board.store.reset(true);
    // With store and canvas emptied, the items counted next can only come from the file just
    // written. A second Board would not do here, as it would clear the folder holding that file.
    board.canvas.clear();
    if (board.mgr.showPage(0) != 0 || board.store.items().size() != items
        || board.mgr.currentPageId() != id)
        return accepted(QStringLiteral("a written page does not read back"));
    return accepted();
}

Result itemRecord(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return {};
    Board board;
    const QVector<int> codes = ItemClassTable::typeCodes();
    const int type = codes.at(uchar(bytes.at(0)) % codes.size());
    // The remainder keeps any byte within the table: 255 % 6 = 3 picks 646. The cast to uchar
    // matters, as a negative char would give a negative index.
    const int format = RecordFormats[uchar(bytes.at(1)) % (sizeof RecordFormats / sizeof *RecordFormats)];
    QByteArray page;
    QDataStream out(&page, QIODevice::WriteOnly);
    prepare(out);
    out << qint32(1) << qint32(type);
    // Raw, because streaming a QByteArray would put a length in front of the record.
    out.writeRawData(bytes.constData() + 2, bytes.size() - 2);

    QDataStream in(page);
    prepare(in);
    board.store.setRecordFormat(format);
    board.store.readItems(in);
    if (in.status() != QDataStream::Ok || board.store.items().size() != 1)
        return {};
    useItems(board.store.items());
    const QByteArray written = itemBytes(*board.store.items().first());

    Board again;
    const QString fault = readItemsBack(again.store, written);
    if (!fault.isEmpty())
        return accepted(fault);
    // Compares two writings in the current format, not the input itself, which may be in another
    // format.
    if (itemBytes(*again.store.items().first()) != written)
        return accepted(QStringLiteral("a written item reads back different"));
    return accepted();
}

Result history(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const uchar selector = uchar(bytes.at(0));
    const QByteArray rest = bytes.mid(1);
    // Bit 0 picks the kind and bit 1 matters only for odd values: 1 is an item history with plain
    // steps, 3 one with extended steps, and 2 is a board history.
    if (selector % 2 == 0)
        return boardHistory(rest);
    return itemHistory(rest, selector & 2);
}

Result eraseMask(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return {};
    QDataStream in(bytes);
    prepare(in);
    qint16 width = 0, height = 0;
    in >> width >> height;
    QVector<quint16> runs;
    while (!in.atEnd()) {
        // A single byte left at the end fails to read and leaves a run of 0, which adds nothing to
        // the cover.
        quint16 run = 0;
        in >> run;
        runs << run;
    }
    // An item takes runs only when they cover its box exactly.
    qint64 covered = 0;
    // The low 15 bits are the length, so 0x8005 covers 5 cells. The sum is 64 bits wide; once it
    // equals width times height, at most 32767 * 32767, it fits the int casts below.
    for (quint16 run : runs)
        covered += run & 0x7fff;
    if (width <= 0 || height <= 0 || covered != qint64(width) * height)
        return {};
    QByteArray mask(int(covered), char(1));
    decodeEraseMask(mask, runs);
    QByteArray cut(int(covered), char(1));
    const QRect box(0, 0, width, height);
    // The second box is shifted by half the size, so the two overlap only in part: a 10 by 6 mask
    // is shifted by (5, 3). The result in cut is not checked.
    andMaskRegion(reinterpret_cast<const uchar *>(mask.constData()),
                  reinterpret_cast<uchar *>(cut.data()), box, box.translated(width / 2, height / 2));
    const QVector<quint16> again = encodeEraseMask(mask, width, height);
    // Filled with 7 where mask began with 1, so a cell that decoding leaves unwritten shows up as
    // a difference.
    QByteArray back(int(covered), char(7));
    decodeEraseMask(back, again);
    if (back != mask)
        return accepted(QStringLiteral("an erase mask does not code back"));
    return accepted();
}

Result serviceReply(const QByteArray &bytes)
{
    percentDecode(bytes);
    decodeServiceReply(QString::fromUtf8(bytes));
    // The reader gets a pointer without a length, so a terminator is added. The copy lives only
    // until the end of this statement.
    const ServiceReply reply = ServiceReply::fromLibrary(QByteArray(bytes).append('\0').constData());
    if (!reply.hasDataRoot())
        return {};
    reply.succeeded();
    const QList<QDomElement> items = reply.items();
    for (const QDomElement &item : items) {
        for (QDomElement field = item.firstChildElement(); !field.isNull();
             field = field.nextSiblingElement()) {
            ServiceReply::decodedField(item, field.tagName());
            ServiceReply::integer(ServiceReply::field(item, field.tagName()));
        }
        ServiceReply::itemsOf(item);
    }
    // Nothing is written back here, so this entry reports no fault; its checks are that the calls
    // return.
    return accepted();
}

Result sharedSegment(const QByteArray &bytes)
{
    for (int offset : {ChangeFlagSegment::NetState, ChangeFlagSegment::UserInfo,
                       ChangeFlagSegment::Command, ChangeFlagSegment::PublicData}) {
        // A fresh counter for each offset, whose value is dropped; the size goes along so that
        // input too short for an offset can be told apart.
        qint32 counter = 0;
        ChangeFlagSegment::read(bytes.constData(), bytes.size(), offset, &counter);
    }
    MonitorThread::readText(bytes.constData(), bytes.size());
    const QStringList texts = MonitorThread::readTextList(bytes.constData(), bytes.size());
    if (texts.isEmpty())
        return {};
    const QByteArray written = MonitorThread::textListBytes(texts);
    // Compares the texts, not the bytes, so input that spells the same list differently still
    // passes.
    if (MonitorThread::readTextList(written.constData(), written.size()) != texts)
        return accepted(QStringLiteral("a text list written again reads different"));
    return accepted();
}

Result password(const QByteArray &bytes)
{
    const QString plain = decipherPassword(QString::fromUtf8(bytes));
    QByteArray raw;
    // Runs before the empty check, so the cipher also sees input that deciphers to no text; its
    // output is dropped.
    desStringCipher(1, QByteArray(bytes).append('\0').constData(), desCipherKey().constData(), raw);
    if (plain.isEmpty())
        return {};
    const QString stored = encipherPassword(plain);
    if (stored.isEmpty() || decipherPassword(stored) != plain)
        return accepted(QStringLiteral("a deciphered password does not cipher back"));
    return accepted();
}

Entry entryNamed(const QString &name)
{
    static const QMap<QString, Entry> entries{
        {QStringLiteral("board"), &boardFile},       {QStringLiteral("page"), &pageFile},
        {QStringLiteral("item"), &itemRecord},       {QStringLiteral("history"), &history},
        {QStringLiteral("erasemask"), &eraseMask},   {QStringLiteral("reply"), &serviceReply},
        {QStringLiteral("segment"), &sharedSegment}, {QStringLiteral("password"), &password},
    };
    // An unknown name gives null, on which the fuzz target refuses to start and the corpus test
    // fails.
    return entries.value(name, nullptr);
}

// Must name the same readers as the map above: the corpus test walks this list, so a name left out
// here would leave its folder untested without any failure.
QStringList entryNames()
{
    return {QStringLiteral("board"),     QStringLiteral("page"),  QStringLiteral("item"),
            QStringLiteral("history"),   QStringLiteral("erasemask"), QStringLiteral("reply"),
            QStringLiteral("segment"),   QStringLiteral("password")};
}

}
