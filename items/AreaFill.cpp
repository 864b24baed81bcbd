/*
 * Flood-fills the region round a pressed point and keeps it as a bit mask over its bounding box.
 * The constructor runs the fill at once and stores mask and corners; the coloured image is derived
 * from them later, on mouse release or at the first paint that finds none. Only the mask is
 * streamed, not the image, and mask length and box must agree for the item to show anything.
 */
#include "items/AreaFill.h"

#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ToolContext.h"
#include "items/ItemPainting.h"
#include "main/ProgramGlobals.h"

#include <QDataStream>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace {
// Queue entries are pixel indices of 32 bits.
const int MaxFillSide = 65535;

// The lowest bit is the leftmost pixel: x = 10 is bit 2 of the row's byte 1.
bool bitAt(const uchar *bits, int rowBytes, int x, int y)
{
    return bits[qptrdiff(y) * rowBytes + (x >> 3)] & (1 << (x & 7));
}
}

int fillMaskRowBytes(int width)
{
    return (width + 7) / 8;
}

qint64 fillMaskLength(const QRect &frame)
{
    // Widened before subtracting, so extreme corners from a stream cannot overflow an int; even
    // the largest box's product fits 64 bits.
    const qint64 width = qint64(frame.right()) - frame.left() + 1;
    const qint64 height = qint64(frame.bottom()) - frame.top() + 1;
    if (width <= 0 || height <= 0)
        return -1;
    return height * ((width + 7) / 8);
}

FloodFillRegion floodFillRegion(const QImage &picture, int width, int height, const QPoint &seed)
{
    FloodFillRegion region;
    region.frame = QRect(seed, seed);
    // The cap keeps y * w + x within 32 bits: 65535 * 65535 is just below 2^32. A null picture has
    // width 0, so every seed falls outside it.
    const int w = std::min({width, picture.width(), MaxFillSide});
    const int h = std::min({height, picture.height(), MaxFillSide});
    if (seed.x() < 0 || seed.y() < 0 || seed.x() >= w || seed.y() >= h)
        return region;

    // Exact 32-bit values, as QImage::pixel gives them for these formats.
    const QImage image = picture.format() == QImage::Format_ARGB32
                                 || picture.format() == QImage::Format_ARGB32_Premultiplied
                             ? picture
                             : picture.convertToFormat(QImage::Format_ARGB32);
    auto pixel = [&image](int x, int y) {
        return reinterpret_cast<const quint32 *>(image.constScanLine(y))[x];
    };
    const quint32 target = pixel(seed.x(), seed.y());

    const int rowBytes = fillMaskRowBytes(w);
    std::vector<uchar> visited(size_t(rowBytes) * size_t(h), 0);
    // A pixel is taken at most once, so one slot per pixel is enough and tail cannot run past the
    // end.
    std::vector<quint32> queue(size_t(w) * size_t(h));
    size_t head = 0;
    size_t tail = 0;
    int left = seed.x(), right = seed.x(), top = seed.y(), bottom = seed.y();
    // Marks the pixel as it is queued, not when it is read back; otherwise two neighbours could
    // both queue it.
    auto take = [&](int x, int y) {
        visited[size_t(y) * size_t(rowBytes) + size_t(x >> 3)] |= uchar(1 << (x & 7));
        queue[tail++] = quint32(y) * quint32(w) + quint32(x);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    auto test = [&](int x, int y) {
        if (!bitAt(visited.data(), rowBytes, x, y) && pixel(x, y) == target)
            take(x, y);
    };
    take(seed.x(), seed.y());
    while (head < tail) {
        // Undoes the packing in take: with w = 100, pixel (5, 2) is stored as 205, and 205 % 100 =
        // 5, 205 / 100 = 2.
        const int x = int(queue[head] % quint32(w));
        const int y = int(queue[head] / quint32(w));
        ++head;
        if (x > 0)
            test(x - 1, y);
        if (y > 0)
            test(x, y - 1);
        if (x + 1 < w)
            test(x + 1, y);
        if (y + 1 < h)
            test(x, y + 1);
    }

    region.frame = QRect(QPoint(left, top), QPoint(right, bottom));
    const int frameWidth = right - left + 1;
    const int frameRowBytes = fillMaskRowBytes(frameWidth);
    // Repacks the visited bits, whose rows start at x = 0, into rows starting at the box's left
    // edge; the zero fill leaves unreached pixels clear.
    region.mask = QByteArray(frameRowBytes * (bottom - top + 1), 0);
    uchar *out = reinterpret_cast<uchar *>(region.mask.data());
    for (int i = 0; i <= bottom - top; ++i) {
        uchar *row = out + qptrdiff(i) * frameRowBytes;
        for (int j = 0; j < frameWidth; ++j) {
            if (bitAt(visited.data(), rowBytes, left + j, top + i))
                row[j >> 3] |= uchar(1 << (j & 7));
        }
    }
    return region;
}

AreaFill::AreaFill(const PenStyle &style, int width, int height, const QPixmap *layer, int x, int y)
    : AreaFill(style, width, height, layer ? layer->toImage() : QImage(), x, y)
{
}

AreaFill::AreaFill(const PenStyle &style, int width, int height, const QImage &layer, int x, int y)
    : ezPaint(style, x, y)
    , m_seed(x, y)
{
    m_typeCode = TypeCode;
    m_boardWidth = width;
    m_boardHeight = height;
    if (x >= 0 && x < width && y >= 0 && y < height)
        fill(layer);
}

AreaFill::AreaFill()
    : ezPaint(0, 0)
{
    m_typeCode = TypeCode;
}

AreaFill::AreaFill(const AreaFill &other)
    : ezPaint(other)
    , m_fillMask(other.m_fillMask)
    , m_seed(other.m_seed)
{
    m_typeCode = TypeCode;
    if (other.m_picture)
        m_picture = std::make_unique<QImage>(*other.m_picture);
}

AreaFill::~AreaFill() = default;

// An empty mask leaves the corners as they were; otherwise mask and corners are set together,
// since the bits are relative to the box.
void AreaFill::fill(const QImage &layer)
{
    FloodFillRegion region = floodFillRegion(layer, m_boardWidth, m_boardHeight, m_seed);
    if (region.mask.isEmpty())
        return;
    m_fillMask = region.mask;
    m_topLeft = region.frame.topLeft();
    m_bottomRight = region.frame.bottomRight();
    recentre();
}

void AreaFill::buildPicture()
{
    const QRect frame(m_topLeft, m_bottomRight);
    m_picture = std::make_unique<QImage>(frame.size(), QImage::Format_ARGB32_Premultiplied);
    // An empty or too large box gives a null image. m_picture is set all the same, so paint does
    // not try to build it again.
    if (m_picture->isNull())
        return;
    m_picture->fill(0);
    // A mask that does not fit the box (never written so) leaves the picture empty.
    if (m_fillMask.isEmpty() || fillMaskLength(frame) != m_fillMask.size())
        return;
    // The image format is premultiplied, so the colour must be too: full red at alpha 128 becomes
    // red 128.
    const quint32 colour = qPremultiply(m_colour.rgba());
    const int rowBytes = fillMaskRowBytes(frame.width());
    const uchar *bits = reinterpret_cast<const uchar *>(m_fillMask.constData());
    for (int y = 0; y < frame.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(m_picture->scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (bitAt(bits, rowBytes, x, y))
                row[x] = colour;
        }
    }
}

void AreaFill::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted)
        return;
    painter->save();
    setItemTransform(painter, *this, dx, dy);
    if (!m_picture)
        buildPicture();
    painter->drawImage(m_topLeft, *m_picture);
    if (!m_linkText.isEmpty())
        drawLinkMark(painter, QPoint(m_topLeft.x(), m_bottomRight.y()));
    painter->restore();
}

bool AreaFill::creationInput(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        buildPicture();
        m_rotationCentre = QPoint((m_topLeft.x() + m_bottomRight.x()) / 2,
                                  (m_topLeft.y() + m_bottomRight.y()) / 2);
        updateFrame();
        // Neither a rerun nor a fill that reached nothing enters the history.
        if (!m_rerunning && !m_fillMask.isEmpty()) {
            m_history.beginRecord(ezOpRecord::Drawn);
            m_history.commitRecord();
        }
        return true;
    case QEvent::None:
        if (!m_rerunning)
            return false;
        // All three move by the same offset, so the box keeps its size and still fits the mask.
        m_startPoint -= m_moveOffset;
        m_topLeft -= m_moveOffset;
        m_bottomRight -= m_moveOffset;
        return true;
    default:
        return false;
    }
}

void AreaFill::moveTo(int x, int y)
{
    moveStartTo(QPoint(x, y));
    recentre();
    updateFrame();
}

void AreaFill::setCentre(int x, int y)
{
    moveCentreTo(QPoint(x, y));
    recentre();
    updateFrame();
}

// readFrom takes the fields in this same order, so the two must change together: board size, mask
// length, mask bytes, base record.
void AreaFill::writeTo(QDataStream &out) const
{
    out << QSize(m_boardWidth, m_boardHeight);
    out << qint32(m_fillMask.size());
    out.writeRawData(m_fillMask.constData(), m_fillMask.size());
    ezPaint::writeTo(out);
}

void AreaFill::readFrom(QDataStream &in)
{
    m_fillMask.clear();
    m_picture.reset();
    QSize size;
    qint32 n = 0;
    in >> size >> n;
    // The length comes from the stream, so it passes through claimBytes before an array of that
    // size is allocated.
    if (!claimBytes(in, n, 1))
        return;
    QByteArray mask(n, Qt::Uninitialized);
    if (in.readRawData(mask.data(), n) != n) {
        in.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    m_boardWidth = size.width();
    m_boardHeight = size.height();
    ezPaint::readFrom(in);
    if (in.status() != QDataStream::Ok)
        return;
    // The mask is only believed when it covers the box the base record gave, bit for bit.
    if (n > 0 && fillMaskLength(QRect(m_topLeft, m_bottomRight)) != n) {
        markCorrupt(in);
        return;
    }
    // Stored last, so a record rejected above leaves the item without a mask. A length of 0 skips
    // the box test, since a fill may have reached nothing.
    m_fillMask = mask;
}

KOVA_JOIN_ITEM_TABLE(AreaFill)
{
    ItemClass c = itemClassOf<AreaFill>();
    c.createForTool = [](int, const ToolContext &context, const PenStyle &style,
                         bool) -> std::unique_ptr<ezPaint> {
        // The screen size is only an upper limit; floodFillRegion also stops at the layer's own
        // size.
        return std::make_unique<AreaFill>(style, ScreenWidth, ScreenHeight, context.layer,
                                          context.pressX, context.pressY);
    };
    ItemClassTable::join(AreaFill::TypeCode, c);
}
