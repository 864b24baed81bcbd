/*
 * Ties a page file's life to its entry: constructors fix the id and path and may create the file,
 * the destructor removes it unless told otherwise.
 */
#include "board/PageEntry.h"

#include <QDir>
#include <QFile>

PageEntry::PageEntry(int pageId, const QString &workDir)
    : id(pageId)
    , path(QStringLiteral("%1%2").arg(workDir, QStringLiteral("tmp/.%1.tpg").arg(pageId)))
{
    createEmptyFile();
}

PageEntry::PageEntry(const QString &fileName, const QString &workDir, bool create)
    : id(idOfName(fileName))
    , path(QStringLiteral("%1tmp/%2").arg(workDir, fileName))
{
    if (create)
        createEmptyFile();
}

PageEntry::~PageEntry()
{
    if (!m_keepFile)
        QFile::remove(path);
}

QString PageEntry::fileName() const
{
    return path.section(QLatin1Char('/'), -1, -1);
}

void PageEntry::createEmptyFile() const
{
    // Opening for writing alone truncates, so an existing file of that name loses its content.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

bool PageEntry::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':')) && !QDir::isAbsolutePath(name);
}

int PageEntry::idOfName(const QString &fileName)
{
    bool number = false;
    // The leading dot makes part 0 empty, so ".12.tpg" has "12" as part 1. Parsing in 64 bits lets
    // 3000000000 be recognised and refused with -1 below, instead of failing as an int and passing
    // for page 0.
    const qint64 id = fileName.section(QLatin1Char('/'), -1, -1).section(QLatin1Char('.'), 1, 1)
                          .toLongLong(&number);
    if (!number)
        return 0;
    return id >= 0 && id <= MaxPageId ? int(id) : -1;
}
