#ifndef RULERFRAME_H
#define RULERFRAME_H

#include "tools/MeasureTool.h"

#include <QPixmap>
#include <QPolygon>
#include <QRect>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QMouseEvent;

// What the ruler and the set square share: a window twice the screen in each direction,
// masked to the instrument, with a menu zone, a rotate zone and a resize zone, a menu of
// transparency, scale unit, reset and exit, dragging, turning about a pivot and
// lengthening. The two differ in their shape, their reference direction and their bound.
class RulerFrame : public MeasureTool
{
    Q_OBJECT
public:
    ~RulerFrame() override;

    double currentAngle() const { return angle; }
    int length() const { return rulerLength; }
    double scaleFactor() const { return unitFactor; }
    int unit() const { return unitIndex; }
    QPoint pivotPoint() const { return pivot; }
    QRect body() const { return bodyRect; }
    QRect menuArea() const { return menuZone; }
    QRect rotateArea() const { return rotateZone; }
    QRect resizeArea() const { return resizeZone; }
    // The turned outlines the pointer is tested against, as of the last hover.
    QPolygon menuOutline() const { return menuPolygon; }
    QPolygon rotateOutline() const { return rotatePolygon; }
    QPolygon resizeOutline() const { return resizePolygon; }
    // A zone's centre where it stands now, turned with the instrument.
    QPoint turnedCentre(const QRect &zone) const;
    QMenu *alphaMenu() const { return m_alphaMenu.get(); }
    QMenu *unitsMenu() const { return m_unitsMenu.get(); }

public slots:
    void mmChoose(bool on);
    void cmChoose(bool on);
    void dmChoose(bool on);
    void treat(QMouseEvent *event);
    void setOpacity(QAction *action);
    void setUnits(int index);
    void setTransform(double degress);
    void reset_degress();

protected:
    RulerFrame(int closeCode, const char *context, int startLength, QWidget *parent);

    // The window's size from the screen, for the subclass to lay out its shape in.
    void takeWindowSize();
    void resetState();
    void paintZonePictures(QPainter &painter);
    void turnPainter(QPainter &painter) const;

    // The outline the window keeps from the turned corners, and the window's region.
    virtual QPolygon outlineFromCorners() const = 0;
    virtual QRegion shapeRegion() const;
    virtual int referenceDistance() const = 0;
    virtual int lengthBound() const = 0;
    // Lays the body and the zones out again for rulerLength.
    virtual void applyLength() = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    int unitIndex = 1;
    QPoint pressPos;
    QPoint lastPos;
    QPoint pivot;
    QPoint refPoint;
    double unitFactor = 1;
    double angle = 0;
    int grabOffset = 0;
    int rulerLength;
    int windowWidth = 0;
    int windowHeight = 0;
    bool rotating = false;
    bool moving = false;
    bool resizing = false;
    QPixmap rotatePicture;
    QPixmap resizePicture;
    QRect bodyRect;
    QRect menuZone;
    QRect rotateZone;
    QRect resizeZone;
    std::array<QPoint, 16> zoneCorners{};
    QPolygon maskPolygon;
    QPolygon menuPolygon;
    QPolygon rotatePolygon;
    QPolygon resizePolygon;

private:
    void buildMenu();
    void chooseUnit(QAction *entry, int index, bool on);
    void hover(const QPoint &pos);
    QPolygon zoneOutline(int zone) const;

    QAction *m_alphaAction;
    QAction *m_unitsAction;
    QAction *m_exitAction;
    QAction *m_resetAction;
    std::unique_ptr<QMenu> m_alphaMenu;
    std::unique_ptr<QMenu> m_unitsMenu;
    QAction *m_mm;
    QAction *m_cm;
    QAction *m_dm;
    QAction *m_alpha20;
    QAction *m_alpha40;
    QAction *m_alpha60;
    QAction *m_alpha80;
    QActionGroup *m_unitGroup;
    QActionGroup *m_alphaGroup;
    QAction *m_separator1;
    QAction *m_separator2;
};

#endif
