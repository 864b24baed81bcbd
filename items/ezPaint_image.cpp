/*
 * Keeps a raster picture together with its own file in the page folder and paints it with an
 * adjustable opacity. A new picture is placed at its natural size, stored in the folder and then
 * entered in the history. Records hold the bare file name rather than the pixels. Reading one
 * therefore rebuilds the path, lets the base class restore the box, and then loads the file at
 * that box's size.
 */
#include "items/ezPaint_image.h"

#include "board/ItemClassTable.h"
#include "board/PageEntry.h"
#include "board/RecordStream.h"
#include "items/ItemPainting.h"
#include "items/PageFolderFiles.h"
#include "main/ProgramGlobals.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

KOVA_JOIN_ITEM_TABLE(ezPaint_image)
{
    ItemClass c = itemClassOf<ezPaint_image>();
    c.createInserted = [](const ItemInsert &insert) -> std::unique_ptr<ezPaint> {
        // A picture in memory takes precedence over the source path.
        if (!insert.picture.isNull())
            return std::make_unique<ezPaint_image>(insert.picture, insert.x, insert.y);
        return std::make_unique<ezPaint_image>(insert.source, insert.x, insert.y);
    };
    c.pictureAlpha = [](const ezPaint &item) {
        return static_cast<const ezPaint_image &>(item).opacity;
    };
    c.setPictureAlpha = [](ezPaint &item, int alpha) {
        static_cast<ezPaint_image &>(item).opacity = qBound(0, alpha, 255);
    };
    c.savePicture = [](const ezPaint &item, const QString &path) {
        return static_cast<const ezPaint_image &>(item).saveImage(path);
    };
    ItemClassTable::join(ezPaint_image::TypeCode, c);
}

ezPaint_image::ezPaint_image()
    : ezPaint(0, 0)
{
    m_typeCode = TypeCode;
}

// The picture is read before fileName changes to the copy's name, and placeAt() needs its size. A
// picture that could not be read gives an empty box.
ezPaint_image::ezPaint_image(const QString &path, int x, int y)
    : ezPaint(x, y)
    , image(readBoundedPicture(path))
    , fileName(path)
{
    m_typeCode = TypeCode;
    placeAt(x, y);
    copyIntoPageFolder(true);
    recordInsertion();
}

ezPaint_image::ezPaint_image(const QImage &picture, int x, int y)
    : ezPaint(x, y)
    , image(picture)
    , fileName(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))
               + QStringLiteral("CamImg.png"))
{
    m_typeCode = TypeCode;
    placeAt(x, y);
    // There is no source file to copy, so the picture is encoded from memory.
    copyIntoPageFolder(false);
    recordInsertion();
}

// The copy names the same file in the page folder, and no second file is written. The translucent
// cache is not taken over; it is built again when needed.
ezPaint_image::ezPaint_image(const ezPaint_image &other)
    : ezPaint(other)
    , image(other.image)
    , fileName(other.fileName)
    , opacity(other.opacity)
    , m_picturePos(other.m_picturePos)
    , m_halfWidth(other.m_halfWidth)
    , m_halfHeight(other.m_halfHeight)
{
    m_typeCode = TypeCode;
    m_startPoint = m_picturePos;
    updateFrame();
}

ezPaint_image::~ezPaint_image() = default;

void ezPaint_image::recordInsertion()
{
    // A record with no steps of its own makes the insertion an entry in the history.
    m_history.beginRecord(ezOpRecord::Drawn);
    m_history.commitRecord();
}

void ezPaint_image::placeAt(int x, int y)
{
    m_picturePos = QPoint(x, y);
    m_topLeft = m_picturePos;
    m_bottomRight = QPoint(x + image.width(), y + image.height());
    recentreWithHalves();
}

void ezPaint_image::recentreWithHalves()
{
    recentre();
    updateFrame();
    m_halfWidth = float(m_rotationCentre.x() - m_topLeft.x());
    m_halfHeight = float(m_rotationCentre.y() - m_topLeft.y());
}

void ezPaint_image::rescale()
{
    // Reading the file again, rather than scaling the shown image, keeps repeated resizes from
    // adding up their losses.
    image = readBoundedPicture(fileName, QSize(m_bottomRight.x() - m_topLeft.x(),
                                                m_bottomRight.y() - m_topLeft.y()));
}

void ezPaint_image::copyIntoPageFolder(bool fromFile)
{
    if (fileName.isEmpty())
        return;
    const QString folder = pageFolderPath();
    QDir().mkpath(folder);
    const QString source = fileName;
    // The name changes before anything is written, so it is the new one even when the picture is
    // null and nothing is copied.
    fileName = freePageFolderName(folder, nameAfterLastSlash(source));
    if (image.isNull())
        return;
    // A file already in the format its name asks for is copied as it is: the same
    // picture, without a second lossy encoding and much sooner for a large photo.
    const QByteArray wanted = QFileInfo(fileName).suffix().toLower().toLatin1();
    // The format is taken from the file's content, not its name. JPEG data with png wanted does
    // not match, so it is encoded again as PNG. The extra tests below accept the short spellings
    // jpg and tif.
    const QByteArray format = fromFile ? QImageReader::imageFormat(source) : QByteArray();
    const bool sameFormat = !format.isEmpty()
                            && (format == wanted || (format == "jpeg" && wanted == "jpg")
                                || (format == "tiff" && wanted == "tif"));
    if (sameFormat && QFile::copy(source, fileName))
        return;
    if (image.save(fileName))
        return;
    // QFile::copy does not overwrite, so whatever a failed save left behind must go before the
    // plain copy is tried.
    QFile::remove(fileName);
    if (fromFile && QFile::copy(source, fileName))
        return;
    reportPageFolderCopyFailure(fileName);
}

bool ezPaint_image::saveImage(const QString &path) const
{
    return image.save(path);
}

QImage ezPaint_image::translucentImage() const
{
    // The last result is reused while opacity and size match. The initial cached opacity of -1
    // matches no value in 0..255, so the first call builds the picture.
    if (m_translucentOpacity == opacity && m_translucent.size() == image.size())
        return m_translucent;
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image);
    // DestinationIn multiplies the alpha already there by the fill's alpha. At opacity 128 an
    // opaque pixel ends at 128, and one with alpha 100 at about 50.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(out.rect(), QColor(0, 0, 0, qBound(0, opacity, 255)));
    p.end();
    m_translucent = out;
    m_translucentOpacity = opacity;
    return out;
}

void ezPaint_image::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, *this, dx, dy);
    // Full opacity skips the translucent copy, and opacity 0 draws no picture, though the link
    // mark is still drawn.
    if (opacity >= 255)
        painter->drawImage(m_picturePos, image);
    else if (opacity > 0)
        painter->drawImage(m_picturePos, translucentImage());
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()));
    painter->restore();
}

void ezPaint_image::writeTo(QDataStream &out) const
{
    // Always the current form: an item read from an older page is saved as a current one.
    out << nameAfterLastSlash(fileName) << m_picturePos << m_halfWidth << m_halfHeight
        << qint32(opacity);
    ezPaint::writeTo(out);
}

void ezPaint_image::readFrom(QDataStream &in)
{
    QString name;
    in >> name >> m_picturePos >> m_halfWidth >> m_halfHeight;
    // Records with 512 in the low twelve format bits have no opacity field, so reading one would
    // take bytes of the base part. For example, 0x1200 & 0xfff is 0x200, which is 512.
    if ((m_recordFormat & 0xfff) != 512) {
        qint32 stored = 255;
        in >> stored;
        opacity = stored;
    }
    // After a short read the values may be incomplete, so they are not checked or used.
    if (in.status() != QDataStream::Ok)
        return;
    // Only a name inside the page folder is followed; an opacity outside 0..255 was
    // never written by a board.
    if (!PageEntry::isPlainFileName(name) || opacity < 0 || opacity > 255
        || !isStoredPoint(m_picturePos)
        || !checkStoredValues(in, {double(m_halfWidth), double(m_halfHeight)})) {
        markCorrupt(in);
        return;
    }
    // The three-argument arg() fills the places in one pass, so a percent sign and digit within
    // the name are not taken as a placeholder.
    fileName = QStringLiteral("%1%2%3").arg(WorkDirPath, QStringLiteral("tmp/"), name);
    ezPaint::readFrom(in);
    // The picture is loaded last because rescale() needs the box the base class has just read. A
    // probing read stops before touching the picture file.
    if (in.status() != QDataStream::Ok || m_probing)
        return;
    rescale();
}
