#ifndef TRAILPATH_H
#define TRAILPATH_H

#include <QPoint>
#include <QVector>

class QMouseEvent;
class QPainter;

// A hand-drawn polyline that grows with the pointer and paints only the segments added
// since the last paint, for drawing onto a picture that keeps the earlier ones.
class TrailPath
{
public:
    TrailPath(int x, int y);

    // A move extends the trail; answers true for the release that ends it.
    bool addEvent(QMouseEvent *event);
    void paint(QPainter *painter);

    const QVector<QPoint> &points() const { return m_points; }

private:
    QVector<QPoint> m_points;
    int m_drawnUpTo = 0;   // last point already joined by a painted segment
};

#endif
