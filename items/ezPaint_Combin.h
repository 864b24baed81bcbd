#ifndef EZPAINT_COMBIN_H
#define EZPAINT_COMBIN_H

#include "board/ezPaint.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QVector>

#include <memory>
#include <vector>

// The group: one item holding its own copies of several items, moved, turned, resized,
// drawn and stored as one. The members are private to the group; only the group is in
// the item store and the drawing order. A group never holds a group: a selected group
// gives its members when a new group is built.
class ezPaint_Combin : public ezPaint
{
public:
    enum : int { TypeCode = 427 };

    // The empty group a stored record is read into.
    ezPaint_Combin();
    // Members copied by their own classes; a member that cannot be copied is left out.
    ezPaint_Combin(const ezPaint_Combin &other);
    // Built from selected items, which stay the caller's.
    explicit ezPaint_Combin(const QList<ezPaint *> &items);
    ~ezPaint_Combin() override;

    void paint(QPainter *painter, int dx, int dy) override;
    bool dragEvent(QMouseEvent *event) override;
    bool rotateEvent(QMouseEvent *event) override;
    bool edgeResizeEvent(QMouseEvent *event, int edge) override;
    void moveTo(int x, int y) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;
    void buildControlPoints() override;
    void restoreGeometry(const QVector<ezOpStep> &steps) override;
    void snapshotGeometry() override;
    int applyRecord() override;

    // An empty member of a type a group may hold, or null.
    static std::unique_ptr<ezPaint> createMember(int type);
    // A copy of an item by its own class when a group may hold its type, or null.
    static std::unique_ptr<ezPaint> cloneMember(const ezPaint *item);

    // Box, rotation centre and frame offsets from the members' rotated frames.
    void fitToMembers();
    // One member at the offset; one with erasure goes through the scratch picture.
    void paintMember(ezPaint *member, QPainter *painter, int dx, int dy);

    QList<ezPaint *> members() const;
    QVector<qint16> memberIds() const { return m_memberIds; }
    QVector<QPoint> memberCentres() const { return m_memberCentres; }
    QVector<double> memberAngles() const { return m_memberAngles; }
    QVector<QPointF> memberOffsets() const { return m_memberOffsets; }
    bool isResizable() const { return m_resizable; }
    QPointF topLeftOffset() const { return m_topLeftOffset; }
    QPointF bottomRightOffset() const { return m_bottomRightOffset; }

private:
    void addMember(std::unique_ptr<ezPaint> member);
    void refreshFrameOffsets();
    // Each member's angle is its own angle when it joined plus the group's.
    void turnMembers();
    bool readMembers(QDataStream &in);

    std::vector<std::unique_ptr<ezPaint>> m_members;
    QVector<qint16> m_memberIds;
    QVector<QPoint> m_memberCentres;
    QVector<double> m_memberAngles;
    QVector<QPointF> m_memberOffsets;
    bool m_resizable = false;
    QPointF m_topLeftOffset;
    QPointF m_bottomRightOffset;
};

// The factor of one edge-resize move: the mean of how much farther from the centre the
// pointer is now than at the previous move, along x and along y, in single precision.
float groupResizeFactor(const QPoint &pointer, const QPoint &previous, const QPoint &centre);
// The box a group would get from that factor, or an empty box when the resize is refused
// (as wide or high as the screen, or 10 px or less).
QRect groupResizedBox(const QPoint &centre, float factor, const QPointF &topLeftOffset,
                      const QPointF &bottomRightOffset, int screenWidth, int screenHeight);

#endif
