/*
 * Keeps the geometry, erase state and page link that board items share, and maps points between
 * the board and the unrotated item. Box and angle are the source: recentre derives the rotation
 * centre from the box, and updateFrame derives from both the frame points and handle squares that
 * handleAt tests. After a change of box the order is therefore recentre, then updateFrame, as in
 * restoreGeometry. Several virtual methods do nothing or answer false here and are there to be
 * overridden. The free functions at the end do the arithmetic for angles, midpoints, handles and
 * page numbers.
 */
#include "board/ezPaint.h"

#include "board/BoardView.h"

#include <QObject>
#include <QPolygon>
#include <QTransform>

#include <cmath>
#include <cstring>

ezPaint::ezPaint(int x, int y)
    : ezPaint(PenStyle(), x, y)
{
}

// The box starts as the single point (x, y). Rotation centre, frame and handles stay at their
// defaults until recentre and updateFrame run.
ezPaint::ezPaint(const PenStyle &pen, int x, int y)
    : m_colour(pen.colour)
    , m_font(pen.font)
    , m_penStyle(pen.penStyle)
    , m_fillStyle(pen.fillStyle)
    , m_penWidth(pen.penWidth)
    , m_alpha(pen.alpha)
    , m_startPoint(x, y)
    , m_topLeft(x, y)
    , m_bottomRight(x, y)
{
}

// Members missing from this list take their defaults from the header, so a new member that copies
// should carry must be added here. The id is copied, so a copy shares it until setItemId;
// m_typeCode is not.
ezPaint::ezPaint(const ezPaint &other)
    : m_linkKind(other.m_linkKind)
    , m_linkedPageId(other.m_linkedPageId)
    , m_linkedPageIndex(other.m_linkedPageIndex)
    , m_linkText(other.m_linkText)
    , m_recordFormat(other.m_recordFormat)
    , m_probing(other.m_probing)
    , m_itemId(other.m_itemId)
    , m_colour(other.m_colour)
    , m_font(other.m_font)
    , m_penStyle(other.m_penStyle)
    , m_fillStyle(other.m_fillStyle)
    , m_penWidth(other.m_penWidth)
    , m_alpha(other.m_alpha)
    , m_startPoint(other.m_startPoint)
    , m_topLeft(other.m_topLeft)
    , m_bottomRight(other.m_bottomRight)
    , m_angle(other.m_angle)
    , m_boardWidth(other.m_boardWidth)
    , m_boardHeight(other.m_boardHeight)
    , m_mask(other.m_mask)
    , m_maskWidth(other.m_maskWidth)
    , m_maskHeight(other.m_maskHeight)
    , m_erasedRects(other.m_erasedRects)
    , m_resizePivot(other.m_resizePivot)
    , m_rotationPointer(other.m_rotationPointer)
    , m_rotationCentre(other.m_rotationCentre)
    , m_anchorOffsets(other.m_anchorOffsets)
{
    // Arrays cannot be copied in the initializer list.
    std::copy(std::begin(other.m_handleRects), std::end(other.m_handleRects), m_handleRects);
    std::copy(std::begin(other.m_framePoints), std::end(other.m_framePoints), m_framePoints);
}

ezPaint::~ezPaint() = default;

void ezPaint::setColor(const QColor &colour)
{
    m_colour = colour;
}

void ezPaint::setFont(const QFont &font)
{
    m_font = font;
}

void ezPaint::paintReplay(QPainter *, QPixmap *, const QPoint &)
{
}

bool ezPaint::creationInput(QEvent *)
{
    return false;
}

// Record 1 is the first after the root. An item with the root alone, or one whose first record is
// of another kind, such as Placed, has no drawing to replay.
bool ezPaint::canReplay() const
{
    const ezOpRecord *first = m_history.record(1);
    return first && first->kind == ezOpRecord::Drawn;
}

void ezPaint::endPainting()
{
}

bool ezPaint::spareEvent(QEvent *)
{
    return false;
}

void ezPaint::scaleFromAnchor(float, int, int)
{
}

void ezPaint::moveTo(int, int)
{
}

void ezPaint::setCentre(int, int)
{
}

// Going from (10, 10) to (15, 8) shifts the box by (5, -2). Rotation centre, frame and handles are
// left behind, so the caller must bring them up to date.
QPoint ezPaint::moveStartTo(const QPoint &p)
{
    const QPoint d = p - m_startPoint;
    m_startPoint = p;
    m_topLeft += d;
    m_bottomRight += d;
    return d;
}

// The start point does not follow; the returned distance lets the caller shift it.
QPoint ezPaint::moveCentreTo(const QPoint &p)
{
    const QPoint d = p - m_rotationCentre;
    m_rotationCentre = p;
    m_topLeft += d;
    m_bottomRight += d;
    return d;
}

// Each offset is anchor minus corner: for the box (10, 10) to (30, 20) and anchor (0, 0) they are
// (-10, -10) and (-30, -20). A corner is found again as anchor minus offset.
void ezPaint::setAnchor(int x, int y)
{
    m_anchorOffsets.resize(2);
    m_anchorOffsets[0] = QPointF(x - m_topLeft.x(), y - m_topLeft.y());
    m_anchorOffsets[1] = QPointF(x - m_bottomRight.x(), y - m_bottomRight.y());
}

void ezPaint::buildControlPoints()
{
    m_controlPoints = {m_topLeft, m_bottomRight, m_startPoint};
}

void ezPaint::restoreGeometry(const QVector<ezOpStep> &steps)
{
    if (steps.isEmpty())
        return;
    const int n = steps.size();
    // The first step's y tells how many steps at the end are points. With 10 steps and k = 3,
    // steps 7, 8 and 9 are top-left, bottom-right and start point.
    const int k = steps.first().y;
    const int first = n - k;
    // At least 3 points keeps first + 2 inside the list, and first must be 1 or more because step
    // 0 holds the count.
    if (k < 3 || first < 1)
        return;
    m_topLeft = QPoint(steps[first].x, steps[first].y);
    m_bottomRight = QPoint(steps[first + 1].x, steps[first + 1].y);
    m_startPoint = QPoint(steps[first + 2].x, steps[first + 2].y);
    // updateFrame turns the frame about the rotation centre, so the centre has to be right first.
    recentre();
    updateFrame();
}

void ezPaint::advanceReplayCursor(int)
{
}

PenStyle ezPaint::penStyle() const
{
    PenStyle pen;
    pen.colour = m_colour;
    pen.font = m_font;
    pen.penStyle = m_penStyle;
    pen.fillStyle = m_fillStyle;
    pen.penWidth = m_penWidth;
    pen.alpha = m_alpha;
    return pen;
}

void ezPaint::updateFrame()
{
    const int left = m_topLeft.x();
    const int top = m_topLeft.y();
    const int right = m_bottomRight.x();
    const int bottom = m_bottomRight.y();
    const int middle = (left + right) / 2;
    m_framePoints[FrameTopLeft] = QPoint(left, top);
    m_framePoints[FrameTopRight] = QPoint(right, top);
    m_framePoints[FrameBottomLeft] = QPoint(left, bottom);
    m_framePoints[FrameBottomRight] = QPoint(right, bottom);
    // The rotate handle floats 60 above the top edge before rotation.
    m_framePoints[FrameRotateHandle] = QPoint(middle, top - 60);
    m_framePoints[FrameTopMiddle] = QPoint(middle, top);
    if (m_angle != 0) {
        for (QPoint &p : m_framePoints)
            p = mapFromItem(p.x(), p.y());
    }
    // Handles run clockwise but frame points do not: handle 2 is bottom-right, frame point 2
    // bottom-left. Built after the rotation, the squares stay upright at any angle.
    m_handleRects[0] = handleRectAround(m_framePoints[FrameTopLeft]);
    m_handleRects[1] = handleRectAround(m_framePoints[FrameTopRight]);
    m_handleRects[2] = handleRectAround(m_framePoints[FrameBottomRight]);
    m_handleRects[3] = handleRectAround(m_framePoints[FrameBottomLeft]);
    m_handleRects[4] = handleRectAround(m_framePoints[FrameRotateHandle]);
}

int ezPaint::handleAt(int x, int y) const
{
    const QPoint p(x, y);
    // Handles come before the frame, so a handle wins over the inside it overlaps, and on a tiny
    // item the lowest number wins.
    for (int i = 0; i < 5; ++i) {
        if (m_handleRects[i].contains(p))
            return i;
    }
    // The corners go round the box; in enum order the outline would cross itself.
    const QPolygon frame({m_framePoints[FrameTopLeft], m_framePoints[FrameTopRight],
                          m_framePoints[FrameBottomRight], m_framePoints[FrameBottomLeft]});
    return frame.containsPoint(p, Qt::OddEvenFill) ? InsideFrame : -1;
}

// Only the midpoint counts, so an item may stick out of the rectangle and still be in it.
bool ezPaint::centreInRect(const QRect &rect) const
{
    return rect.contains((m_topLeft.x() + m_bottomRight.x()) / 2,
                         (m_topLeft.y() + m_bottomRight.y()) / 2);
}

namespace {
QPoint rotateAbout(const QPoint &p, const QPoint &centre, double degrees)
{
    QTransform t;
    // QTransform applies the last call first: the point is moved to the origin, turned and moved
    // back. By 90 degrees about (0, 0), (10, 0) becomes (0, 10), clockwise on a screen with y
    // down.
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    const QPointF mapped = t.map(QPointF(p));
    return QPoint(qRound(mapped.x()), qRound(mapped.y()));
}
}

// Turns about m_resizePivot while mapFromItem turns about m_rotationCentre, so they undo each
// other, apart from rounding, only while those two points are the same.
QPoint ezPaint::mapToItem(int x, int y) const
{
    if (m_angle == 0)
        return QPoint(x, y);
    return rotateAbout(QPoint(x, y), m_resizePivot, -m_angle);
}

QPoint ezPaint::mapFromItem(int x, int y) const
{
    if (m_angle == 0)
        return QPoint(x, y);
    return rotateAbout(QPoint(x, y), m_rotationCentre, m_angle);
}

void ezPaint::setHyperlink(QWidget *parent, int pageCount)
{
    const BoardView &view = boardView();
    m_linkText = view.getLinkTarget(parent, pageCount, m_linkText);
    if (view.linkKind() != 2 || m_linkText.isEmpty())
        return;
    const int index = pageLinkIndex(m_linkText);
    const int pageId = view.pageIdAt(index);
    if (index < 0 || pageId < 0) {
        // A page the board does not have: keep no link rather than a dangling one.
        m_linkText.clear();
        m_linkedPageIndex = -1;
        m_linkedPageId = -1;
        return;
    }
    m_linkedPageIndex = index;
    m_linkedPageId = pageId;
    // The text now holds the page's id instead of the chosen label: "Page 3" gives index 2, and if
    // that page has id 17 the text becomes "17".
    m_linkText = QStringLiteral("%1").arg(pageId);
}

void ezPaint::clearErasure()
{
    m_mask.clear();
    m_maskWidth = 0;
    m_maskHeight = 0;
    m_erasedRects.clear();
}

// Sizes are not checked here; hasMask decides whether they fit the bytes.
void ezPaint::setEraseMask(const QByteArray &mask, int width, int height)
{
    m_mask = mask;
    m_maskWidth = width;
    m_maskHeight = height;
}

void ezPaint::addErasedRect(const QRect &rect)
{
    m_erasedRects.append(rect);
}

bool ezPaint::hasMask() const
{
    // Multiplied in 64 bits because two large int sizes, such as 70000 x 70000, would overflow.
    return m_maskWidth > 0 && m_maskHeight > 0
           && m_mask.size() == qint64(m_maskWidth) * m_maskHeight;
}

void ezPaint::recentre()
{
    m_rotationCentre = roundedMidpoint(m_topLeft, m_bottomRight);
}

// Law of cosines on the triangle of centre, top midpoint and pointer. With centre (0, 0), midpoint
// (0, -10) and pointer (10, 0) the cosine is 0, which gives 90.
double rotationAngle(const QPoint &centre, const QPoint &topMiddle, const QPoint &pointer)
{
    const double a = std::hypot(pointer.x() - centre.x(), pointer.y() - centre.y());
    const double b = std::hypot(topMiddle.x() - centre.x(), topMiddle.y() - centre.y());
    const double c = std::hypot(pointer.x() - topMiddle.x(), pointer.y() - topMiddle.y());
    if (a == 0 || b == 0)
        return 0;
    // Rounding may push the cosine a hair past +-1, where arccos has no value.
    const double cosine = qBound(-1.0, (a * a + b * b - c * c) / (2 * a * b), 1.0);
    const double degrees = std::acos(cosine) * 180 / 3.1415926;
    // Arccos only reaches 180, so a pointer left of the centre takes the rest of the circle: (-10,
    // 0) gives 270, not 90.
    return pointer.x() < centre.x() ? 360 - degrees : degrees;
}

QRect handleRectAround(const QPoint &p)
{
    // QRect includes both corners, so p.x = 100 covers 87 to 111, which is 25 pixels.
    return QRect(QPoint(p.x() - 13, p.y() - 13), QPoint(p.x() + 11, p.y() + 11));
}

// Dividing by 2.0 keeps the half for rounding: 3 and 4 give 4, where integer division would give
// 3.
QPoint roundedMidpoint(const QPoint &a, const QPoint &b)
{
    return QPoint(qRound((a.x() + b.x()) / 2.0), qRound((a.y() + b.y()) / 2.0));
}

// 90.0 has the bits 0x4056800000000000, so the words are 0, 0, -32768 and 16470. Each fits a
// step's 16-bit coordinate.
void splitAngle(double angle, qint16 words[4])
{
    quint64 bits = 0;
    std::memcpy(&bits, &angle, sizeof bits);
    for (int i = 0; i < 4; ++i)
        words[i] = qint16(quint16(bits >> (16 * i)));
}

double joinAngle(const qint16 words[4])
{
    quint64 bits = 0;
    // The quint16 cast keeps a negative word from filling the higher words with ones.
    for (int i = 0; i < 4; ++i)
        bits |= quint64(quint16(words[i])) << (16 * i);
    double angle = 0;
    std::memcpy(&angle, &bits, sizeof angle);
    return angle;
}

// A bare number works too, "3" giving 2, while "0" or other text gives -1. The prefix is
// translated, so the text must be in the language now in use.
int pageLinkIndex(const QString &text)
{
    QString number = text;
    number.remove(QObject::tr("Page "));
    bool ok = false;
    const int n = number.trimmed().toInt(&ok, 10);
    return ok && n >= 1 ? n - 1 : -1;
}
