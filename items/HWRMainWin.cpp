// The handwriting panel: construction, the library start, pen input and the result event.
#include "items/HWRMainWin.h"

#include "board/BoardManage.h"
#include "board/Widget.h"
#include "board/ezCanvas.h"
#include "items/CandidateWid.h"
#include "items/HwrEngine.h"
#include "items/StrokeManage.h"
#include "main/ProgramGlobals.h"
#include "tools/ShowResultWid.h"

#include <QApplication>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

// Takes pen strokes over a copy of the board's drawing layer, hands them to the recogniser and
// removes the ink its results account for. Press, move and release build m_points and its bounding
// box; release then sorts taps from strokes, renders a stroke into its own small image and, unless
// it deletes a word, sends its points. Results come back as an event that drops the images of the
// strokes used. A two-second pause ends the cycle once hwrResultReady is set. m_strokeImages and
// m_strokeOrigins run in parallel and must change together.
HWRMainWin::HWRMainWin(Widget *board)
    : QWidget(board), m_board(board)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setWindowTitle(tr("HandWriteMainWin"));
    setObjectName(QStringLiteral("HandWriteMainWin"));
    resize(ScreenWidth, ScreenHeight);
    BoardManage *controller = board ? board->board() : nullptr;
    m_colour = controller ? controller->penStyle().colour : QColor(Qt::black);
    m_font = controller ? controller->textFont() : defaultItemFont();
    m_font.setUnderline(false);
    m_font.setStyle(QFont::StyleNormal);
    m_font.setWeight(QFont::Normal);
    m_fontSize = m_font.pointSize();
    loadBackground();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(2000);
    connect(m_timer, &QTimer::timeout, this, &HWRMainWin::mRecognizeTimeout, Qt::QueuedConnection);
    m_candidates = new CandidateWid(this);
    connect(m_candidates, &CandidateWid::changeShowWidResultStr, this,
            &HWRMainWin::mResetShowWidResutStr);
    m_strokes = new StrokeManage(this);
    hwrStrokeManage = m_strokes;
    // A new panel starts a new cycle, whatever an earlier one left.
    hwrResultReady = false;
    hwrResultFinal = false;
    initRecognizer();
}

// The two globals are cleared only while they still name this panel and its strokes, so destroying
// an old panel leaves a newer one's pointers alone.
HWRMainWin::~HWRMainWin()
{
    removeConsoleCancel();
    hwrEngineDestroy(&m_handles);
    propertyListFree(m_properties);
    if (hwrStrokeManage == m_strokes)
        hwrStrokeManage = nullptr;
    if (hwrPanelWindow == this)
        hwrPanelWindow = nullptr;
}

void HWRMainWin::initRecognizer()
{
    m_properties = propertyListSet(m_properties, "lang", "zh-CN");
    bool ready = hwrEngineInit(&m_handles, AppDirPath + QStringLiteral("/conf/"), m_properties);
    if (!ready)
        qWarning().noquote() << "ERR:Failed To App_init!";
    if (ready && !hwrSetModeAndCallback(&m_handles)) {
        qWarning().noquote() << "ERR:Failed To setModeAndCallBack!";
        ready = false;
    }
    if (!ready)
        qWarning().noquote() << "ERR:Failed To mInitRecogizer!";
}

void HWRMainWin::loadBackground()
{
    const QSize screen(qMax(1, ScreenWidth), qMax(1, ScreenHeight));
    QImage layer;
    BoardManage *controller = m_board ? m_board->board() : nullptr;
    if (controller && controller->canvas())
        layer = controller->canvas()->drawingLayer()->toImage();
    if (layer.isNull()) {
        layer = QImage(screen, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::white);
    }
    // The board's picture is stretched to the exact screen size, so that panel coordinates are
    // also pixel positions in m_ink.
    m_background = layer.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_ink = m_background;
}

void HWRMainWin::findPanelWindow()
{
    hwrPanelWindow = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("QWidget") && w->windowTitle() == QLatin1String("HandWriteMainWin")) {
            hwrPanelWindow = w;
            return;
        }
    }
}

void HWRMainWin::setStroke(const QVector<QPoint> &points)
{
    m_points = points;
    if (points.isEmpty())
        return;
    m_press = points.first();
    m_strokeMin = m_strokeMax = points.first();
    for (const QPoint &p : points) {
        m_strokeMin.setX(qMin(m_strokeMin.x(), p.x()));
        m_strokeMin.setY(qMin(m_strokeMin.y(), p.y()));
        m_strokeMax.setX(qMax(m_strokeMax.x(), p.x()));
        m_strokeMax.setY(qMax(m_strokeMax.y(), p.y()));
    }
}

namespace {

// Needs min <= max on entry, as the press sets it; a point can then pass only one side of each
// axis. With x from 10 to 20, 25 moves only the maximum.
void hwrWiden(QPoint &min, QPoint &max, const QPoint &p)
{
    if (p.x() <= min.x())
        min.setX(p.x());
    else if (p.x() >= max.x())
        max.setX(p.x());
    if (p.y() <= min.y())
        min.setY(p.y());
    else if (p.y() >= max.y())
        max.setY(p.y());
}
}

// The area test catches strokes that end where they began: a closed loop in a 40 by 40 box gives
// 1600 and counts, while a line out and back in a box of 100 by 3 gives 300 and is a tap.
bool hwrIsStroke(const QPoint &press, const QPoint &release, const QRect &box)
{
    return (release - press).manhattanLength() > 4 || box.width() * box.height() > 1200;
}

void HWRMainWin::mousePressEvent(QMouseEvent *event)
{
    if (m_penState == PenDown)
        return;
    // A running timeout could end the cycle and clear the ink in the middle of the stroke.
    m_timer->stop();
    findPanelWindow();
    m_press = m_strokeMin = m_strokeMax = event->pos();
    m_points = {event->pos()};
    m_penState = PenDown;
}

void HWRMainWin::mouseMoveEvent(QMouseEvent *event)
{
    if (m_penState != PenDown)
        return;
    m_timer->stop();
    hwrWiden(m_strokeMin, m_strokeMax, event->pos());
    const QPoint previous = m_points.last();
    m_points.append(event->pos());
    // Only the new segment is repainted; the 4 pixels around it leave room for the pen's width and
    // round caps.
    update(QRect(previous, event->pos()).normalized().adjusted(-4, -4, 4, 4));
}

void HWRMainWin::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_penState != PenDown)
        return;
    m_penState = PenReleased;
    // True means a stroke, despite the name; a tap has been dealt with completely inside the call.
    if (handleTap(event->pos())) {
        m_points.append(event->pos());
        renderStrokeImage();
        redrawStrokeImages();
        // A deleting stroke is a command, not writing, so it is not sent to the engine, and its
        // ink goes together with any other stored ink.
        if (scratchOutWords()) {
            resetInk();
        } else {
            m_strokes->addStrokeRect(m_strokeMin.x(), m_strokeMin.y(), m_strokeMax.x(),
                                     m_strokeMax.y());
            sendStroke();
        }
        emit mSendCommitEndSignal(false);
        m_points.clear();
        update();
    }
    // Restarted after a tap as well, since the press stopped it.
    m_timer->start();
}

bool HWRMainWin::handleTap(const QPoint &at)
{
    hwrWiden(m_strokeMin, m_strokeMax, at);
    if (hwrIsStroke(m_press, at, QRect(m_strokeMin, m_strokeMax)))
        return true;
    ShowResultWid *hit = nullptr;
    for (ShowResultWid *w : m_words) {
        if (w->geometry().contains(at)) {
            hit = w;
            break;
        }
    }
    if (hit) {
        mSelectShowWidSlot(hit);
    } else {
        m_candidates->hide();
        // The ink not yet recognised stays on the panel.
        m_ink = m_background;
        redrawStrokeImages();
    }
    m_penState = PenUp;
    m_points.clear();
    update();
    return false;
}

void HWRMainWin::renderStrokeImage()
{
    // The margin is 15 pixels at width 3, so a 100 by 40 box gives a 130 by 70 image. The stored
    // origin is moved back by the same margin, which puts the ink where it was drawn.
    const int m = 5 * m_penWidth;
    const QRect box(m_strokeMin, m_strokeMax);
    QImage image(box.width() + 2 * m, box.height() + 2 * m, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Width 3 less 1 equals the 2 of the live line in paintEvent, so the ink keeps its thickness
    // at release.
    p.setPen(QPen(m_colour, m_penWidth - 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.translate(m - box.left(), m - box.top());
    if (m_points.size() == 1)
        p.drawPoint(m_points.first());
    else
        p.drawPolyline(m_points.constData(), m_points.size());
    p.end();
    m_strokeImages.append(image);
    m_strokeOrigins.append(QPoint(box.left() - m, box.top() - m));
}

// Draws on top of what m_ink already holds; to make a stroke disappear, m_background has to be put
// back first.
void HWRMainWin::redrawStrokeImages()
{
    QPainter p(&m_ink);
    for (int i = 0; i < m_strokeImages.size(); ++i)
        p.drawImage(m_strokeOrigins[i], m_strokeImages[i]);
}

void HWRMainWin::sendStroke()
{
    m_x.assign(size_t(m_points.size()), 0.0f);
    m_y.assign(size_t(m_points.size()), 0.0f);
    for (int i = 0; i < m_points.size(); ++i) {
        m_x[size_t(i)] = float(m_points[i].x());
        m_y[size_t(i)] = float(m_points[i].y());
    }
    if (!m_handles.engine)
        return;
    if (!voim_addStroke(m_handles.engine, m_handles.recognizer, m_x.data(), 1, m_y.data(), 1,
                        int(m_points.size())))
        voim_getError(m_handles.engine);
}

void HWRMainWin::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(0, 0, m_ink);
    if (m_penState == PenDown && m_points.size() > 1) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(m_points.constData(), m_points.size());
    }
}

bool HWRMainWin::event(QEvent *event)
{
    if (event->type() == QEvent::Type(HwrResultEvent::Type))
        takeStableResult(static_cast<HwrResultEvent *>(event)->wParam);
    return QWidget::event(event);
}

void HWRMainWin::takeStableResult(int index)
{
    if (index < 0 || index >= m_strokes->lastStrokes.size())
        return;
    // lastStrokes holds a zero-based index, so one more is the number of strokes used since the
    // cycle began. If results end at strokes 2 and then 4, the first drops 3 images and the second
    // 5 - 3 = 2.
    const int consumed = m_strokes->lastStrokes[index] + 1;
    if (m_strokesConsumed < consumed) {
        dropStrokeImages(consumed - m_strokesConsumed);
        m_strokesConsumed = consumed;
    }
    layoutResult(index);
}

// Removes the oldest images first. With fewer than count left, as can happen after resetInk,
// nothing is removed.
void HWRMainWin::dropStrokeImages(int count)
{
    if (m_strokeImages.size() >= count) {
        m_strokeImages.remove(0, count);
        m_strokeOrigins.remove(0, count);
        m_ink = m_background;
        redrawStrokeImages();
    }
    update();
}

void HWRMainWin::mRecognizeTimeout()
{
    // The timer is single-shot, so it must be started again to keep waiting for a result.
    if (!hwrResultReady) {
        m_timer->start();
        return;
    }
    m_timer->stop();
    emit mSendCommitEndSignal(true);
    if (m_strokes->characters.isEmpty())
        return;
    // This last layout reads the stroke manager, so it has to come before clear(). The word count
    // comes after it, because it includes the widgets just shown; the next cycle continues behind
    // them.
    layoutResult(m_strokes->characters.size() - 1);
    m_strokes->clear();
    m_strokesConsumed = 0;
    m_shownWords = visibleLeadingWords();
    m_ink = m_background;
    m_strokeImages.clear();
    m_strokeOrigins.clear();
    m_points.clear();
    // Nothing is left being written or recognised: the panel may be committed. (The
    // cycle's reset clears the library's final flag, so the pen state has to say it.)
    m_penState = PenUp;
    if (m_handles.engine)
        voim_commit(m_handles.engine, m_handles.recognizer);
    removeConsoleCancel();
    update();
}

// Deleting words shifts m_words, so the count is taken again before the next layout uses it as its
// starting index.
void HWRMainWin::resetInk()
{
    m_shownWords = visibleLeadingWords();
    m_ink = m_background;
    m_strokeImages.clear();
    m_strokeOrigins.clear();
    update();
}

int HWRMainWin::visibleLeadingWords() const
{
    int n = 0;
    while (n < m_words.size() && m_words[n]->isVisible())
        ++n;
    return n;
}
