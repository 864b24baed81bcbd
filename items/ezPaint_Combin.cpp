// The group: building, drawing, moving, turning and resizing.
#include "items/ezPaint_Combin.h"

#include "board/ItemClassTable.h"
#include "board/ezCanvas.h"
#include "board/ezPaint_Mulit.h"
#include "main/ProgramGlobals.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// The callbacks receive a plain ezPaint and test its class themselves, so an item that is not a
// group answers with an empty list or false instead of being miscast.
KOVA_JOIN_ITEM_TABLE(ezPaint_Combin)
{
    ItemClass c = itemClassOf<ezPaint_Combin>();
    c.groupFromItems = [](const QList<ezPaint *> &items) -> std::unique_ptr<ezPaint> {
        return std::make_unique<ezPaint_Combin>(items);
    };
    c.groupMembers = [](const ezPaint &group) {
        const auto *g = dynamic_cast<const ezPaint_Combin *>(&group);
        return g ? g->members() : QList<ezPaint *>();
    };
    c.groupMemberIds = [](const ezPaint &group) {
        const auto *g = dynamic_cast<const ezPaint_Combin *>(&group);
        return g ? g->memberIds() : QVector<qint16>();
    };
    c.groupResizable = [](const ezPaint &group) {
        const auto *g = dynamic_cast<const ezPaint_Combin *>(&group);
        return g && g->isResizable();
    };
    ItemClassTable::join(ezPaint_Combin::TypeCode, c);
}

namespace {
// Pen strokes, area fills, sprays and text boxes cannot be scaled about a point.
bool blocksResize(int type)
{
    return type >= 400 && type <= 405;
}

bool hasErasure(const ezPaint &item)
{
    return item.hasMask() || !item.erasedRects().isEmpty();
}
}

// The previous pointer must differ from the centre in both x and y, or a division by zero results;
// edgeResizeEvent checks this first. With centre (100,100), previous (150,140) and pointer
// (160,150) the ratios are 1.2 and 1.25, so the factor is 1.225. Distances carry no sign, so
// crossing the centre does not mirror the group.
float groupResizeFactor(const QPoint &pointer, const QPoint &previous, const QPoint &centre)
{
    const float fx = float(std::abs(pointer.x() - centre.x()))
                     / float(std::abs(previous.x() - centre.x()));
    const float fy = float(std::abs(pointer.y() - centre.y()))
                     / float(std::abs(previous.y() - centre.y()));
    return (fx + fy) * 0.5f;
}

// Offsets are centre minus corner, so those of the bottom right corner are normally negative. With
// centre (100,100), factor 1.5 and offsets (50,40) and (-50,-40), the box runs from (25,40) to
// (175,160), 150 by 120.
QRect groupResizedBox(const QPoint &centre, float factor, const QPointF &topLeftOffset,
                      const QPointF &bottomRightOffset, int screenWidth, int screenHeight)
{
    const double f = factor;
    const double left = std::trunc(centre.x() - f * topLeftOffset.x());
    const double top = std::trunc(centre.y() - f * topLeftOffset.y());
    const double right = std::trunc(centre.x() - f * bottomRightOffset.x());
    const double bottom = std::trunc(centre.y() - f * bottomRightOffset.y());
    const double width = right - left;
    const double height = bottom - top;
    // The finite test is needed because a comparison with not-a-number is false and would let such
    // a box through. The conversion to int waits until these limits have passed.
    if (!std::isfinite(width) || !std::isfinite(height) || width >= screenWidth
        || height >= screenHeight || width <= 10 || height <= 10)
        return QRect();
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

ezPaint_Combin::ezPaint_Combin()
    : ezPaint(0, 0)
{
    m_typeCode = TypeCode;
}

ezPaint_Combin::ezPaint_Combin(const ezPaint_Combin &other)
    : ezPaint(other)
    , m_memberIds(other.m_memberIds)
    , m_memberCentres(other.m_memberCentres)
    , m_memberAngles(other.m_memberAngles)
    , m_memberOffsets(other.m_memberOffsets)
    , m_resizable(other.m_resizable)
    , m_topLeftOffset(other.m_topLeftOffset)
    , m_bottomRightOffset(other.m_bottomRightOffset)
{
    m_typeCode = TypeCode;
    const int n = m_memberCentres.size();
    QVector<int> kept;
    for (int i = 0; i < int(other.m_members.size()); ++i) {
        std::unique_ptr<ezPaint> copy = cloneMember(other.m_members[size_t(i)].get());
        if (!copy)
            continue;
        // A copied member starts undeleted whatever state its source was in, since paint methods
        // may skip a deleted item.
        copy->setDeleted(false);
        m_members.push_back(std::move(copy));
        kept << i;
    }
    // A member left out takes its per-member values with it, so the lists stay in step.
    if (kept.size() != int(other.m_members.size()) && n == int(other.m_members.size())) {
        QVector<QPoint> centres;
        QVector<double> angles;
        QVector<QPointF> offsets;
        for (int i : kept) {
            centres << m_memberCentres[i];
            angles << m_memberAngles.value(i);
            offsets << m_memberOffsets.value(i);
        }
        m_memberCentres = centres;
        m_memberAngles = angles;
        m_memberOffsets = offsets;
    }
}

ezPaint_Combin::ezPaint_Combin(const QList<ezPaint *> &items)
    : ezPaint(0, 0)
{
    m_typeCode = TypeCode;
    m_resizable = true;
    for (const ezPaint *item : items) {
        if (!item)
            continue;
        // One id is noted per selected item, while an inner group contributes its members singly
        // and an item that cannot be cloned contributes none. The id list therefore need not be as
        // long as m_members and must not be indexed with it.
        m_memberIds << qint16(item->itemId());
        QList<ezPaint *> candidates;
        if (const auto *inner = dynamic_cast<const ezPaint_Combin *>(item))
            candidates = inner->members();
        else
            candidates << const_cast<ezPaint *>(item);
        for (const ezPaint *candidate : qAsConst(candidates))
            addMember(cloneMember(candidate));
    }
    // The rotation centre is known only after all members have been fitted, so anchors and centre
    // offsets have to be set in a second pass.
    fitToMembers();
    for (size_t i = 0; i < m_members.size(); ++i) {
        m_members[i]->setAnchor(m_rotationCentre.x(), m_rotationCentre.y());
        m_memberOffsets << QPointF(m_rotationCentre - m_memberCentres[int(i)]);
    }
    m_selected = true;
}

ezPaint_Combin::~ezPaint_Combin() = default;

// Adds the angle, the centre and the member together so that one index serves all three lists; the
// offset follows later in the constructor. A null member, as cloneMember gives for a refused type,
// is passed over without a trace.
void ezPaint_Combin::addMember(std::unique_ptr<ezPaint> member)
{
    if (!member)
        return;
    // One such member is enough to bar resizing for the whole group, and nothing added later lifts
    // the bar.
    if (blocksResize(member->typeCode()))
        m_resizable = false;
    member->setDeleted(false);
    const QPoint tl = member->topLeft();
    const QPoint br = member->bottomRight();
    m_memberAngles << member->angle();
    // Integer division drops the half: corners (10,10) and (21,30) give (15,20).
    m_memberCentres << QPoint((tl.x() + br.x()) / 2, (tl.y() + br.y()) / 2);
    m_members.push_back(std::move(member));
}

std::unique_ptr<ezPaint> ezPaint_Combin::createMember(int type)
{
    return ItemClassTable::create(type, ItemClassTable::GroupHolds);
}

std::unique_ptr<ezPaint> ezPaint_Combin::cloneMember(const ezPaint *item)
{
    return item ? ItemClassTable::clone(*item, ItemClassTable::GroupHolds) : nullptr;
}

QList<ezPaint *> ezPaint_Combin::members() const
{
    QList<ezPaint *> list;
    list.reserve(int(m_members.size()));
    for (const auto &m : m_members)
        list << m.get();
    return list;
}

// The corners must be set before recentre, and the offsets come last because they are measured
// from the new centre. A group without members keeps the box it had.
void ezPaint_Combin::fitToMembers()
{
    if (m_members.empty())
        return;
    const QRect box = unionOfFrames(members());
    m_topLeft = box.topLeft();
    m_bottomRight = box.bottomRight();
    recentre();
    updateFrame();
    refreshFrameOffsets();
}

void ezPaint_Combin::refreshFrameOffsets()
{
    m_topLeftOffset = QPointF(m_rotationCentre - m_topLeft);
    m_bottomRightOffset = QPointF(m_rotationCentre - m_bottomRight);
}

void ezPaint_Combin::paint(QPainter *painter, int dx, int dy)
{
    if (m_deleted || !painter)
        return;
    for (const auto &member : m_members)
        paintMember(member.get(), painter, dx, dy);
}

void ezPaint_Combin::paintMember(ezPaint *member, QPainter *painter, int dx, int dy)
{
    if (!member || !painter)
        return;
    // Saving around each member keeps its pen, brush and transform from reaching the next one.
    painter->save();
    if (hasErasure(*member))
        ezCanvas::drawItemShortOfEdges(member, painter, dx, dy);
    else
        member->paint(painter, dx, dy);
    painter->restore();
}

bool ezPaint_Combin::dragEvent(QMouseEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // The step is measured from m_lastPointer before the base handler gets the event. Members
        // and their stored centres take the same step, so the two stay together.
        const QPoint d = event->pos() - m_lastPointer;
        for (size_t i = 0; i < m_members.size(); ++i) {
            m_memberCentres[int(i)] += d;
            ezPaint *member = m_members[i].get();
            const QPoint start = member->startPoint() + d;
            member->moveTo(start.x(), start.y());
        }
    }
    return ezPaint::dragEvent(event);
}

// Changes angles but no positions, so the members must already be in place when it is called.
// Adding to the angle held since joining, instead of to the current one, makes repeated calls
// harmless.
void ezPaint_Combin::turnMembers()
{
    for (size_t i = 0; i < m_members.size(); ++i) {
        ezPaint *member = m_members[i].get();
        member->setAngleOnly(m_memberAngles.value(int(i)) + m_angle);
        member->updateFrame();
    }
}

bool ezPaint_Combin::rotateEvent(QMouseEvent *event)
{
    // The base handler runs first because the loop below works from the group's angle as it stands
    // after this event.
    const bool result = ezPaint::rotateEvent(event);
    if (event->type() != QEvent::MouseMove)
        return result;
    for (size_t i = 0; i < m_members.size(); ++i) {
        ezPaint *member = m_members[i].get();
        const QPoint c = m_memberCentres[int(i)];
        // The turned centre goes to the member but is not written back to m_memberCentres. Each
        // move thus starts from the same unturned centres, and rounding does not build up over a
        // long turn.
        const QPoint turned = mapFromItem(c.x(), c.y());
        member->setCentre(turned.x(), turned.y());
        member->setAngleOnly(m_memberAngles.value(int(i)) + m_angle);
        member->updateFrame();
        // The member's corners have moved, so its anchor is set anew from the group's centre for
        // any later scaling.
        member->setAnchor(m_rotationCentre.x(), m_rotationCentre.y());
    }
    return result;
}

bool ezPaint_Combin::edgeResizeEvent(QMouseEvent *event, int edge)
{
    if (event->type() == QEvent::MouseMove) {
        const QPoint p = mapToItem(event->pos().x(), event->pos().y());
        const QPoint last = m_lastPointer;
        const QPoint c = m_rotationCentre;
        // Keeps zero divisors out of groupResizeFactor. When the last pointer shares an x or y
        // with the centre, this move scales nothing but still reaches the base handler.
        if (last.x() != c.x() && last.y() != c.y()) {
            const float f = groupResizeFactor(p, last, c);
            const QRect box = groupResizedBox(c, f, m_topLeftOffset, m_bottomRightOffset,
                                              ScreenWidth, ScreenHeight);
            // A refused size returns before any member is touched, so members and group box cannot
            // end up at different scales. The base handler does not see this event.
            if (box.isNull())
                return false;
            for (size_t i = 0; i < m_members.size(); ++i) {
                m_members[i]->scaleFromAnchor(f, c.x(), c.y());
                // The offset stays in floating point and the centre is derived from it, so
                // truncation is not fed into the next move. With the centre at 100, an offset of
                // 25 and factor 1.5, the offset becomes 37.5 and the member's centre 62.
                QPointF &offset = m_memberOffsets[int(i)];
                offset *= double(f);
                m_memberCentres[int(i)] = QPoint(int(std::trunc(c.x() - offset.x())),
                                                 int(std::trunc(c.y() - offset.y())));
            }
            // The frame offsets take the same factor, because the next call of groupResizedBox
            // scales from them and not from the truncated corners.
            m_topLeftOffset *= double(f);
            m_bottomRightOffset *= double(f);
            m_topLeft = box.topLeft();
            m_bottomRight = box.bottomRight();
            updateFrame();
        }
    }
    return ezPaint::edgeResizeEvent(event, edge);
}

// The point given is where the group's top left corner goes, and the difference is applied to
// everything. With the corner at (40,50), moving to (100,60) shifts members, centres and both
// corners by (60,10).
void ezPaint_Combin::moveTo(int x, int y)
{
    const QPoint d = QPoint(x, y) - m_topLeft;
    for (size_t i = 0; i < m_members.size(); ++i) {
        ezPaint *member = m_members[i].get();
        const QPoint start = member->startPoint() + d;
        member->moveTo(start.x(), start.y());
        m_memberCentres[int(i)] += d;
    }
    m_topLeft += d;
    m_bottomRight += d;
    recentre();
    updateFrame();
    refreshFrameOffsets();
}
