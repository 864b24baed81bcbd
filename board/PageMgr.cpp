// The page list: a new board, new pages, switching, deleting and reordering pages.
#include "board/PageMgr.h"

#include "board/BoardItemOrder.h"
#include "board/MessageBoxCount.h"
#include "board/MyPageBrowse.h"
#include "board/SavePixmapThreah.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "platform/PromptService.h"

#include <QCoreApplication>

#include <utility>

PageMgr::PageMgr(ezItemStore *store, ezCanvas *canvas, Work *history, const QString &workDir)
    : m_workDir(workDir)
    , m_store(store)
    , m_canvas(canvas)
    , m_history(history)
    , m_pictureSaver(std::make_unique<SavePixmapThreah>())
    , m_now([] { return QTime::currentTime(); })
{
    m_pages.push_back(std::make_unique<PageEntry>(0, m_workDir));
    m_pictureSaver->setFailureHandler([this] { reportPictureFailures(); });
}

PageMgr::~PageMgr()
{
    // Pictures still queued are saved before the saver goes.
    m_pictureSaver.reset();
}

PageEntry *PageMgr::page(int index) const
{
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)].get() : nullptr;
}

int PageMgr::currentPageId() const
{
    const PageEntry *entry = page(m_currentIndex);
    return entry ? entry->id : -1;
}

QString PageMgr::pagePath(int index) const
{
    const PageEntry *entry = page(index);
    return entry ? QStringLiteral("%1tmp/%2").arg(m_workDir, entry->fileName()) : QString();
}

QString PageMgr::officeSuffix() const
{
    return m_officeSuffix ? m_officeSuffix() : QString();
}

void PageMgr::setOfficeSuffixSource(std::function<QString()> source)
{
    m_officeSuffix = std::move(source);
}

void PageMgr::setTimeSource(std::function<QTime()> now)
{
    m_now = now ? std::move(now) : [] { return QTime::currentTime(); };
}

void PageMgr::setPageStrip(MyPageBrowse *strip)
{
    m_strip = strip;
    if (m_strip)
        m_strip->setPageCountSource([this] { return m_pageCount; });
}

void PageMgr::reset()
{
    waitForPictures();
    m_pageCount = 1;
    m_nextPageId = 1;
    m_currentIndex = 0;
    m_savedHistorySize = 1;
    m_loadedEdits = 0;
    m_pageMode = 1;
    m_writeMode = 1;
    m_pages.clear();
    m_pages.push_back(std::make_unique<PageEntry>(0, m_workDir));
    m_keptPictures.clear();
    m_store->resetWriteList(false);
    m_store->reset(true);
    m_canvas->orderSnapshot().clear();
    m_canvas->clear();
    m_history->reset();
}

void PageMgr::resetView()
{
    m_pageMode = 1;
    m_writeMode = 1;
    m_currentIndex = 0;
    m_loadedEdits = 0;
    // The items of the converted pages were freed by their writes; what is left is the
    // store's own.
    m_store->reset(true);
    m_canvas->clear();
}

bool PageMgr::setPages(int count, int nextId, const QStringList &names, bool create)
{
    if (count < 1 || names.size() < count || nextId > PageEntry::MaxPageId)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!PageEntry::isPlainFileName(names.at(i)) || PageEntry::idOfName(names.at(i)) < 0)
            return false;
    }
    m_pageCount = count;
    m_nextPageId = nextId;
    m_currentIndex = 0;
    m_pageMode = 1;
    m_pageColour = Qt::white;
    m_writeMode = 1;
    // The files under these names were just unpacked; the old entries must not take
    // them along.
    for (auto &entry : m_pages)
        entry->keepFile();
    m_pages.clear();
    m_keptPictures.clear();
    for (int i = 0; i < count; ++i)
        m_pages.push_back(std::make_unique<PageEntry>(names.at(i), m_workDir, create));
    // An id from an older board must never be handed out again.
    for (const auto &entry : m_pages)
        m_nextPageId = qMax(m_nextPageId, entry->id + 1);
    return true;
}

bool PageMgr::isModified() const
{
    return m_savedHistorySize != m_history->count();
}

bool PageMgr::isCurrentPageChanged() const
{
    return m_history->countPageEdits(currentPageId()) != m_loadedEdits;
}

void PageMgr::takeWriteCopies()
{
    m_store->dissolveMultiSelection();
    m_store->copyItemsForWrite();
    m_canvas->orderSnapshot() = BoardItemOrder;
}

void PageMgr::waitForFiles()
{
    if (!m_filesPending)
        return;
    const std::function<void()> wait = std::move(m_filesPending);
    m_filesPending = nullptr;
    wait();
}

bool PageMgr::newPage(int index)
{
    waitForFiles();
    if (m_history->countPageEdits(currentPageId()) < 1)
        return false;   // an empty page gets no successor
    if (index < 0 || index > m_pageCount)
        return false;
    if (isCurrentPageChanged()) {
        takeWriteCopies();
        if (!hasBackgroundPicture())
            saveBackground();
        const int error = flushPage(m_currentIndex, true);
        if (error != 0) {
            reportWriteFailure(error);
            return false;
        }
        // Only a page that was really left gets its strip entry.
        snapshot(0);
    }
    keepPicture();
    ++m_pageCount;
    ++m_nextPageId;
    m_currentIndex = index;
    const int id = m_nextPageId - 1;
    m_pages.insert(m_pages.begin() + index, std::make_unique<PageEntry>(id, m_workDir));
    // Items of an unchanged page are still the store's: its file holds them already.
    m_store->reset(true);
    if (m_pageMode == KeptModeA || m_pageMode == KeptModeB)
        m_canvas->clearToPageColour();
    else
        m_canvas->clear();
    m_history->record(id, -1, Work::PageCreated, false);
    m_loadedEdits = 0;
    return true;
}

bool PageMgr::switchPage(int index)
{
    waitForFiles();
    if (index == m_currentIndex || index < 0 || index >= m_pageCount)
        return false;
    snapshot(1);
    if (!hasBackgroundPicture())
        saveBackground();
    if (isCurrentPageChanged()) {
        takeWriteCopies();
        const int error = flushPage(m_currentIndex, true);
        if (error != 0) {
            reportWriteFailure(error);
            return false;
        }
    }
    keepPicture();
    m_currentIndex = index;
    // The order goes before its items, and the page's kept picture is up before the
    // old items are freed and the page is read.
    m_canvas->clear();
    showKeptPicture(index);
    m_store->reset(true);
    const int error = showPage(index);
    if (error > 0 || error == DamagedPage)
        reportReadFailure(error);
    return true;
}

void PageMgr::deletePage(int index)
{
    waitForFiles();
    if (m_pageCount == 1) {
        m_currentIndex = 0;   // the last page is never deleted
        return;
    }
    if (index < 0 || index >= m_pageCount)
        return;
    --m_pageCount;
    removePagePictures(index);
    const int id = m_pages[size_t(index)]->id;
    forgetPicture(id);
    const int currentId = currentPageId();
    // The current page's chain head is a record object that survives the removal of
    // another page's records; only its position changes.
    const WorkRecord *head = m_history->current() >= 0 && m_history->current() < m_history->count()
                                 ? &m_history->at(m_history->current())
                                 : nullptr;
    m_history->removePage(id, id != 0);
    m_pages.erase(m_pages.begin() + index);

    if (index == m_currentIndex) {
        const int shown = index >= m_pageCount ? index - 1 : index;
        m_canvas->clear();
        m_currentIndex = shown;
        showKeptPicture(shown);
        m_store->reset(true);
        const int error = showPage(shown);
        if (error > 0 || error == DamagedPage)
            reportReadFailure(error);
        return;
    }
    if (index < m_currentIndex)
        --m_currentIndex;
    bool headKept = false;
    for (int i = 0; head && i < m_history->count(); ++i) {
        if (&m_history->at(i) == head && head->pageId == currentId) {
            headKept = m_history->setCurrent(i);
            break;
        }
    }
    if (!headKept && !m_history->restorePage(currentId))
        return;
    m_canvas->redraw(false);
    checkPageLinks(m_currentIndex);
}

void PageMgr::swapPages(int i, int j)
{
    if (!page(i) || !page(j) || i == j)
        return;
    std::swap(m_pages[size_t(i)], m_pages[size_t(j)]);
    // The page in memory travels with its entry; an index left behind would make the
    // next page write put this page's items into the other page's file.
    if (m_currentIndex == i)
        m_currentIndex = j;
    else if (m_currentIndex == j)
        m_currentIndex = i;
}

bool PageMgr::pageIdExists(int id) const
{
    for (const auto &entry : m_pages) {
        if (entry->id == id)
            return true;
    }
    return false;
}

void PageMgr::checkPageLinks(int index)
{
    PageEntry *entry = page(index);
    if (!entry)
        return;
    const QList<int> keys = entry->links.keys();
    for (int k : keys) {
        if (k < 0 || k > m_nextPageId || pageIdExists(k))
            continue;
        // The linked page is gone: the link of the item that pointed there goes too.
        const int position = entry->links.value(k);
        if (ezPaint *item = m_store->itemAt(position))
            item->setLinkText(QString());
        m_history->record(entry->id, -1, Work::PageLinksCleared, false);
        entry->links.remove(k);
    }
}

void PageMgr::reportWriteFailure(int error) const
{
    qWarning("page %d not written (error %d)", currentPageId(), error);
    setMessageBoxActive(true);
    PromptService::message(nullptr, QMessageBox::Warning,
                           QCoreApplication::translate("PageMgr", "error"),
                           QCoreApplication::translate(
                               "PageMgr", "The page could not be saved (error %1).\n"
                                          "It stays open so that nothing on it is lost.")
                               .arg(error));
    setMessageBoxActive(false);
}

void PageMgr::reportReadFailure(int error) const
{
    qWarning("page %d not read (error %d)", currentPageId(), error);
    setMessageBoxActive(true);
    PromptService::message(nullptr, QMessageBox::Warning,
                           QCoreApplication::translate("PageMgr", "error"),
                           QCoreApplication::translate(
                               "PageMgr", "The page could not be read completely (error %1).")
                               .arg(error));
    setMessageBoxActive(false);
}
