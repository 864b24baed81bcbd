#ifndef PAGEENTRY_H
#define PAGEENTRY_H

#include <QMap>
#include <QString>

// One page of a board: its id and its page item file "tmp/.<id>.tpg". The entry owns the
// file: it goes from disk with the entry unless the entry was told to keep it.
class PageEntry
{
public:
    // A new page: the file "<workDir>tmp/.<id>.tpg" is created empty.
    PageEntry(int id, const QString &workDir);
    // A page whose file name is known (".7.tpg" gives id 7); create makes the file empty.
    PageEntry(const QString &fileName, const QString &workDir, bool create);
    ~PageEntry();
    PageEntry(const PageEntry &) = delete;
    PageEntry &operator=(const PageEntry &) = delete;

    QString fileName() const;
    // The file stays on disk when the entry goes (the list is rebuilt over files that
    // were just unpacked under the same names).
    void keepFile() { m_keepFile = true; }

    // Id of a page that an item of this page links to -> the number the board controller
    // stored for that item; in memory only.
    QMap<int, int> links;
    int id = 0;
    QString path;

    // A name read from a board file that may be used as a page file name: a plain file
    // name, no folder, no "..", not absolute.
    static bool isPlainFileName(const QString &name);

    // Page ids stay below this bound, far enough from the int limit that the next id
    // handed out can never overflow.
    enum : int { MaxPageId = 1000000000 };
    // The id a page file name stands for (".7.tpg" gives 7; a name without a number
    // gives 0); -1 when the number lies outside 0 to MaxPageId.
    static int idOfName(const QString &fileName);

private:
    void createEmptyFile() const;

    bool m_keepFile = false;
};

#endif
