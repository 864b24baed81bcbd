#ifndef BOARDFILE_H
#define BOARDFILE_H

#include <QSize>
#include <QString>
#include <QStringList>

class PageMgr;

// The board-file manager beside the page manager: which board or note file is open and
// which office document the board annotates, and the import of that document's pages.
class BoardFile
{
public:
    BoardFile(PageMgr *pages, const QString &workDir);

    // Turns the converter's page pictures, from page id `first` on, into page backgrounds
    // and thumbnails; answers how many pages there are. Word pages arrive as
    // "tmp/background<n>.bmp" and are fitted onto a white screen-size page; PowerPoint
    // pages arrive as "tmp/background<n>.png" and only get their thumbnails.
    int importOfficePages(int first);
    // The office document a note file annotates: the note's path with its suffix
    // replaced by the one stored in the note file. Empty when the note cannot be read or
    // its stored suffix is not a plain suffix.
    QString noteDocumentPath(const QString &notePath) const;

    int officePageCount() const { return m_officePageCount; }
    void setOfficePageCount(int count) { m_officePageCount = count; }
    QString officeSuffix() const { return m_officeSuffix; }
    void setOfficeSuffix(const QString &suffix) { m_officeSuffix = suffix; }
    QString currentFile() const { return m_currentFile; }
    QString upgradedName() const { return m_upgradedName; }
    QStringList snapshotFiles() const { return m_snapshotFiles; }

private:
    int m_officePageCount = 0;
    QString m_officeSuffix;
    QString m_workDir;
    QString m_currentFile;
    QString m_upgradedName;
    PageMgr *m_pages;
    QStringList m_snapshotFiles;
};

// Suffixes of a Word document, whose pages the converter leaves as bitmaps.
bool isWordSuffix(const QString &suffix);
// The size a Word page of `page` pixels takes on a screen of `screen` pixels: unchanged
// when it fits, else shrunk to 20 pixels less than the screen on the side that decides,
// keeping its proportions. Fractions stay; callers truncate.
QSizeF fittedOfficePageSize(const QSizeF &page, const QSizeF &screen);

#endif
