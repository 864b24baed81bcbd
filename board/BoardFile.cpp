#include "board/BoardFile.h"

#include "board/PageMgr.h"
#include "main/ProgramGlobals.h"

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {
const int ThumbnailSize = 100;

QImage thumbnailOf(const QImage &page)
{
    return page.scaled(ThumbnailSize, ThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A stored suffix is appended to a path, so it may only be letters and digits.
bool isPlainSuffix(const QString &suffix)
{
    if (suffix.isEmpty())
        return false;
    for (const QChar c : suffix) {
        if (!c.isLetterOrNumber())
            return false;
    }
    return true;
}
}

bool isWordSuffix(const QString &suffix)
{
    return suffix == QLatin1String("doc") || suffix == QLatin1String("docx")
        || suffix == QLatin1String("dot");
}

QSizeF fittedOfficePageSize(const QSizeF &page, const QSizeF &screen)
{
    const qreal w = page.width();
    const qreal h = page.height();
    const qreal W = screen.width();
    const qreal H = screen.height();
    const bool wide = w > W;
    const bool high = h > H;
    if (!wide && !high)
        return page;
    if (wide && high) {
        if (W / H <= w / h)
            return QSizeF(W - 20, h * (W - 20) / w);
        return QSizeF(w * (H - 20) / h, H - 20);
    }
    if (high)
        return QSizeF(w * (H - 20) / h, H - 20);
    return QSizeF(W - 20, h * (W - 20) / w);
}

BoardFile::BoardFile(PageMgr *pages, const QString &workDir)
    : m_workDir(workDir)
    , m_pages(pages)
{
}

int BoardFile::importOfficePages(int first)
{
    int count = 0;
    const QString tmp = QStringLiteral("%1tmp/").arg(m_workDir);
    if (isWordSuffix(m_officeSuffix)) {
        const qreal W = ScreenWidth;
        const qreal H = ScreenHeight;
        for (int a = first;; ++a) {
            const QString bmp = tmp + QStringLiteral("background%1.bmp").arg(a);
            if (!QFile::exists(bmp))
                break;
            const QImage source(bmp);
            const QSizeF size = fittedOfficePageSize(QSizeF(source.size()), QSizeF(W, H));
            QImage page(int(W), int(H), QImage::Format_RGB32);
            page.fill(Qt::white);
            if (!source.isNull()) {
                const QImage scaled = source.scaled(int(size.width()), int(size.height()),
                                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                QPainter painter(&page);
                painter.drawImage(int((W - size.width()) * 0.5), int((H - size.height()) * 0.5), scaled);
            }
            const QString png = bmp.left(bmp.size() - 3) + QStringLiteral("png");
            if (!page.save(png, "PNG"))
                qWarning("office page not saved: %s", qPrintable(png));
            thumbnailOf(page).save(tmp + QStringLiteral(".%1.png").arg(a), "PNG");
            // A bitmap that cannot be removed would be imported for ever.
            if (!QFile::remove(bmp))
                break;
            ++count;
        }
    } else if (isPowerPointSuffix(m_officeSuffix)) {
        for (int a = first;; ++a) {
            const QString png = tmp + QStringLiteral("background%1.png").arg(a);
            if (!QFile::exists(png))
                break;
            thumbnailOf(QImage(png)).save(tmp + QStringLiteral(".%1.png").arg(a), "PNG");
            ++count;
        }
    }
    return count;
}

QString BoardFile::noteDocumentPath(const QString &notePath) const
{
    const QString suffix = notePath.section(QLatin1Char('.'), -1, -1);
    const QString base = notePath.left(notePath.size() - suffix.size());
    QFile file(notePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_4_4);
    qint32 magic = 0;
    qint16 version = 0;
    quint32 bytes = 0;
    in >> magic >> version >> bytes;
    // Only a length the file can hold is believed: a null or odd length is no suffix.
    if (in.status() != QDataStream::Ok || bytes == 0xFFFFFFFFu || bytes % 2 != 0
        || qint64(bytes) > file.bytesAvailable())
        return QString();
    QByteArray raw(int(bytes), Qt::Uninitialized);
    if (in.readRawData(raw.data(), int(bytes)) != int(bytes))
        return QString();
    QString stored(int(bytes / 2), Qt::Uninitialized);
    for (int i = 0; i < stored.size(); ++i)
        stored[i] = QChar(ushort((uchar(raw.at(2 * i)) << 8) | uchar(raw.at(2 * i + 1))));
    if (!isPlainSuffix(stored))
        return QString();
    return base + stored;
}
