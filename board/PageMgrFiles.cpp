// Page item files: writing the page being left, reading the page being entered, and the
// page-by-page rewrite of an older board.
#include "board/PageMgr.h"

#include "board/BoardItemOrder.h"
#include "board/RecordStream.h"
#include "board/SavePixmapThreah.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "items/StrokePicture.h"
#include "platform/LargeFileBytes.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QPixmap>
#include <QSaveFile>

namespace {
enum : int { WriteMode = 0, ReadMode = 1 };

// A failed save that names no error of its own still must not read as success.
int saveError(const QFileDevice &file)
{
    return file.error() != QFileDevice::NoError ? int(file.error()) : int(QFileDevice::WriteError);
}
}

bool isPowerPointSuffix(const QString &suffix)
{
    return suffix == QLatin1String("ppt") || suffix == QLatin1String("pptx")
        || suffix == QLatin1String("pot") || suffix == QLatin1String("pps");
}

int storedPageMode(int oldMode, int writeMode)
{
    return oldMode == PageMgr::KeptModeA || oldMode == PageMgr::KeptModeB ? oldMode : writeMode;
}

PageMgr::WriteOrRead::WriteOrRead(int mode, int index, bool freeItems, PageMgr *owner)
    : m_mode(mode)
    , m_index(index)
    , m_freeItems(freeItems)
    , m_owner(owner)
{
}

void PageMgr::WriteOrRead::run()
{
    if (m_mode == WriteMode)
        m_result = m_owner->storePage(m_index, m_freeItems);
    else if (m_mode == ReadMode)
        m_result = m_owner->restorePage(m_index);
}

int PageMgr::flushPage(int index, bool freeItems)
{
    const PageEntry *entry = page(index);
    if (!entry) {
        releaseWriteCopies(false);
        return int(QFileDevice::OpenError);
    }
    m_writeEdits = m_history->countPageEdits(entry->id);
    m_writeMode = m_pageMode;
    m_canvas->redraw(false);
    saveViews();

    WriteOrRead writer(WriteMode, index, freeItems, this);
    writer.start();
    writer.wait();
    const int result = writer.result();
    if (result == 0) {
        m_loadedEdits = m_writeEdits;
        m_history->markPage(entry->id);
    } else {
        // Still unwritten: the next attempt to leave the page must write it again.
        m_loadedEdits = -1;
    }
    // Items are freed here, on the GUI thread, and only once their file holds them.
    releaseWriteCopies(result == 0 && freeItems);
    return result;
}

void PageMgr::releaseWriteCopies(bool freeItems)
{
    m_store->resetWriteList(freeItems);
    m_canvas->orderSnapshot().clear();
}

// The items and order written are the write copies taken on the GUI thread; they are
// released by the caller once the thread is done.
int PageMgr::storePage(int index, bool freeItems)
{
    Q_UNUSED(freeItems)
    const QString path = pagePath(index);
    if (path.isEmpty())
        return int(QFileDevice::OpenError);
    int oldMode = -1;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return int(old.error());
        QDataStream in(&old);
        prepareStream(in);
        qint32 mode = -1;
        in >> mode;
        if (in.status() == QDataStream::Ok)
            oldMode = mode;
        old.close();
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return saveError(file);
    QDataStream out(&file);
    prepareStream(out);
    out << qint32(storedPageMode(oldMode, m_writeMode)) << qint32(m_writeEdits);
    if (m_writeMode == NotePageMode && isPowerPointSuffix(officeSuffix()))
        m_canvas->exportPicture(index);
    if (m_writeEdits > 0) {
        m_store->writeItems(out);
        m_canvas->writeOrder(out);
        out << m_pageColour;
    }
    if (out.status() != QDataStream::Ok)
        file.cancelWriting();
    if (!file.commit())
        return saveError(file);
    return 0;
}

int PageMgr::showPage(int index, const std::function<QImage()> &decodedBackground)
{
    const PageEntry *entry = page(index);
    QString background;
    if (entry) {
        background = picturePath(QStringLiteral("background%1.png"), entry->id);
        // The background may still be on its way to disk from the last time the page
        // was left.
        m_pictureSaver->waitUntilSaved(background);
    }
    WriteOrRead reader(ReadMode, index, false, this);
    reader.start();
    // Decoded while the page file is read; a missing file gives a null picture, which
    // the surface shows as the page colour.
    const QImage picture = background.isEmpty() ? QImage()
                           : decodedBackground   ? decodedBackground()
                                                 : QImage(background);
    reader.wait();
    if (entry)
        m_canvas->setBackground(QPixmap::fromImage(picture), false);
    return reader.result();
}

bool PageMgr::restoreHistoryHead(int pageId)
{
    if (m_history->restorePage(pageId))
        return true;
    // A page the history does not know could record no edit at all, so nothing done on
    // it would ever be written; it gets its creation record now.
    m_history->record(pageId, -1, Work::PageCreated, false);
    return false;
}

void PageMgr::readPageBody(QDataStream &in)
{
    if (!in.atEnd()) {
        m_store->readItems(in);
        m_canvas->readOrder(in, m_store->items());
    }
    m_pageColour = Qt::white;
    if (in.status() == QDataStream::Ok && !in.atEnd()) {
        QColor colour;
        in >> colour;
        if (in.status() == QDataStream::Ok)
            m_pageColour = colour;
    }
}

int PageMgr::restorePage(int index)
{
    const PageEntry *entry = page(index);
    if (!entry)
        return int(QFileDevice::OpenError);
    const int previous = m_pageMode;
    QFile file(pagePath(index));
    if (!file.open(QIODevice::ReadOnly))
        return int(file.error());

    if (file.size() == 0) {
        // Never written.
        m_loadedEdits = 0;
        m_pageMode = (previous & NoteBoardBit) ? NotePageMode : ColourPageMode;
        return restoreHistoryHead(entry->id) ? 0 : NoPageStart;
    }

    // Read from memory: the records ask for the bytes left at every point list, and the
    // pictures are cut out of the stream, which on a file costs calls to the system each.
    const auto bytes = std::make_shared<const LargeFileBytes>(file);
    file.close();
    QBuffer page;
    page.setData(bytes->bytes());
    // Unbuffered: the bytes are in memory already, a read buffer would copy each twice.
    page.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const StrokePictureSharedPage sharedPictures(page, bytes);
    QDataStream in(&page);
    prepareStream(in);
    qint32 mode = 0;
    qint32 edits = 0;
    in >> mode >> edits;
    m_pageMode = mode;
    m_loadedEdits = edits;
    restoreHistoryHead(entry->id);
    readPageBody(in);
    const bool damaged = in.status() != QDataStream::Ok;
    if (m_pageMode == ColourPageMode)
        m_canvas->setPageColour(m_pageColour);
    checkPageLinks(index);
    return damaged ? DamagedPage : 0;
}

bool PageMgr::probePage(const QString &path, int format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;   // a file that does not open rules no format out
    QDataStream in(&file);
    prepareStream(in);
    qint32 mode = 0;
    qint32 edits = 0;
    in >> mode >> edits;
    m_pageMode = mode;
    m_loadedEdits = edits;
    m_store->setRecordFormat(format);
    // A page never written, or written without edits, has no items that could fail.
    if (in.atEnd())
        return true;
    return m_store->probeItems(in, format);
}

int PageMgr::readPage(int index, int format)
{
    m_store->setRecordFormat(format);
    QFile file(pagePath(index));
    if (!file.open(QIODevice::ReadOnly))
        return int(file.error());
    if (file.size() > 0) {
        QDataStream in(&file);
        prepareStream(in);
        qint32 mode = 0;
        qint32 edits = 0;
        in >> mode >> edits;
        m_pageMode = mode;
        m_loadedEdits = edits;
        readPageBody(in);
    } else {
        m_store->setNextItemId(0);
    }
    return 0;
}

int PageMgr::writePage(int index)
{
    const QString path = pagePath(index);
    if (path.isEmpty())
        return int(QFileDevice::OpenError);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return saveError(file);
    const bool hasItems = m_store->nextItemId() != 0;
    if (hasItems) {
        m_store->copyItemsForWrite();
        m_canvas->orderSnapshot() = BoardItemOrder;
        QDataStream out(&file);
        prepareStream(out);
        out << qint32(m_pageMode) << qint32(m_loadedEdits);
        m_store->writeItems(out);
        m_canvas->writeOrder(out);
        out << m_pageColour;
        if (out.status() != QDataStream::Ok)
            file.cancelWriting();
    }
    const bool written = file.commit();
    if (hasItems) {
        // The converted page is on disk (or its old file still is); either way its items
        // leave memory, and the order must not point at them any more.
        releaseWriteCopies(true);
        m_canvas->clear();
    }
    return written ? 0 : saveError(file);
}
