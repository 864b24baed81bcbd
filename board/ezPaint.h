#ifndef EZPAINT_H
#define EZPAINT_H

#include "board/PenStyle.h"
#include "board/ezOpHistory.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

class QDataStream;
class QEvent;
class QMouseEvent;
class QPainter;
class QPixmap;
class QWidget;

// Base of every item on a board page. Holds what every item has (type, id, pen values,
// box and rotation, selection frame and handles, erase state, hyperlink, anchor offsets)
// and the item's own operation history. Drawing the item itself is the subclasses' job;
// the base moves, rotates and keeps the books of resizing, undo, redo and replay.
class ezPaint
{
public:
    enum : int { BaseTypeCode = 499, CurrentRecordFormat = 1024 };
    // Page version word from which every recorded step carries one more qint32.
    enum : int { ExtendedStepsFormat = 0x2301 };
    // Handles: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 rotate;
    // handleAt answers InsideFrame inside the rotated box.
    enum : int { RotateHandle = 4, InsideFrame = 5 };
    // Frame points: top-left, top-right, bottom-left, bottom-right, rotate handle,
    // top-edge midpoint, all rotated.
    enum : int { FrameTopLeft, FrameTopRight, FrameBottomLeft, FrameBottomRight,
                 FrameRotateHandle, FrameTopMiddle };

    ezPaint(int x, int y);
    ezPaint(const PenStyle &pen, int x, int y);
    // A copy starts with a fresh history, no move offset, no control points and no flags.
    ezPaint(const ezPaint &other);
    ezPaint &operator=(const ezPaint &) = delete;

    // The virtual operations, in slot order.
    virtual ~ezPaint();
    virtual void setColor(const QColor &colour);
    virtual void setFont(const QFont &font);
    // Base body: the selection frame and its handle icons.
    virtual void paint(QPainter *painter, int dx, int dy);
    virtual void paintReplay(QPainter *painter, QPixmap *target, const QPoint &offset);
    // Pointer events while the item is drawn; replay also feeds plain (type 0) and
    // timer events, so the argument is any event. True when the item is complete.
    virtual bool creationInput(QEvent *event);
    virtual bool canReplay() const;
    virtual void endPainting();
    virtual bool dragEvent(QMouseEvent *event);
    virtual bool rotateEvent(QMouseEvent *event);
    virtual bool spareEvent(QEvent *event);
    virtual bool cornerResizeEvent(QMouseEvent *event, int corner);
    virtual void scaleFromAnchor(float factor, int x, int y);
    virtual bool edgeResizeEvent(QMouseEvent *event, int edge);
    virtual bool undoRedo(bool undo);
    // One step of the timed replay for a board action; false while the item has more
    // steps of that operation to show.
    virtual bool replayStep(int action);
    virtual void moveTo(int x, int y);
    virtual void setCentre(int x, int y);
    virtual void setAnchor(int x, int y);
    virtual void writeTo(QDataStream &out) const;
    virtual void readFrom(QDataStream &in);
    virtual void buildControlPoints();
    virtual void restoreGeometry(const QVector<ezOpStep> &steps);
    virtual void snapshotGeometry();
    // Restores the geometry from a creation record; the index of the first step after
    // the base snapshot, or 0 when record 1 is no creation record.
    virtual int applyRecord();
    virtual void advanceReplayCursor(int eventType);

    PenStyle penStyle() const;
    void updateFrame();
    int handleAt(int x, int y) const;
    bool centreInRect(const QRect &rect) const;
    QPoint mapToItem(int x, int y) const;
    QPoint mapFromItem(int x, int y) const;
    void setHyperlink(QWidget *parent, int pageCount);
    void clearErasure();
    // The erasers' side: a new byte mask for the item's box, one more erased rectangle.
    void setEraseMask(const QByteArray &mask, int width, int height);
    void addErasedRect(const QRect &rect);

    void recordCreation();
    void recordDeletion(qint16 position);
    void recordEraseMask(qint16 width, qint16 height, const QVector<quint16> &runs);
    void recordEraseRect(const QRect &rect);

    int typeCode() const { return m_typeCode; }
    int itemId() const { return m_itemId; }
    void setItemId(int id) { m_itemId = id; }
    QColor colour() const { return m_colour; }
    QFont font() const { return m_font; }
    int recordFormat() const { return m_recordFormat; }
    void setRecordFormat(int format) { m_recordFormat = format; }
    bool isProbing() const { return m_probing; }
    void setProbing(bool probing) { m_probing = probing; }
    bool isCloneArmed() const { return m_cloneArmed; }
    void setCloneArmed(bool armed) { m_cloneArmed = armed; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    bool isDeleted() const { return m_deleted; }
    void setDeleted(bool deleted) { m_deleted = deleted; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isRerunning() const { return m_rerunning; }
    void setRerunning(bool rerunning) { m_rerunning = rerunning; }
    bool hasMoved() const { return m_moved; }

    QPoint startPoint() const { return m_startPoint; }
    QPoint topLeft() const { return m_topLeft; }
    QPoint bottomRight() const { return m_bottomRight; }
    // The box, left/top/right/bottom inclusive.
    QRect box() const { return QRect(m_topLeft, m_bottomRight); }
    QPoint moveOffset() const { return m_moveOffset; }
    double angle() const { return m_angle; }
    // The angle alone, frame points untouched: the drawing surface renders an item
    // unrotated this way and puts its exact angle back afterwards.
    void setAngleOnly(double angle) { m_angle = angle; }
    QPoint rotationCentre() const { return m_rotationCentre; }
    QPoint framePoint(int which) const { return m_framePoints[which]; }
    QRect handleRect(int handle) const { return m_handleRects[handle]; }
    QPoint lastPointer() const { return m_lastPointer; }
    QVector<QPoint> controlPoints() const { return m_controlPoints; }
    QVector<QPointF> anchorOffsets() const { return m_anchorOffsets; }
    // A group restores its members' anchors and frees their control points.
    void setAnchorOffsets(const QVector<QPointF> &offsets) { m_anchorOffsets = offsets; }
    void clearControlPoints() { m_controlPoints.clear(); }
    int replayCounter() const { return m_replayCounter; }

    int lineStyle() const { return m_penStyle; }
    int fillStyle() const { return m_fillStyle; }
    int penWidth() const { return m_penWidth; }
    int alpha() const { return m_alpha; }

    bool hasMask() const;
    const QByteArray &mask() const { return m_mask; }
    int maskWidth() const { return m_maskWidth; }
    int maskHeight() const { return m_maskHeight; }
    QVector<QRect> erasedRects() const { return m_erasedRects; }

    QString linkText() const { return m_linkText; }
    void setLinkText(const QString &text) { m_linkText = text; }
    int linkKind() const { return m_linkKind; }
    void setLinkKind(int kind) { m_linkKind = kind; }
    int linkedPageId() const { return m_linkedPageId; }
    void setLinkedPageId(int id) { m_linkedPageId = id; }
    int linkedPageIndex() const { return m_linkedPageIndex; }

    ezOpHistory &history() { return m_history; }
    const ezOpHistory &history() const { return m_history; }

protected:
    // Rotation centre back to the rounded midpoint of the box.
    void recentre();
    // Move the start point, or the rotation centre, to p and the box with it; answer
    // how far it went, for what an item carries besides its box.
    QPoint moveStartTo(const QPoint &p);
    QPoint moveCentreTo(const QPoint &p);
    // Mask of width x height rebuilt from runs; no mask unless both sizes are positive
    // and the runs cover exactly that many bytes.
    void restoreMask(int width, int height, const QVector<quint16> &runs);
    // Hands one recorded step, as an event of its type, to the operation of an action.
    void feedStep(int action, int type, int x, int y, int handle);
    bool finishReplay();
    bool replayPointerSteps(int action);
    bool replayResizeSteps(int action);
    void applyUndoRedo(const ezOpRecord &record, bool undo);
    void undoRedoResize(const ezOpRecord &record, bool undo);
    void undoRedoMask(const ezOpRecord &record, bool undo);
    bool trackResize(QMouseEvent *event, int handle, int kind);
    // The release of a move, a turn or a resize: its record, with the steps the release
    // adds, is kept only if the pointer moved.
    bool closeGesture(const std::function<void()> &releaseSteps);
    // Books one pointer step of drawing the item: a press (or double click) opens the
    // drawing's record, a release closes it. Nothing while the item is replayed.
    void recordDrawingStep(const QPoint &pos, int type);

    int m_linkKind = 0;
    int m_linkedPageId = -1;
    int m_linkedPageIndex = -1;
    QString m_linkText;
    int m_recordFormat = CurrentRecordFormat;
    bool m_probing = false;
    bool m_cloneArmed = false;
    int m_typeCode = BaseTypeCode;
    int m_itemId = -1;
    QColor m_colour;
    QFont m_font;
    int m_penStyle = 1;
    int m_fillStyle = 0;
    int m_penWidth = 1;
    int m_alpha = 128;
    bool m_locked = false;
    bool m_deleted = false;
    QPoint m_startPoint;
    QPoint m_topLeft;
    QPoint m_bottomRight;
    QPoint m_moveOffset;
    double m_angle = 0;
    int m_boardWidth = -1;
    int m_boardHeight = -1;
    ezOpHistory m_history;
    QByteArray m_mask;
    int m_maskWidth = 0;
    int m_maskHeight = 0;
    QVector<QRect> m_erasedRects;
    QRect m_handleRects[5];
    QPoint m_framePoints[6];
    QPoint m_resizePivot;
    QPoint m_rotationPointer;
    QPoint m_rotationCentre;
    QPoint m_lastPointer;
    int m_replayCounter = 1;
    bool m_selected = false;
    bool m_rerunning = false;
    bool m_moved = false;
    QVector<QPoint> m_controlPoints;
    QVector<QPointF> m_anchorOffsets;
};

// Decisions of the item base, free so they can be checked on their own.

// Clockwise degrees, 0 to 360, of the pointer about the centre, 0 straight above it;
// topMiddle is the unrotated top-edge midpoint. 0 when the pointer or the midpoint lies
// on the centre.
double rotationAngle(const QPoint &centre, const QPoint &topMiddle, const QPoint &pointer);
// The 25 x 25 hit square of a handle at p.
QRect handleRectAround(const QPoint &p);
QPoint roundedMidpoint(const QPoint &a, const QPoint &b);
// A double as the four 16-bit words of its IEEE form, word 0 the lowest, and back.
void splitAngle(double angle, qint16 words[4]);
double joinAngle(const qint16 words[4]);
// The 0-based page index of a page link chosen in the link dialog ("Page 3" -> 2), or -1.
int pageLinkIndex(const QString &text);

#endif
