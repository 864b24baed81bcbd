/*
 * Carries the menu, the mouse handling and the window mask of an instrument whose shape the
 * subclass supplies. The window itself never turns: setTransform turns the corners of four
 * rectangles about the pivot and masks the window to the result, while turnPainter applies the
 * same turn to the drawing. A hover refreshes the zone outlines, a press tests them to choose
 * between moving, rotating and resizing, and the following drag acts on that choice. A subclass
 * constructor must lay out its rectangles and pivot before calling resetState, which uses them
 * through virtual methods.
 */
#include "tools/RulerFrame.h"

#include "main/ProgramGlobals.h"
#include "tools/MeasureGeometry.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
double rulerFrameDistance(QPoint a, QPoint b)
{
    return std::hypot(double(a.x() - b.x()), double(a.y() - b.y()));
}
}

RulerFrame::RulerFrame(int closeCode, const char *context, int startLength, QWidget *parent)
    : MeasureTool(closeCode, context, parent)
    , rulerLength(startLength)
{
    // The actions must exist before they are checked, and they are checked before the connections
    // are made, so no slot runs here and the matching angle, unit and opacity are set by hand.
    buildMenu();
    m_cm->setChecked(true);
    m_alpha80->setChecked(true);
    angle = 0;
    unitFactor = 1;
    unitIndex = 1;
    setWindowOpacity(0.8);
    rotatePicture = QPixmap(QStringLiteral(":/images/rotate_jh.png"));
    resizePicture = QPixmap(QStringLiteral(":/images/zoom_jh.png"));
    connect(m_alphaMenu.get(), &QMenu::triggered, this, &RulerFrame::setOpacity);
    connect(m_resetAction, &QAction::triggered, this, &RulerFrame::reset_degress);
    connect(m_exitAction, &QAction::triggered, this, &RulerFrame::mtoolclose);
    connect(m_mm, &QAction::toggled, this, &RulerFrame::mmChoose);
    connect(m_cm, &QAction::toggled, this, &RulerFrame::cmChoose);
    connect(m_dm, &QAction::toggled, this, &RulerFrame::dmChoose);
}

// Defined here, where QMenu is a complete type, because the header holds the menus in unique_ptr
// and itself only forward-declares the class.
RulerFrame::~RulerFrame() = default;

void RulerFrame::buildMenu()
{
    m_alphaAction = new QAction(trText("Alpha_mtool"), this);
    m_unitsAction = new QAction(trText("Units_mtool"), this);
    m_exitAction = new QAction(trText("Exit_mtool"), this);
    m_resetAction = new QAction(trText("Reset_mtool"), this);
    // setMenu does not take ownership of a menu, so these parentless ones are held by unique_ptr;
    // their entries belong to them.
    m_alphaMenu = std::make_unique<QMenu>();
    m_unitsMenu = std::make_unique<QMenu>();
    auto entry = [this](QMenu *menu, const char *text) {
        QAction *a = new QAction(trText(text), menu);
        a->setCheckable(true);
        menu->addAction(a);
        return a;
    };
    m_mm = entry(m_unitsMenu.get(), "mm");
    m_cm = entry(m_unitsMenu.get(), "cm");
    m_dm = entry(m_unitsMenu.get(), "dm");
    m_alpha20 = entry(m_alphaMenu.get(), "20%");
    m_alpha40 = entry(m_alphaMenu.get(), "40%");
    m_alpha60 = entry(m_alphaMenu.get(), "60%");
    m_alpha80 = entry(m_alphaMenu.get(), "80%");
    m_unitGroup = new QActionGroup(this);
    m_alphaGroup = new QActionGroup(this);
    for (QAction *a : {m_mm, m_cm, m_dm})
        m_unitGroup->addAction(a);
    for (QAction *a : {m_alpha20, m_alpha40, m_alpha60, m_alpha80})
        m_alphaGroup->addAction(a);
    m_alphaAction->setMenu(m_alphaMenu.get());
    m_unitsAction->setMenu(m_unitsMenu.get());
    m_separator1 = new QAction(this);
    m_separator1->setSeparator(true);
    m_separator2 = new QAction(this);
    m_separator2->setSeparator(true);
    addActions({m_alphaAction, m_unitsAction, m_separator1, m_resetAction, m_separator2,
                m_exitAction});
}

void RulerFrame::takeWindowSize()
{
    setFixedSize(2 * ScreenWidth, 2 * ScreenHeight);
    windowWidth = width();
    windowHeight = height();
}

void RulerFrame::resetState()
{
    // Set directly because setChecked emits nothing when the entry is already checked, and it
    // never emits the triggered signal that setOpacity listens to. The angle must be zero before
    // setTransform runs. The length is kept.
    angle = 0;
    unitFactor = 1;
    unitIndex = 1;
    setWindowOpacity(0.8);
    setTransform(0);
    m_cm->setChecked(true);
    m_alpha80->setChecked(true);
}

void RulerFrame::reset_degress()
{
    resetState();
    update();
}

// Recomputes corners and mask for the given angle but does not store it. Callers set the angle
// field to the same value first, since painting and a subclass's shapeRegion may read the field.
void RulerFrame::setTransform(double degress)
{
    const QRegion before = mask();
    // This order fixes the layout of zoneCorners: body in 0 to 3, menu in 4 to 7, rotate in 8 to
    // 11, resize in 12 to 15. zoneOutline and the subclass outlines index by it.
    const QRect *rects[4] = {&bodyRect, &menuZone, &rotateZone, &resizeZone};
    for (int r = 0; r < 4; ++r) {
        const std::array<QPoint, 4> corners =
            MeasureGeometry::turnedCorners(*rects[r], pivot, degress);
        std::copy(corners.begin(), corners.end(), zoneCorners.begin() + 4 * r);
    }
    maskPolygon = outlineFromCorners();
    setMask(shapeRegion() & QRect(0, 0, windowWidth, windowHeight));
    setFixedSize(windowWidth, windowHeight);
    // Only the instrument's old and new place need painting; the rest is masked away.
    update(before | mask());
}

QRegion RulerFrame::shapeRegion() const
{
    return QRegion(maskPolygon, Qt::OddEvenFill);
}

void RulerFrame::turnPainter(QPainter &painter) const
{
    if (angle != 0)
        painter.setTransform(MeasureGeometry::turnAbout(pivot, angle));
}

void RulerFrame::paintZonePictures(QPainter &painter)
{
    painter.drawPixmap(rotateZone, rotatePicture);
    painter.drawPixmap(resizeZone, resizePicture);
}

QPolygon RulerFrame::zoneOutline(int zone) const
{
    const size_t first = size_t(4 * zone);
    return MeasureGeometry::outline({zoneCorners[first], zoneCorners[first + 1],
                                     zoneCorners[first + 2], zoneCorners[first + 3]});
}

QPoint RulerFrame::turnedCentre(const QRect &zone) const
{
    return MeasureGeometry::turnAbout(pivot, angle).map(zone.center());
}

void RulerFrame::treat(QMouseEvent *event)
{
    // The zero direction is a point level with the pivot and to its right. Event positions can be
    // used as they are, because the window's own coordinates do not turn.
    refPoint = pivot + QPoint(referenceDistance(), 0);
    angle = MeasureGeometry::axisAngle(pivot, refPoint, event->pos());
    setTransform(angle);
}

void RulerFrame::setOpacity(QAction *action)
{
    const QString text = action ? action->text() : QStringLiteral("20%");
    setWindowOpacity(MeasureGeometry::opacityOfEntry(text, windowOpacity()));
}

void RulerFrame::setUnits(int index)
{
    unitFactor = MeasureGeometry::unitFactorOf(index, unitFactor);
    update();
}

void RulerFrame::chooseUnit(QAction *entry, int index, bool on)
{
    // In the exclusive group one choice toggles two entries: the old one arrives with false and
    // loses its tick picture, and just the new one changes the unit.
    if (!on) {
        entry->setIcon(QIcon());
        return;
    }
    unitIndex = index;
    entry->setIcon(QIcon(QStringLiteral(":/images/check.png")));
    setUnits(unitIndex);
}

void RulerFrame::mmChoose(bool on)
{
    chooseUnit(m_mm, 0, on);
}

void RulerFrame::cmChoose(bool on)
{
    chooseUnit(m_cm, 1, on);
}

void RulerFrame::dmChoose(bool on)
{
    chooseUnit(m_dm, 2, on);
}

void RulerFrame::mousePressEvent(QMouseEvent *event)
{
    setEnableContextMenu(false);
    if (event->button() == Qt::LeftButton) {
        pressPos = event->pos();
        // Remembers how far short of the full length the grab was. With length 355 and a press 300
        // from the pivot this is 55; once lastPos is 320 away, the drag asks for 55 + 320 = 375,
        // which clampLength then checks against the bound.
        grabOffset = int(std::abs(rulerFrameDistance(pivot, pressPos) - rulerLength));
        if (menuPolygon.containsPoint(pressPos, Qt::OddEvenFill))
            openMenu(event->globalPos());
        // Resize wins where zones overlap, and a press outside both zones moves the window. Each
        // left press sets all three flags, so the release need not clear them.
        resizing = resizePolygon.containsPoint(pressPos, Qt::OddEvenFill);
        rotating = !resizing && rotatePolygon.containsPoint(pressPos, Qt::OddEvenFill);
        moving = !resizing && !rotating;
    }
    QWidget::mousePressEvent(event);
}

void RulerFrame::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void RulerFrame::mouseMoveEvent(QMouseEvent *event)
{
    // Measured before lastPos is updated, so it is the distance at the previous event.
    const int d = int(rulerFrameDistance(lastPos, pivot));
    lastPos = event->pos();
    if (event->buttons() == Qt::LeftButton) {
        if (moving) {
            // Keeps the grabbed pixel under the pointer, as pressPos is where in the window it was
            // taken.
            move(event->globalPos() - pressPos);
        } else if (rotating) {
            treat(event);
        } else if (resizing) {
            rulerLength = MeasureGeometry::clampLength(grabOffset + d, lengthBound());
            // The rectangles must have their new size before setTransform turns them into corners
            // and a mask.
            applyLength();
            setTransform(angle);
        }
    } else if (event->buttons() == Qt::NoButton) {
        hover(event->pos());
    }
    QWidget::mouseMoveEvent(event);
}

void RulerFrame::hover(const QPoint &pos)
{
    // Refreshed here from the current corners, and mousePressEvent tests these copies, not the
    // rectangles.
    menuPolygon = zoneOutline(1);
    rotatePolygon = zoneOutline(2);
    resizePolygon = zoneOutline(3);
    if (menuPolygon.containsPoint(pos, Qt::OddEvenFill)) {
        setToolTip(trText("mainmenu"));
    } else if (resizePolygon.containsPoint(pos, Qt::OddEvenFill)) {
        setToolTip(trText("change_polygon"));
        setCursor(Qt::OpenHandCursor);
    } else if (rotatePolygon.containsPoint(pos, Qt::OddEvenFill)) {
        setToolTip(trText("rotate_polygon"));
        setCursor(Qt::SizeAllCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
}
