#ifndef SPREAD_H
#define SPREAD_H

#include "items/PointCarrier.h"
#include "items/SpreadScatterTable.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <vector>

// One spray dab: its centre and the dots of its pattern around it.
struct SprayDab
{
    QPoint centre;
    QPoint dots[SprayDotsPerDab];
};

// The dab of a pattern (0 to 24; others wrap) at a centre.
SprayDab makeSprayDab(const QPoint &centre, int pattern);

// The pattern of the next dab a spray lays while it is drawn; back to 0 when a spray is
// released, so an abandoned spray leaves the next one to go on from its pattern.
extern qint32 SprayDabCounter;
void resetSprayDabCounter();

// The spray can: while the pen is down it lays a dab of scattered dots at the pen on
// every move and, while the pen rests, every 50 ms from a timer on the board window.
class Spread : public PointCarrier
{
public:
    enum : int { TypeCode = 404, Tool = 214, DabIntervalMs = 50, FrameMargin = 15 };

    // A spray pressed at (x, y); the dab timer runs on owner, whose timer events with this
    // spray's timer id are to reach creationInput.
    Spread(const PenStyle &style, QObject *owner, int x, int y, int intervalMs = DabIntervalMs);
    Spread();
    Spread(const Spread &other);
    // Stops a dab timer still running (a spray given up before its release).
    ~Spread() override;

    void paint(QPainter *painter, int dx, int dy) override;
    void paintReplay(QPainter *painter, QPixmap *target, const QPoint &offset) override;
    bool creationInput(QEvent *event) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;
    int applyRecord() override;
    void advanceReplayCursor(int counter) override;

    const std::vector<SprayDab> &dabs() const { return m_dabs; }
    int dabCount() const { return m_dabCount; }
    int timerId() const { return m_timerId; }
    QObject *timerOwner() const { return m_owner; }
    // Index of the last dab painted incrementally, -1 for none.
    int replayCursor() const { return m_cursor; }
    QPoint lastPoint() const { return m_lastPoint; }

protected:
    void shiftPoints(const QPoint &d) override;

private:
    void layDab(const QPoint &centre);
    void stopTimer();
    void drawDabs(QPainter *painter, int from, int to) const;

    qint32 m_timerId = -1;
    QPointer<QObject> m_owner;
    std::vector<SprayDab> m_dabs;
    int m_cursor = -1;
    QPoint m_lastPoint;
    qint32 m_dabCount = 0;
};

#endif
