// Boards written with older item records: their pages are rewritten in "tmp/" in the
// present records, and the board is offered under a new name so the older file stays.
#include "board/BoardFile.h"

#include "board/PageMgr.h"
#include "board/ezItemStore.h"

#include <QFile>

namespace {
// Versions from here on name their record format themselves.
const int NamedFormatVersion = 768;
}

int BoardFile::convertPages(int version, int n)
{
    int format = version;
    if (version < NamedFormatVersion) {
        format = pickOlderRecordFormat(n, [this](int page, int candidate) {
            const PageEntry *entry = m_pages->page(page);
            return !entry
                || m_pages->probePage(QStringLiteral("%1%2").arg(m_workDir, QStringLiteral("tmp/.%1.tpg").arg(entry->id)),
                                      candidate);
        });
        // Rewriting pages in a format they do not read in would lose what they hold.
        if (format == 0) {
            qWarning("board pages read in none of the older formats");
            return Failed;
        }
    } else {
        m_pages->store()->setRecordFormat(version);
    }
    return rewritePages(format);
}

int BoardFile::upgradePages(int version, int n, const QString &path)
{
    if (convertPages(version, n) == Failed)
        return Failed;
    m_upgradedName = upgradedFileName(path);
    m_pages->setPageMode(1);
    return 0;
}

int BoardFile::upgradeNotePages(int version, int n, const QString &notePath)
{
    if (convertPages(version, n) == Failed)
        return Failed;
    m_upgradedName = upgradedFileName(notePath);
    // The converted note finds its document under its own new base name.
    if (!m_officeSuffix.isEmpty()) {
        const QString base = notePath.left(notePath.size() - notePath.section(QLatin1Char('.'), -1, -1).size() - 1);
        QFile::copy(QStringLiteral("%1.%2").arg(base, m_officeSuffix),
                    QStringLiteral("%1_%2.%3").arg(base, QString::number(FileVersion, 16), m_officeSuffix));
    }
    return 0;
}

int BoardFile::rewritePages(int format)
{
    for (int i = 0; i < m_pages->pageCount(); ++i) {
        if (m_pages->readPage(i, format) != 0 || m_pages->writePage(i) != 0)
            return Failed;
    }
    m_pages->store()->setRecordFormat(FileVersion);
    return 0;
}
