/*
 * Gives tests an ezPaint whose state they can set and whose calls they can read back. The setters
 * write the base's fields directly, and the overrides append an entry to log. The drag, rotate,
 * resize and apply overrides then run the base version and return its result, while
 * creationInput() and advanceReplayCursor() stop at the log. The free helpers build left-button
 * events and turn record steps into text, so that tests can compare plain strings.
 */
#ifndef ITEMPROBE_H
#define ITEMPROBE_H

#include "board/ezPaint.h"

#include <QMouseEvent>
#include <QStringList>

// A base item whose geometry tests set directly and which logs every event the base
// hands to its operations, e.g. "drag press 3,4" or "create plain".
class ItemProbe : public ezPaint
{
public:
    ItemProbe(int x = 0, int y = 0) : ezPaint(x, y) {}
    // Copies the base part only, so the copy starts with an empty log.
    ItemProbe(const ItemProbe &other) : ezPaint(other) {}

    void setBox(const QPoint &topLeft, const QPoint &bottomRight)
    {
        // Both corners are stored before recentre() and updateFrame() run, so neither can see a
        // half-changed box.
        m_topLeft = topLeft;
        m_bottomRight = bottomRight;
        recentre();
        updateFrame();
    }
    void setAngle(double angle)
    {
        m_angle = angle;
        updateFrame();
    }
    void setMask(int width, int height, const QByteArray &bytes)
    {
        m_maskWidth = width;
        m_maskHeight = height;
        m_mask = bytes;
    }
    // Unlike setBox() and setAngle(), this only stores the value and does not call updateFrame().
    void addErasedRect(const QRect &r) { m_erasedRects.append(r); }
    void setStart(const QPoint &p) { m_startPoint = p; }
    void setTypeCode(int type) { m_typeCode = type; }

    static QString describe(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick: {
            // The cast is valid because only the four mouse types reach this case. A move to 3,4
            // gives "move 3,4".
            const auto *m = static_cast<const QMouseEvent *>(event);
            const char *name = event->type() == QEvent::MouseButtonPress ? "press"
                               : event->type() == QEvent::MouseButtonRelease ? "release"
                               : event->type() == QEvent::MouseMove ? "move" : "double";
            return QStringLiteral("%1 %2,%3").arg(QLatin1String(name)).arg(m->x()).arg(m->y());
        }
        case QEvent::Timer:
            return QStringLiteral("timer");
        default:
            return QStringLiteral("plain");
        }
    }

    bool creationInput(QEvent *event) override
    {
        log << QStringLiteral("create ") + describe(event);
        // Creation counts as complete at the first release, wherever it happens and whether or not
        // a press came before.
        return event->type() == QEvent::MouseButtonRelease;
    }
    bool dragEvent(QMouseEvent *event) override
    {
        // Logging comes before the base call, so an entry added by another override during that
        // call would follow this one.
        log << QStringLiteral("drag ") + describe(event);
        return ezPaint::dragEvent(event);
    }
    bool rotateEvent(QMouseEvent *event) override
    {
        log << QStringLiteral("rotate ") + describe(event);
        return ezPaint::rotateEvent(event);
    }
    bool cornerResizeEvent(QMouseEvent *event, int corner) override
    {
        // The corner number is joined to the word, so a press at 3,4 on corner 2 reads "corner2
        // press 3,4".
        log << QStringLiteral("corner%1 ").arg(corner) + describe(event);
        return ezPaint::cornerResizeEvent(event, corner);
    }
    bool edgeResizeEvent(QMouseEvent *event, int edge) override
    {
        log << QStringLiteral("edge%1 ").arg(edge) + describe(event);
        return ezPaint::edgeResizeEvent(event, edge);
    }
    void advanceReplayCursor(int counter) override
    {
        log << QStringLiteral("cursor %1").arg(counter);
    }
    int applyRecord() override
    {
        log << QStringLiteral("apply");
        return ezPaint::applyRecord();
    }

    // Entries stay in call order and nothing here clears them, so a test that wants only later
    // calls must empty the list itself.
    QStringList log;
};

// Calling through the member pointer still dispatches virtually, so passing &ezPaint::dragEvent
// reaches the probe's override. The operation's result is dropped.
inline void sendMouse(ezPaint &item, bool (ezPaint::*op)(QMouseEvent *), QEvent::Type type,
                      int x, int y)
{
    // The left button is given as held for every type, releases included.
    QMouseEvent e(type, QPointF(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    (item.*op)(&e);
}

inline QMouseEvent mouse(QEvent::Type type, int x, int y)
{
    return QMouseEvent(type, QPointF(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
}

// Steps of a record as "kind:x,y" texts, for readable comparisons.
inline QStringList stepTexts(const ezOpRecord *r)
{
    QStringList texts;
    // A null record gives an empty list; a step of kind 2 at 3,4 gives "2:3,4".
    if (r) {
        for (const ezOpStep &s : r->steps)
            texts << QStringLiteral("%1:%2,%3").arg(s.kind).arg(s.x).arg(s.y);
    }
    return texts;
}

#endif
