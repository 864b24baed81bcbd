// The board-file manager: its state, a new board, the office page import and the
// helpers the board and note files share.
#include "board/BoardFile.h"

#include "board/BoardUnpacker.h"
#include "board/PageMgr.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {
const int ThumbnailSize = 100;

// Stretches the page to a square and does not keep its proportions, so a 1920 by 1080 page comes
// out squeezed sideways.
QImage thumbnailOf(const QImage &page)
{
    return page.scaled(ThumbnailSize, ThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
}

// An empty suffix is refused too. Slashes, dots and spaces fail the test, so a suffix read from a
// note file, such as "../x", cannot lead the path built from it into another folder.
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

// Reads the layout QDataStream gives a QString: a 32-bit length in bytes, then UTF-16 units with
// the high byte first. On failure text is left empty, as it is resized only once all bytes are in.
bool readBoardString(QDataStream &in, QString &text)
{
    text = QString();
    quint32 bytes = 0;
    in >> bytes;
    if (in.status() != QDataStream::Ok)
        return false;
    if (bytes == 0xFFFFFFFFu)
        return true;   // a null string
    const qint64 left = in.device() ? in.device()->bytesAvailable() : 0;
    // A unit takes two bytes, so an odd length is as wrong as one that runs past the end of the
    // device.
    if (bytes % 2 != 0 || qint64(bytes) > left) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    QByteArray raw(int(bytes), Qt::Uninitialized);
    if (in.readRawData(raw.data(), int(bytes)) != int(bytes)) {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    text.resize(int(bytes / 2));
    // The bytes 0x00 0x41 give 'A'. The uchar casts keep a byte of 0x80 or more from being
    // sign-extended and spoiling the other half of the unit.
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(ushort((uchar(raw.at(2 * i)) << 8) | uchar(raw.at(2 * i + 1))));
    return true;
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
    // Both sides are too long, so the proportions decide. On a 1920 by 1080 screen (1.78) a 4000
    // by 2000 page (2.0) is limited by its width and becomes 1900 by 950; a 2480 by 3508 page
    // (0.71) is limited by its height and becomes about 749.4 by 1060.
    if (wide && high) {
        if (W / H <= w / h)
            return QSizeF(W - 20, h * (W - 20) / w);
        return QSizeF(w * (H - 20) / h, H - 20);
    }
    if (high)
        return QSizeF(w * (H - 20) / h, H - 20);
    return QSizeF(W - 20, h * (W - 20) / w);
}

int boardFileMagic(const QString &path)
{
    const QString suffix = path.section(QLatin1Char('.'), -1, -1);
    if (suffix == QLatin1String("wb") || suffix == QLatin1String("wbb"))
        return BoardFile::BoardMagic;
    if (suffix == QLatin1String("wbm"))
        return BoardFile::NoteMagic;
    return 0;
}

QStringList boardFileNameFilters()
{
    return {QStringLiteral("*.TPG"), QStringLiteral("*.tpg"), QStringLiteral("*.PNG"),
            QStringLiteral("*.png"), QStringLiteral("*.INI"), QStringLiteral("*.ini"),
            QStringLiteral("*.JPG"), QStringLiteral("*.jpg"), QStringLiteral("*.GIF"),
            QStringLiteral("*.gif"), QStringLiteral("*.BMP"), QStringLiteral("*.bmp"),
            QStringLiteral("*.TIF"), QStringLiteral("*.tif")};
}

QStringList boardFileEntries(const QString &folder, bool note)
{
    // Page files and thumbnails begin with '.', which is hidden here.
    const QStringList names = QDir(folder).entryList(
        boardFileNameFilters(), QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    if (!note)
        return names;
    QStringList kept;
    for (const QString &name : names) {
        // Only pictures are left out: "background2.png" and ".2.png" go, while the page file
        // ".2.tpg" stays although it begins with a dot too.
        const bool picture = name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
        if (picture && (name.startsWith(QLatin1String("background")) || name.startsWith(QLatin1Char('.'))))
            continue;
        kept << name;
    }
    return kept;
}

QString besideFile(const QString &path, const QString &suffix)
{
    const QString own = path.section(QLatin1Char('.'), -1, -1);
    return path.left(path.size() - own.size()) + suffix;
}

// The version goes in as hexadecimal, 1024 being 400, so "a/lesson.wbb" gives "a/lesson_400.wbb".
QString upgradedFileName(const QString &path)
{
    const QString suffix = path.section(QLatin1Char('.'), -1, -1);
    const QString base = path.left(path.size() - suffix.size() - 1);
    return QStringLiteral("%1_%2.%3").arg(base, QString::number(BoardFile::FileVersion, 16), suffix);
}

// The formats are tried in this order and the first full match wins; one failing page ends the try
// of a format. With n at 0 nothing is probed and 640 is answered.
int pickOlderRecordFormat(int n, const std::function<bool(int page, int format)> &probe)
{
    for (const int format : {640, 512, 646}) {
        bool all = true;
        for (int page = 0; page < n && all; ++page)
            all = probe(page, format);
        if (all)
            return format;
    }
    return 0;
}

// The page manager is not owned and has to outlive this object, whose destructor still calls it.
BoardFile::BoardFile(PageMgr *pages, const QString &workDir)
    : m_workDir(workDir)
    , m_pages(pages)
{
    // A note page of a presentation is written with a picture for the converter; the
    // page writer asks here which document the board annotates.
    if (m_pages)
        m_pages->setOfficeSuffixSource([this] { return m_officeSuffix; });
}

BoardFile::~BoardFile()
{
    // The thread must be over before its object is destroyed with the members, and the page
    // manager must drop its callback, which holds a bare pointer to the unpacker.
    if (m_unpacker) {
        m_unpacker->wait();
        if (m_pages)
            m_pages->setFilesPending(nullptr);
    }
    // The callback set in the constructor captures this object, so it may not stay behind.
    if (m_pages)
        m_pages->setOfficeSuffixSource(nullptr);
}

void BoardFile::reset()
{
    // Comes first because the unpacker still writes into "tmp/". If that unpack failed,
    // waitForUnpack calls reset itself; the unpacker is already let go by then, so the inner call
    // does not wait again.
    waitForUnpack();
    // A picture of the old board still on its way would land in the new one.
    m_pages->waitForPictures();
    prepareTmpFolder(m_workDir);
    m_pages->reset();
    m_officePageCount = 0;
    m_officeSuffix.clear();
    m_currentFile.clear();
    m_upgradedName.clear();
}

// Counts up from first until a picture is missing, so a gap in the numbers ends the import. The
// answer covers this call only: first 3 with pictures 3 and 4 gives 2. Other suffixes give 0.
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
            // A bitmap that cannot be decoded leaves a blank white page, so the pages after it
            // keep their numbers.
            if (!source.isNull()) {
                const QImage scaled = source.scaled(int(size.width()), int(size.height()),
                                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                QPainter painter(&page);
                // Centres the page: one of 749.4 by 1060 on a 1920 by 1080 screen is drawn at 585,
                // 10.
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
        // Here the converter's picture is itself the background and stays in place, unlike the
        // bitmaps above.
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

// For "a/lesson.wbm" with "docx" stored in it the answer is "a/lesson.docx"; whether that document
// exists is not looked up.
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
    in >> magic >> version;
    QString stored;
    if (in.status() != QDataStream::Ok || !readBoardString(in, stored) || !isPlainSuffix(stored))
        return QString();
    return base + stored;
}
