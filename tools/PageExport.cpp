/*
 * Holds the page ids and page count for an export and turns them into a PowerPoint file. The
 * setters store both values under one mutex; exportPagesToPowerPoint then collects the page
 * pictures from disk, fills a PptxWriter and reports success as 0 or 1. Ids and count must be set
 * before it runs, or the presentation has no page slides.
 */
#include "tools/PageExport.h"

#include "main/ProgramGlobals.h"
#include "tools/PptxWriter.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace {
QMutex s_lock;   // the export thread reads what the GUI thread set
QVector<int> s_pageIds;
int s_pageCount = 0;

QByteArray resourceBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

void setExportPageIds(const QVector<int> &ids)
{
    QMutexLocker guard(&s_lock);
    s_pageIds = ids;
}

void setExportPageCount(int count)
{
    QMutexLocker guard(&s_lock);
    s_pageCount = count;
}

int exportPageCount()
{
    QMutexLocker guard(&s_lock);
    return s_pageCount;
}

QStringList exportPageImages()
{
    QVector<int> ids;
    int count = 0;
    {
        // Both values are copied under one lock, which is released before the disk is touched, so
        // a setter does not wait for file checks.
        QMutexLocker guard(&s_lock);
        ids = s_pageIds;
        count = s_pageCount;
    }
    const QString prefix = QStringLiteral("%1/%2").arg(QDir(WorkDirPath + QStringLiteral("tmp/")).absolutePath(),
                                                      QStringLiteral("backgroundView"));
    QStringList pictures;
    // The shorter of the two wins: ids {4, 7, 9} with count 2 look for backgroundView4.png and
    // backgroundView7.png.
    for (int i = 0; i < count && i < ids.size(); ++i) {
        const QString path = QStringLiteral("%1%2.png").arg(prefix).arg(ids[i]);
        if (QFileInfo::exists(path))
            pictures << path;
    }
    return pictures;
}

int exportPagesToPowerPoint()
{
    const QString file = exportFileName();
    if (file.isEmpty())
        return 1;
    PptxWriter writer;
    writer.setTitle(presentationTitle(file));
    writer.setDate(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    writer.setLogos(resourceBytes(QStringLiteral(":/lPowerPoint/images/ppt_logo.png")),
                    resourceBytes(QStringLiteral(":/lPowerPoint/images/cpmpany_logo.png")));
    writer.setPagePictures(exportPageImages());
    QString error;
    if (!writer.write(file, &error)) {
        qWarning() << "[export] the presentation was not written:" << error;
        return 1;
    }
    return 0;
}
