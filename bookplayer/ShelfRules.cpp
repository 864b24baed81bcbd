/*
 * Turns the shelf's stored text and row numbers into names, paths, captions and step counts,
 * without widgets or state of its own. splitList() reads back what folderList() and savedList()
 * write; the two forms give the same names, because the empty parts around the outer stars drop
 * out.
 */
#include "bookplayer/ShelfRules.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace ShelfRules {

QString infoIniPath(const QString &dataPath)
{
    // Cleaning removes a trailing slash first: "/x/data/" becomes "/x/data", whose path is "/x".
    // Uncleaned, the path would be "/x/data" itself.
    const QString parent = QFileInfo(QDir::cleanPath(dataPath)).path();
    return QDir(parent).filePath(QStringLiteral("info.ini"));
}

bool isPlainBookName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."))
           && !name.contains(QLatin1Char('*'));
}

QStringList splitList(const QString &list)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &part : list.split(QLatin1Char('*'))) {
        if (seen.contains(part))
            continue;
        seen.insert(part);
        if (isPlainBookName(part))
            names << part;
    }
    return names;
}

QString folderList(const QStringList &names)
{
    QString list;
    for (const QString &name : names)
        list += name + QLatin1Char('*');
    return list;
}

QString savedList(const QStringList &names)
{
    return QLatin1Char('*') + folderList(names);
}

QString caption(const QString &name)
{
    const QString last = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    return last.size() > CaptionLength ? last.left(CaptionLength) + QLatin1Char('.') : last;
}

QString coverPath(const QString &folder, const QString &name)
{
    return QStringLiteral("%1/%2/%3.jpg").arg(folder, name, name.mid(name.lastIndexOf(QLatin1Char('/')) + 1));
}

QString bookFile(const QString &folder, const QString &name)
{
    // The name serves as folder and file: "/b" and "A" give "/b/A/A.abk". Passing all parts to one
    // arg() call keeps a "%1" inside a name from being replaced.
    return QStringLiteral("%1%2%3%4%5%6")
        .arg(folder, QStringLiteral("/"), name, QStringLiteral("/"), name, QStringLiteral(".abk"));
}

int pageOfRow(int row)
{
    // Row 14 gives 29 / 15 = 1, row 15 gives 2, and -1 gives 14 / 15 = 0.
    return (row + PageSize) / PageSize;
}

int pageCount(int itemCount)
{
    return (itemCount + PageSize - 1) / PageSize;
}

// A page step lands in the same column of the third line of the next page, or of the
// first line of the previous one: five wheel steps a line.
int nextSteps(int row)
{
    if (row < 0)
        return 25;
    // Rows 2, 7 and 12 share a column; 25, 20 and 15 steps take all three to row 27, in the third
    // line of the next page.
    const int a = row % PageSize;
    return a < 5 ? 25 : a < 10 ? 20 : 15;
}

int preSteps(int row)
{
    if (row < 0)
        return 25;
    // In reverse, rows 17, 22 and 27 go back 15, 20 and 25 steps to row 2.
    const int a = row % PageSize;
    return a < 5 ? 15 : a < 10 ? 20 : 25;
}

}
