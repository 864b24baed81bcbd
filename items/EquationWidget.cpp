/*
 * Collects handwritten strokes over a picture of the board or desktop and keeps the formula
 * pictures made from them. A press starts m_points, moves extend it and draw on m_display, and the
 * release either deletes pictures through scratchOut or files the stroke in m_strokes. Two seconds
 * after a release the timer shows the recognise button, which leads to RecogSlot. Three pixmaps
 * are layered: m_background is bare, m_clean adds the formula pictures, and m_display adds the
 * waiting ink and is what gets painted. m_strokes pairs with m_strokeRects by index, and
 * m_pictures with m_positions, so they must change together.
 */
#include "items/EquationWidget.h"

#include "board/BoardManage.h"
#include "board/MessageBoxCount.h"
#include "board/Widget.h"
#include "board/ezCanvas.h"
#include "items/EquationRecognizer.h"
#include "main/ProgramGlobals.h"
#include "platform/DesktopGrab.h"
#include "platform/PromptService.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

static QPen equationInkPen(const QColor &colour)
{
    return QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

EquationWidget::EquationWidget(Widget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("EquationWindow"));
    setGeometry(0, 0, ScreenWidth, ScreenHeight);
    m_recognizer = new EquationRecognizer(this);
    m_recognizer->hide();
    if (parent) {
        connect(parent, &Widget::mCommitSignal, this, &EquationWidget::SendSlot);
        connect(parent, &Widget::mRecogSignal, this, &EquationWidget::RecogSlot);
    }
    connect(m_recognizer, &EquationRecognizer::emitRecognizer, this, &EquationWidget::RecogSlot);
    if (CurrentBoard && CurrentBoard->canvas()) {
        // The layer is stretched to exactly the screen size, because strokes and pictures are
        // placed in screen pixels.
        m_background = CurrentBoard->canvas()->drawingLayer()->scaled(
            ScreenWidth, ScreenHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_colour = CurrentBoard->penStyle().colour;
    } else {
        m_background = DesktopGrab::grab();
        m_colour = Qt::black;
    }
    // Without a picture of the desktop the ink goes on a white sheet.
    if (m_background.size() != QSize(ScreenWidth, ScreenHeight)) {
        QPixmap sheet(ScreenWidth, ScreenHeight);
        sheet.fill(Qt::white);
        if (!m_background.isNull())
            QPainter(&sheet).drawPixmap(0, 0, m_background);
        m_background = sheet;
    }
    m_display = m_background;
    m_clean = m_background;
    m_timer = new QTimer(this);
    // Single shot, and stopped by a press or a move, so the button waits until the pen has rested
    // for the whole interval.
    m_timer->setSingleShot(true);
    m_timer->setInterval(2000);
    connect(m_timer, &QTimer::timeout, this, &EquationWidget::mRecognizeTimeout,
            Qt::QueuedConnection);
}

EquationWidget::~EquationWidget()
{
    // Also frees the coordinate arrays, even when no engine is alive. Deleting the button here
    // takes it out of the child list, so QWidget's destructor does not meet it again.
    releaseEquationEngine();
    delete m_recognizer;
}

bool EquationWidget::recorded(const QPoint &p) const
{
    // Keeps points off the outermost columns: with a width of 1920, x from 3 to 1917 passes. The
    // height is not tested.
    return p.x() > 2 && p.x() < ScreenWidth - 2;
}

void EquationWidget::widenStrokeBox(const QPoint &p)
{
    // The else branches rely on min being no greater than max, which holds because a press sets
    // both corners to the same point; one point then cannot pass both sides.
    if (p.x() < m_strokeMin.x())
        m_strokeMin.setX(p.x());
    else if (p.x() > m_strokeMax.x())
        m_strokeMax.setX(p.x());
    if (p.y() < m_strokeMin.y())
        m_strokeMin.setY(p.y());
    else if (p.y() > m_strokeMax.y())
        m_strokeMax.setY(p.y());
}

void EquationWidget::freeArrays()
{
    // Deleting null does nothing and the pointers are reset, so this may be called at any time and
    // repeatedly.
    delete[] m_x;
    delete[] m_y;
    m_x = m_y = nullptr;
}

void EquationWidget::mousePressEvent(QMouseEvent *event)
{
    m_penDown = true;
    m_timer->stop();
    m_recognizer->hide();
    const QPoint p = event->pos();
    if (recorded(p)) {
        m_strokeMin = m_strokeMax = p;
        m_points = {p};
    }
    // With no stroke waiting, the ink box starts again from this stroke's corners; otherwise it
    // keeps the earlier strokes' extent and the release widens it.
    if (m_strokes.isEmpty()) {
        m_inkBox[0] = m_strokeMin.x();
        m_inkBox[1] = m_strokeMin.y();
        m_inkBox[2] = m_strokeMax.x();
        m_inkBox[3] = m_strokeMax.y();
    }
}

void EquationWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_penDown)
        return;
    m_timer->stop();
    const QPoint p = event->pos();
    if (!recorded(p))
        return;
    widenStrokeBox(p);
    m_points.append(p);
    // Just the newest segment is added to m_display, so a move costs the same however long the
    // stroke is.
    if (m_points.size() >= 2) {
        QPainter painter(&m_display);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(equationInkPen(m_colour));
        painter.drawLine(m_points[m_points.size() - 2], m_points.last());
    }
    update();
}

void EquationWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_penDown = false;
    const QPoint p = event->pos();
    // Must be read before scratchOut, since redraw empties m_points. A stroke released in the edge
    // columns is not stored.
    const bool kept = recorded(p) && !m_points.isEmpty();
    if (recorded(p))
        widenStrokeBox(p);
    const QPoint p1 = m_strokeMin;
    const QPoint p2 = m_strokeMax;
    // The scratch test comes first, so a stroke that deleted a picture is wiped by redraw and
    // never waits as ink to be recognised.
    if (scratchOut(p1, p2)) {
        redraw();
    } else if (kept) {
        m_points.append(p);
        m_strokes.append(m_points);
        m_strokeRects.append(QRect(p1, p2));
        // The ink box grows by the strokes that wait, never by a dropped one.
        m_inkBox[0] = qMin(m_inkBox[0], p1.x());
        m_inkBox[1] = qMin(m_inkBox[1], p1.y());
        m_inkBox[2] = qMax(m_inkBox[2], p2.x());
        m_inkBox[3] = qMax(m_inkBox[3], p2.y());
    }
    m_timer->start();
    m_points.clear();
}

void EquationWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_display);
}

void EquationWidget::mRecognizeTimeout()
{
    // The button goes to the right end of the ink, 32 pixels above its bottom: an ink box ending
    // at (400, 300) puts it at (400, 268).
    m_recognizer->move(m_inkBox[2], m_inkBox[3] - 32);
    m_recognizer->show();
    m_recognizer->raise();
}

void EquationWidget::SendSlot()
{
    // Recognising first lets ink that still waits join the lists. If that fails, the earlier
    // pictures are handed over all the same.
    RecogSlot();
    emit showEquSignal(m_pictures, m_positions);
}

void EquationWidget::mSetShowColor(QColor colour)
{
    // Ink already on the display keeps its old colour until redraw, which draws every waiting
    // stroke in the current one.
    m_colour = colour;
}

void EquationWidget::ClearSlot()
{
    m_points.clear();
    m_strokes.clear();
    m_strokeRects.clear();
    m_positions.clear();
    m_pictures.clear();
    m_penDown = false;
    freeArrays();
    m_display = m_background;
    m_clean = m_background;
    update();
}

void EquationWidget::SetColorSlot(QColor colour)
{
    // A valid colour is taken at once; an invalid one is the request to ask the user with the
    // dialog.
    if (colour.isValid()) {
        m_colour = colour;
        return;
    }
    const QColor start = CurrentBoard ? CurrentBoard->penStyle().colour : m_colour;
    QColorDialog dialog(start, this);
    dialog.setWindowTitle(tr("Color Setting"));
    // The flag has to be up for exactly as long as the dialog runs, so it is lowered before the
    // answer is looked at.
    setMessageBoxActive(true);
    const int answer = PromptService::exec(&dialog);
    setMessageBoxActive(false);
    const QColor chosen = dialog.selectedColor();
    if (answer == QDialog::Accepted && chosen.isValid()) {
        m_colour = chosen;
        if (CurrentBoard)
            CurrentBoard->setPenColor(chosen);
    } else {
        m_colour = start;
    }
}

void EquationWidget::redraw()
{
    m_penDown = false;
    m_points.clear();
    freeArrays();
    m_display = m_background;
    QPainter painter(&m_display);
    for (int i = 0; i < m_pictures.size(); ++i)
        painter.drawImage(m_positions[i], m_pictures[i]);
    // Taken between the pictures and the ink: copied any later, m_clean would carry strokes that
    // could no longer be removed from it. The painter is still active on m_display, so the pixmap
    // makes a real copy.
    m_clean = m_display;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(equationInkPen(m_colour));
    for (const QList<QPoint> &stroke : qAsConst(m_strokes)) {
        for (int i = 1; i < stroke.size(); ++i)
            painter.drawLine(stroke[i - 1], stroke[i]);
    }
    painter.end();
    update();
}

// A picture goes in one of two ways: a nearly level strike across its whole width, or a scribble
// that covers it and ends near its start. One stroke may delete several pictures. Mismatched
// lists, or a box of a single point, delete nothing.
bool EquationWidget::scratchOut(const QPoint &p1, const QPoint &p2)
{
    if (m_pictures.isEmpty() || m_positions.isEmpty() || m_points.isEmpty()
        || m_pictures.size() != m_positions.size() || p1 == p2)
        return false;
    // The release handler passes the box's top left and bottom right corners, so this is height
    // over width: 20 over 200 gives 0.1 and counts as level, 30 over 200 gives 0.15 and does not.
    // A vertical stroke gets a huge value instead of a division by zero.
    const float slope = p2.x() == p1.x()
                            ? (p2.y() == p1.y() ? 0.0f : 1e9f)
                            : float(p2.y() - p1.y()) / float(p2.x() - p1.x());
    const int travel = (m_points.last() - m_points.first()).manhattanLength();
    const QRect stroke(p1, p2);
    bool deleted = false;
    for (int i = 0; i < m_pictures.size();) {
        const int x = m_positions[i].x(), y = m_positions[i].y();
        const int w = m_pictures[i].width(), h = m_pictures[i].height();
        const QRect r(QPoint(x, y), QPoint(x + w - 1, y + h - 1));
        const QRect meet = r.intersected(stroke);
        const int area = meet.isEmpty() ? 0 : meet.width() * meet.height();
        // The strike test uses the picture shrunk by 5 pixels. A 200 x 60 picture at (100, 100)
        // has inner bounds 105 to 295 and 105 to 155, so a stroke box from (95, 125) to (305, 140)
        // crosses it with slope 0.07 and deletes it.
        const int innerLeft = qMax(x + 5, 5), innerRight = qMin(x + w - 5, ScreenWidth - 5);
        const int innerTop = qMax(y + 5, 5), innerBottom = qMin(y + h - 5, ScreenHeight - 5);
        // A stroke that spans the width is judged by slope alone. Any other needs its ends within
        // 46 pixels, across plus down, and must cover over 60 percent of the picture: more than
        // 7200 pixels for 200 x 60.
        bool drop = false;
        if (p1.x() <= innerLeft && p2.x() >= innerRight && p1.y() >= innerTop
            && p2.y() <= innerBottom)
            drop = slope >= -0.13f && slope <= 0.13f && area > 0;
        else if (travel <= 46)
            drop = area > int(h * (w * 0.6));
        if (!drop) {
            ++i;
            continue;
        }
        if (!m_strokes.isEmpty() && m_strokes.size() == m_strokeRects.size()) {
            // Waiting ink that overlaps the deleted picture goes too. Walking backwards keeps the
            // indexes still to be visited valid.
            for (int s = m_strokes.size() - 1; s >= 0; --s) {
                const QRect under = m_strokeRects[s].intersected(r);
                if (m_strokeRects[s].isValid() && !under.isEmpty()) {
                    m_strokes.remove(s);
                    m_strokeRects.removeAt(s);
                }
            }
        }
        // i stays put after a removal, because the next picture has moved into its place.
        m_pictures.removeAt(i);
        m_positions.removeAt(i);
        deleted = true;
    }
    return deleted;
}
