#ifndef PAGEMGR_H
#define PAGEMGR_H

#include "board/PageEntry.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTime>

#include <functional>
#include <memory>
#include <vector>

class MyPageBrowse;
class QDataStream;
class SavePixmapThreah;
class Work;
class ezCanvas;
class ezItemStore;

// The pages of the board. Only the current page lives in memory (its items in the item
// store, its drawing order in the drawing surface); every other page is a page item file
// "tmp/.<id>.tpg" under the working folder. Leaving a changed page writes it, entering a
// page reads it. Page ids grow and are never reused within a board.
//
// A page that cannot be written is reported and the teacher stays on it with its items:
// nothing is dropped until its file holds it. Page files are replaced in one step, so a
// failed write leaves the previous file as it was.
//
// Page file (QDataStream version 10, big-endian): qint32 mode, qint32 edits, then only
// when there is something to keep: the item list, the drawing order and the page colour.
class PageMgr
{
public:
    // Mode words with a meaning of their own here.
    enum : int { NotePageMode = 10, NoteBoardBit = 8, ColourPageMode = 4,
                 KeptModeA = 18, KeptModeB = 20 };
    // restorePage: a page file whose records do not read (what did read is shown).
    enum : int { NoPageStart = -1, DamagedPage = -2 };

    // Writes (0) or reads (1) one page off the GUI thread; the caller waits for it.
    class WriteOrRead : public QThread
    {
    public:
        WriteOrRead(int mode, int index, bool freeItems, PageMgr *owner);
        int result() const { return m_result; }

    protected:
        void run() override;

    private:
        int m_mode;
        int m_index;
        bool m_freeItems;
        PageMgr *m_owner;
        int m_result = 0;
    };

    PageMgr(ezItemStore *store, ezCanvas *canvas, Work *history, const QString &workDir);
    ~PageMgr();
    PageMgr(const PageMgr &) = delete;
    PageMgr &operator=(const PageMgr &) = delete;

    // Back to a new board of one empty page 0; the old pages' files go.
    void reset();
    void resetView();
    // The page list of a board just unpacked into "tmp/". Refused (false, nothing
    // changed) for a count below 1, fewer names than pages or a name that is not a plain
    // file name or whose id is out of bounds.
    bool setPages(int count, int nextId, const QStringList &names, bool create);

    bool isModified() const;
    bool isCurrentPageChanged() const;

    // Page commands; each answers whether it happened. Leaving a page whose file cannot
    // be written answers false and keeps the page.
    bool newPage(int index);
    bool switchPage(int index);
    void deletePage(int index);
    // Exchanges two entries (ids and files travel with them, nothing is written). The
    // current page travels too: when it is one of the two, currentIndex follows it.
    void swapPages(int i, int j);

    // The item store and the surface take their copies for a page write (a multiple
    // selection is dissolved first, so the order names only real items).
    void takeWriteCopies();
    // Writes page index on the writer thread and waits; 0 or the file error. On success
    // the written items are freed when freeItems is set; on failure they stay the store's
    // and the page counts as changed.
    int flushPage(int index, bool freeItems);
    // Reads page index on the reader thread and waits, then sets the page background.
    // decodedBackground, when given, answers the page's background picture in place of
    // decoding its file (the same bytes, decoded ahead).
    int showPage(int index, const std::function<QImage()> &decodedBackground = {});
    // The writer and reader thread bodies: 0, a QFile error code or one of the codes above.
    // The writer only writes the copies; flushPage frees them afterwards on the GUI
    // thread, where the items were made.
    int storePage(int index, bool freeItems);
    int restorePage(int index);
    // Page files of an older board, read and written on the GUI thread while it is
    // converted.
    int writePage(int index);
    int readPage(int index, int format);
    bool probePage(const QString &path, int format);
    void checkPageLinks(int index);

    // Page pictures.
    void snapshot(int kind);
    void saveBackground();
    void saveViews();
    bool hasBackgroundPicture() const;
    void removePagePictures(int index);
    // Until every queued page picture is on disk; a board is saved or "tmp/" emptied only
    // then, so no picture of the old board lands in the new one. Pictures that could not
    // be written are reported then, or as soon as the event loop runs.
    bool waitForPictures(int ms = -1);
    void reportPictureFailures() const;

    // Hosts. The page strip gets its page count from here.
    void setPageStrip(MyPageBrowse *strip);
    // Suffix of the office document the board annotates (the board-file manager's).
    void setOfficeSuffixSource(std::function<QString()> source);
    // The pause after a strip snapshot, waiting for its picture to be on disk; 100 ms.
    void setSnapshotPause(int ms) { m_snapshotPauseMs = ms; }
    // Files of the board still being unpacked: everything that touches "tmp/" beyond the
    // page shown first waits for this once (the board-file manager's wait).
    void setFilesPending(std::function<void()> wait) { m_filesPending = std::move(wait); }
    // Time of day for snapshot names; the wall clock unless a test sets another.
    void setTimeSource(std::function<QTime()> now);
    // How many pages keep the picture they were left with, newest first (4; 0 keeps
    // none). Showing such a page again puts its picture on the surface at once and lets
    // the render follow on the pool. A picture is used only while its page has the same
    // edits as when it was left, and is held in memory only: "tmp/" and the board file
    // never see it.
    void setKeptPictureLimit(int count);
    int keptPictureCount() const { return int(m_keptPictures.size()); }

    int savedHistorySize() const { return m_savedHistorySize; }
    void setSavedHistorySize(int size) { m_savedHistorySize = size; }
    int loadedEdits() const { return m_loadedEdits; }
    int pageMode() const { return m_pageMode; }
    void setPageMode(int mode) { m_pageMode = mode; }
    QColor pageColour() const { return m_pageColour; }
    void setPageColour(const QColor &colour) { m_pageColour = colour; }
    int writeMode() const { return m_writeMode; }
    int currentIndex() const { return m_currentIndex; }
    int pageCount() const { return m_pageCount; }
    int nextPageId() const { return m_nextPageId; }
    QString workDir() const { return m_workDir; }
    SavePixmapThreah *pictureSaver() const { return m_pictureSaver.get(); }
    // What the board-file manager works on beside the page list.
    ezItemStore *store() const { return m_store; }
    Work *history() const { return m_history; }
    MyPageBrowse *pageStrip() const { return m_strip; }
    PageEntry *page(int index) const;
    int currentPageId() const;
    QString pagePath(int index) const;
    QString officeSuffix() const;

private:
    void releaseWriteCopies(bool freeItems);
    void reportWriteFailure(int error) const;
    void reportReadFailure(int error) const;
    bool restoreHistoryHead(int pageId);
    bool pageIdExists(int id) const;
    QImage scaledLayer(const QImage &layer, int width, int height) const;
    QString picturePath(const QString &pattern, int pageId) const;
    void readPageBody(QDataStream &in);
    void waitForFiles();
    void keepPicture();
    // The page as it was left goes on screen before anything of it is read.
    void showKeptPicture(int index);
    QImage keptPicture(int pageId);
    void forgetPicture(int pageId);

    int m_savedHistorySize = 1;
    int m_loadedEdits = 0;
    int m_writeEdits = 0;
    int m_pageMode = 1;
    QColor m_pageColour = Qt::white;
    int m_writeMode = 1;
    int m_currentIndex = 0;
    int m_pageCount = 1;
    int m_nextPageId = 1;
    QString m_workDir;
    ezItemStore *m_store;
    ezCanvas *m_canvas;
    Work *m_history;
    std::unique_ptr<SavePixmapThreah> m_pictureSaver;
    std::vector<std::unique_ptr<PageEntry>> m_pages;

    MyPageBrowse *m_strip = nullptr;
    std::function<QString()> m_officeSuffix;
    std::function<QTime()> m_now;
    std::function<void()> m_filesPending;
    int m_snapshotPauseMs = 100;
    struct KeptPicture
    {
        int pageId;
        int edits;
        QImage picture;
    };
    std::vector<KeptPicture> m_keptPictures;
    int m_keptPictureLimit = 4;
};

// Suffixes of a PowerPoint document, whose note pages go to the converter as pictures.
bool isPowerPointSuffix(const QString &suffix);
// The mode word a page write stores: a page file already marked 18 or 20 keeps its mark.
int storedPageMode(int oldMode, int writeMode);

#endif
