#ifndef BOARDFILE_H
#define BOARDFILE_H

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>

class BoardUnpacker;
class PageMgr;
class QDataStream;
class QIODevice;

// The board-file manager beside the page manager. A board is saved as one file that
// carries the board history, the page list and, byte for byte, the files of "tmp/":
// board files ".wb"/".wbb" (magic 0x8888) and note files ".wbm" (magic 0x8889), which
// annotate an office document of the same base name lying beside them. It remembers
// which file is open, converts boards written with older item records and imports the
// pages of an office document.
//
// File (QDataStream version 10, big-endian): qint32 magic, qint16 version 1024, the
// office suffix (note files only), the history, qint32 page count, qint32 next page id,
// the page file names, qint32 file count, then file records to the end: the name and
// the bytes as a QByteArray (a null array for an empty file).
//
// A board file replaces the previous one only once it is whole. A board file is read
// through once before anything is unpacked: a file that does not read to its end, or
// whose records name anything but a plain file name, is refused and the open board
// stays as it was.
class BoardFile
{
public:
    enum : int { BoardMagic = 0x8888, NoteMagic = 0x8889, FileVersion = 1024 };
    // save: a "tmp/" file that could not be read. load, loadNote: the file was refused.
    enum : int { Failed = -1 };
    // load and loadNote: the file is already the open one.
    enum : int { AlreadyOpen = 2 };

    BoardFile(PageMgr *pages, const QString &workDir);
    ~BoardFile();
    BoardFile(const BoardFile &) = delete;
    BoardFile &operator=(const BoardFile &) = delete;

    // Writes the board (or the note) to path: 0, a file error code, or Failed. Saving an
    // unchanged board over its own file writes nothing.
    int save(const QString &path);
    // Reads a board file: 0, AlreadyOpen or Failed.
    int load(const QString &path);
    // Reads a note file, or starts a note board over the office pages just imported when
    // there is none yet: 1, AlreadyOpen or Failed.
    int loadNote(const QString &notePath);
    // A new empty board.
    void reset();
    // A board whose other pages' files come to more than this many bytes shows its first
    // page as soon as that page's files are unpacked; the rest follows in the background
    // (4 MB).
    void setBackgroundUnpackBytes(qint64 bytes) { m_backgroundUnpackBytes = bytes; }
    // Until the background unpack of the open board is over; false when it failed, and
    // then the board has been given up as a failed load is.
    bool waitForUnpack();

    // The pages of an older board, converted in "tmp/" to the present item records;
    // n pages are probed to find an older format. 0 or Failed.
    int upgradePages(int version, int n, const QString &path);
    int upgradeNotePages(int version, int n, const QString &notePath);
    int rewritePages(int format);

    // Turns the converter's page pictures, from page id `first` on, into page backgrounds
    // and thumbnails; answers how many pages there are. Word pages arrive as
    // "tmp/background<n>.bmp" and are fitted onto a white screen-size page; PowerPoint
    // pages arrive as "tmp/background<n>.png" and only get their thumbnails.
    int importOfficePages(int first);
    // The office document a note file annotates: the note's path with its suffix
    // replaced by the one stored in the note file. Empty when the note cannot be read or
    // its stored suffix is not a plain suffix.
    QString noteDocumentPath(const QString &notePath) const;
    // Whether a note file reads through to its end as a note file.
    bool noteFileIsWhole(const QString &notePath) const;

    int officePageCount() const { return m_officePageCount; }
    void setOfficePageCount(int count) { m_officePageCount = count; }
    QString officeSuffix() const { return m_officeSuffix; }
    void setOfficeSuffix(const QString &suffix) { m_officeSuffix = suffix; }
    QString currentFile() const { return m_currentFile; }
    void setCurrentFile(const QString &path) { m_currentFile = path; }
    QString upgradedName() const { return m_upgradedName; }
    QStringList snapshotFiles() const { return m_snapshotFiles; }

private:
    struct Index;
    int saveFailed(int code) const;
    int convertPages(int version, int n);
    bool handToPresentation(const QString &path) const;
    int readIndex(QIODevice &file, bool note, Index &index) const;
    int unpack(QIODevice &file, Index &index, bool note, const QStringList &later = {});
    // Unpacks the pages of a file whose index was read, then brings pages of an older
    // version up to this one. False, reported when the pages are damaged, on failure.
    bool takePages(QIODevice &file, Index &index, bool note, const QString &path);
    bool unpackRecord(QIODevice &file, const QString &target, qint64 offset, qint64 length) const;
    void takeRecording(const QString &path) const;
    void showSnapshots() const;
    std::shared_future<QImage> decodeFirstBackground(QIODevice &file, const Index &index) const;
    bool unpackFirstPage(QIODevice &file, Index &index, const QString &path);
    void unpackFinished(BoardUnpacker *unpacker);

    int m_officePageCount = 0;
    QString m_officeSuffix;
    QString m_workDir;
    QString m_currentFile;
    QString m_upgradedName;
    PageMgr *m_pages;
    QStringList m_snapshotFiles;
    std::unique_ptr<BoardUnpacker> m_unpacker;
    qint64 m_backgroundUnpackBytes = 4 << 20;
};

// Suffixes of a Word document, whose pages the converter leaves as bitmaps.
bool isWordSuffix(const QString &suffix);
// The size a Word page of `page` pixels takes on a screen of `screen` pixels: unchanged
// when it fits, else shrunk to 20 pixels less than the screen on the side that decides,
// keeping its proportions. Fractions stay; callers truncate.
QSizeF fittedOfficePageSize(const QSizeF &page, const QSizeF &screen);

// The magic a file of that path gets: "wb" and "wbb" a board file, "wbm" a note file,
// anything else 0.
int boardFileMagic(const QString &path);
// The names of "tmp/" files a board file carries, in the fourteen filters' order.
QStringList boardFileNameFilters();
// The files of the folder a board (note: a note) file carries, in the order they are
// written: by name, ignoring case. A note leaves out the backgrounds, views and
// thumbnails, which the converter makes again from the office document.
QStringList boardFileEntries(const QString &folder, bool note);
// path with its last suffix replaced: besideFile("a/lesson.wbb", "wav") is "a/lesson.wav".
QString besideFile(const QString &path, const QString &suffix);
// The name offered for a converted older board: "_400" before the suffix.
QString upgradedFileName(const QString &path);
// The first of the older record formats 640, 512 and 646 in which all n probed pages
// read; 0 when none does.
int pickOlderRecordFormat(int n, const std::function<bool(int page, int format)> &probe);
// A QString of a board file whose length is checked against the bytes left before
// anything is allocated; false (stream marked corrupt) when it does not fit.
bool readBoardString(QDataStream &in, QString &text);
// An office suffix that may be put after a path: letters and digits only.
bool isPlainSuffix(const QString &suffix);

#endif
