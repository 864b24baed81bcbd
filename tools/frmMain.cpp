/*
 * Shows a still of the desktop, veiled except for a rectangle that the mouse draws, moves or
 * resizes in a fixed proportion, and sends out the accepted rectangle. A press settles which area
 * was hit, the moves that follow work on that area, and the release evens the size and brings the
 * size bar back. The free functions decide hits, bar placement and the accepted rectangle from
 * plain numbers, while the dialog holds the state. The proportion must be set before the default
 * rectangle is laid out, and the desktop must be grabbed before the veil is laid.
 */
#include "tools/frmMain.h"

#include "main/ProgramGlobals.h"
#include "platform/DesktopGrab.h"
#include "platform/LargeImage.h"
#include "platform/PromptService.h"
#include "recording/RecordSettingDialog.h"
#include "tools/CaptureSelection.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {
// The four buttons in buildToolBar() add up to this width without gaps: 54 + 54 + 54 + 66 = 228.
const int BarWidth = 228;
const int BarHeight = 26;
const QColor FrameColour(0, 174, 255);
// Alpha 100 of 255 takes white from 255 down to about 155, so the desktop stays readable under the
// veil.
const QColor VeilColour(0, 0, 0, 100);

QString buttonLooks(const QString &normal, const QString &hover, const QString &down,
                    bool checkable)
{
    const QString base = QStringLiteral(":/images/VideoRecord/");
    // The four-argument arg() fills all places in one go, and %1 is reused for the folder in each
    // rule.
    QString sheet = QStringLiteral("QPushButton{background:transparent;border-image:url(%1%2);}"
                                   "QPushButton:hover{border-image:url(%1%3);}"
                                   "QPushButton:pressed{border-image:url(%1%4);}")
                        .arg(base, normal, hover, down);
    // The checked rule has to come last: with equal weight the later rule wins, so a chosen button
    // keeps its pressed picture even under the pointer.
    if (checkable)
        sheet += QStringLiteral("QPushButton:checked{border-image:url(%1%2);}").arg(base, down);
    return sheet;
}

QPushButton *barButton(QWidget *bar, int width, const QString &looks, bool checkable)
{
    auto *b = new QPushButton(bar);
    b->setFixedSize(width, BarHeight);
    b->setCursor(Qt::PointingHandCursor);
    // Without focus on the buttons, the keyboard stays with the overlay, whose key handlers listen
    // for Esc.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCheckable(checkable);
    b->setStyleSheet(looks);
    return b;
}

// Both ends count: with c = 100 and t = 5, the values 95 to 105 are near.
bool near(int value, int c, int t)
{
    return c - t <= value && value <= c + t;
}

Qt::CursorShape cursorOf(int area)
{
    switch (area) {
    case frmMain::LeftEdge:
    case frmMain::RightEdge:
        return Qt::SizeHorCursor;
    case frmMain::TopEdge:
    case frmMain::BottomEdge:
        return Qt::SizeVerCursor;
    case frmMain::TopLeft:
    case frmMain::BottomRight:
        return Qt::SizeFDiagCursor;
    case frmMain::BottomLeft:
        return Qt::SizeBDiagCursor;
    // The top right corner carries the close square, so it shows a hand instead of a diagonal
    // resize arrow.
    case frmMain::TopRight:
        return Qt::PointingHandCursor;
    case frmMain::Inside:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}
}

// Left is tested before right and top before bottom, so on a selection narrower than the tolerance
// bands the left or top handle wins. The result is Inside when no edge is near, even for a point
// far away; frmMainHoverArea() rules such points out first.
int frmMainHitTest(int x, int y, int l, int t, int r, int b, int tolerance)
{
    if (near(x, l, tolerance))
        return near(y, t, tolerance) ? frmMain::TopLeft
               : near(y, b, tolerance) ? frmMain::BottomLeft : frmMain::LeftEdge;
    if (near(x, r, tolerance))
        return near(y, t, tolerance) ? frmMain::TopRight
               : near(y, b, tolerance) ? frmMain::BottomRight : frmMain::RightEdge;
    return near(y, t, tolerance) ? frmMain::TopEdge
           : near(y, b, tolerance) ? frmMain::BottomEdge : frmMain::Inside;
}

int frmMainHoverArea(int x, int y, int l, int t, int r, int b, int tolerance)
{
    // r is one past the last pixel, hence the -1 for an inclusive edge. With r = 840 and tolerance
    // 5 this is 844.
    const int growRight = r + tolerance - 1;
    const int growTop = t - tolerance;
    // The square is 24 pixels a side and is tested before the handles. At tolerance 5 it spans r -
    // 8 to r + 15 and t - 17 to t + 6, which covers the whole top right corner, so a left press
    // there closes and does not resize.
    if (x >= growRight - 12 && x <= growRight + 11 && y >= growTop - 12 && y <= growTop + 11)
        return frmMain::TopRight;
    const QRect grown(QPoint(l - tolerance, t - tolerance), QPoint(growRight, b + tolerance - 1));
    if (grown.contains(x, y))
        return frmMainHitTest(x, y, l, t, r, b, tolerance);
    return frmMain::Outside;
}

QPoint frmMainToolBarPlace(int right, int bottom, int screenHeight)
{
    // The bar's right end lines up with the selection's right edge, and a selection near the left
    // border pushes it to 0 so that it does not start off the screen.
    int x = right - BarWidth;
    if (x <= 0)
        x = 0;
    int y = bottom + 12;
    // On a screen 1080 high, a selection ending at 1080 would put the bar at 1092, so it goes to
    // 1080 - 26 - 12 = 1042, inside the selection.
    if (y > screenHeight)
        y = bottom - BarHeight - 12;
    return QPoint(x, y);
}

QRect frmMainAcceptedRect(int l, int t, int r, int b, int storedRatio, int ratioW, int ratioH)
{
    // Any other stored ratio keeps the selection's exact size; only the corners change from one
    // past the end to inclusive.
    if (storedRatio != 1 && storedRatio != 2)
        return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    int w = r - l;
    const int rest = w % 8;
    // Rounds to the nearest multiple of 8, with a tie going up: 403 becomes 400 and 404 becomes
    // 408. The result can therefore pass the old right edge by up to 4 pixels.
    w = rest < 4 ? w - rest : w + 8 - rest;
    // Dividing first drops the remainder, and an odd height is then raised by one: at 16:9 a width
    // of 400 gives 25 * 9 = 225, then 226.
    int h = w / ratioW * ratioH;
    if (h % 2 != 0 && h != 1)
        ++h;
    return QRect(QPoint(l, t), QPoint(l + w - 1, t + h - 1));
}

QPixmap frmMainVeiled(const QPixmap &shot, const QColor &veil)
{
    const QImage source = shot.toImage();
    if (source.isNull())
        return shot;
    // One pass: each band is copied and veiled while it is still in the cache, instead
    // of copying the whole picture and then blending the whole copy.
    QImage veiled = LargeImage::make(source.size(), source.format());
    // The two images may pad their rows differently, so only the shorter row length is copied and
    // each image is stepped by its own stride.
    const int rowBytes = qMin(source.bytesPerLine(), veiled.bytesPerLine());
    // The pointer is taken before the painter opens on the image, so rows can be written directly
    // between the painter's fills.
    uchar *out = veiled.bits();
    QPainter painter(&veiled);
    const int band = 32;
    for (int y = 0; y < source.height(); y += band) {
        // The last band may be shorter: 1080 rows make 33 bands of 32 and one of 24. In each band
        // the copy must come before the fill, or it would wipe out the veil.
        const int rows = qMin(band, source.height() - y);
        for (int r = y; r < y + rows; ++r)
            std::memcpy(out + qsizetype(r) * veiled.bytesPerLine(), source.constScanLine(r), size_t(rowBytes));
        painter.fillRect(QRect(0, y, source.width(), rows), veil);
    }
    // The painter must let go of the image before the image is moved into the pixmap.
    painter.end();
    return QPixmap::fromImage(std::move(veiled), Qt::NoFormatConversion);
}

frmMain::frmMain(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The bar comes first because the ratio buttons are checked below and setDefaultRect() moves
    // and shows the bar.
    buildToolBar();
    setMouseTracking(true);
    // The picture covers the whole overlay: no background fill under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    closeIcon = QPixmap(QStringLiteral(":/images/VideoRecord/close.png"));
    selection = new CaptureSelection;
    selection->init(ScreenWidth, ScreenHeight);
    // Checking a button by code does not emit buttonClicked, so sltChangeSize() does not run here
    // and the proportion is set separately.
    const int stored = RecordSettingDialog::readRatio();
    (stored == 1 ? ratio43Button : ratio169Button)->setChecked(true);
    setProportion(stored == 2 ? 2 : 1);
    setDefaultRect();
    infoBox = QPixmap(270, 30);
    resize(selection->boundWidth(), selection->boundHeight());
    grabDesktop();
    setWindowOpacity(1.0);
    // The connection is made by name at run time, so the parent needs a slot with exactly this
    // signature but its type need not be known here.
    if (parent)
        connect(this, SIGNAL(sigSetRect(QRect)), parent, SLOT(sltSetCaptureRect(QRect)));
    // Shows the overlay, veils the picture grabbed above and blackens infoBox, whose pixels are
    // undefined until then.
    toggle();
    move(0, 0);
    // A stored 3 starts with the whole screen selected, replacing the default rectangle.
    // frmMainAcceptedRect() does not round the size for this value.
    if (stored == 3) {
        selection->setStartPoint(0, 0);
        selection->setEndPoint(ScreenWidth, ScreenHeight);
        update();
        placeToolBar();
    }
}

// The selection is owned through a plain pointer; the bar, its buttons and the group go with their
// Qt parents.
frmMain::~frmMain()
{
    delete selection;
}

void frmMain::buildToolBar()
{
    toolBar = new QLabel(this);
    toolBar->setFixedSize(BarWidth, BarHeight);
    toolBar->setStyleSheet(
        QStringLiteral("QLabel:enabled {border-image: url(:/images/VideoRecord/frm_tool_bar.png);}"));
    toolBar->hide();
    ratio43Button = barButton(toolBar, 54,
                              buttonLooks(QStringLiteral("four_three.png"), QStringLiteral("four_three_h.png"),
                                          QStringLiteral("four_three_h_p.png"), true),
                              true);
    ratio169Button = barButton(toolBar, 54,
                               buttonLooks(QStringLiteral("sixteen_nine.png"), QStringLiteral("sixteen_nine_h.png"),
                                           QStringLiteral("sixteen_nine_h_p.png"), true),
                               true);
    fullScreenButton = barButton(toolBar, 54,
                                 buttonLooks(QStringLiteral("fullScreen.png"), QStringLiteral("fullScreen_h.png"),
                                             QStringLiteral("fullScreen_h_p.png"), true),
                                 true);
    doneButton = barButton(toolBar, 66,
                           buttonLooks(QStringLiteral("complish.png"), QStringLiteral("complish_h.png"),
                                       QStringLiteral("complish_h.png"), false),
                           false);
    ratio43Button->setToolTip(tr("4:3"));
    ratio169Button->setToolTip(tr("16:9"));
    fullScreenButton->setToolTip(tr("Full screen"));
    doneButton->setToolTip(tr("Done"));
    auto *row = new QHBoxLayout(toolBar);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {ratio43Button, ratio169Button, fullScreenButton, doneButton})
        row->addWidget(b);
    sizeGroup = new QButtonGroup(this);
    sizeGroup->setExclusive(true);
    // No ids are passed, so QButtonGroup hands out -2, -3 and -4 in the order of these calls.
    // SizeId relies on that order, and swapping two lines would swap what the buttons do.
    sizeGroup->addButton(ratio43Button);
    sizeGroup->addButton(ratio169Button);
    sizeGroup->addButton(fullScreenButton);
    connect(sizeGroup, qOverload<int>(&QButtonGroup::buttonClicked), this, &frmMain::sltChangeSize);
    connect(doneButton, &QPushButton::clicked, this, &frmMain::sltSetRect);
}

QPushButton *frmMain::sizeButton(int id) const
{
    return qobject_cast<QPushButton *>(sizeGroup->button(id));
}

// Only 2 selects 16:9; any other value falls back to 4:3. The two numbers change together because
// the drag arithmetic divides by one and multiplies by the other.
void frmMain::setProportion(int ratio)
{
    ratioW = ratio == 2 ? 16 : 4;
    ratioH = ratio == 2 ? 9 : 3;
}

// The corner is placed as if for a centred 400 x 400 square, then the height is cut to the
// proportion: 300 at 4:3, 225 at 16:9. On 1920 x 1080 at 4:3 that runs from (760, 340) to (1160,
// 640).
void frmMain::setDefaultRect()
{
    const int W = selection->boundWidth();
    const int H = selection->boundHeight();
    const int x = int((W - 400) * 0.5);
    const int y = int((H - 400) * 0.5);
    selection->setStartPoint(x, y);
    selection->setEndPoint(x + 400, y + 400);
    selection->setEndPoint(x + 400, y + int(400.0 / ratioW * ratioH));
    placeToolBar();
}

void frmMain::placeToolBar()
{
    toolBar->move(frmMainToolBarPlace(selection->right(), selection->bottom(), ScreenHeight));
    toolBar->show();
    update();
}

void frmMain::grabDesktop()
{
    // An empty size still yields a 1 x 1 picture below, so the painter has something valid to open
    // on.
    const QSize size(selection->boundWidth(), selection->boundHeight());
    const QPixmap desktop = DesktopGrab::grab(QRect(QPoint(0, 0), size));
    if (!desktop.isNull() && desktop.size() == size) {
        screenShot = desktop;
    } else {
        // A screen smaller than the desktop size the program knows: the rest stays grey.
        screenShot = QPixmap(size.isEmpty() ? QSize(1, 1) : size);
        screenShot.fill(Qt::darkGray);
        QPainter p(&screenShot);
        p.drawPixmap(0, 0, desktop);
    }
    // Shared until it is veiled, which makes the dimmed picture anew.
    dimmedShot = screenShot;
}

void frmMain::toggle()
{
    setVisible(!isVisible());
    // The veil goes over whatever dimmedShot holds, so it expects the unveiled picture that
    // grabDesktop() leaves there.
    dimmedShot = frmMainVeiled(dimmedShot, VeilColour);
    QPainter box(&infoBox);
    box.fillRect(infoBox.rect(), Qt::black);
}

int frmMain::grabScreen()
{
    // Starts from a new selection, so nothing of the last rectangle survives, but the proportion
    // chosen last still shapes the default one.
    delete selection;
    selection = new CaptureSelection;
    selection->init(ScreenWidth, ScreenHeight);
    setDefaultRect();
    resize(selection->boundWidth(), selection->boundHeight());
    grabDesktop();
    // The veil and the black box as toggle() lays them; the modal run shows the overlay.
    dimmedShot = frmMainVeiled(dimmedShot, VeilColour);
    infoBox.fill(Qt::black);
    pressed = false;
    toolBar->show();
    repaint();
    // The hide() in exitFrmMain() ends this loop without setting a result, so accepting and
    // cancelling return the same value. The choice itself travels through sigSetRect.
    return exec();
}

void frmMain::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, dimmedShot);
    const int l = selection->left();
    const int t = selection->top();
    const int w = selection->width();
    const int h = selection->height();
    const int r = selection->right();
    const int b = selection->bottom();
    if (w != 0 && h != 0) {
        // The undimmed still is copied from the same coordinates it is drawn to, which makes the
        // selection look like a hole in the veil.
        p.drawPixmap(l, t, screenShot, l, t, w, h);
        p.setPen(QPen(FrameColour, 1, Qt::SolidLine));
        p.drawRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)));
        p.setPen(QPen(FrameColour, 5));
        for (const QPoint &handle : {QPoint(l, t), QPoint(l, b), QPoint(r, t), QPoint(r, b),
                                     QPoint(l + w / 2, t), QPoint(l + w / 2, b),
                                     QPoint(l, t + h / 2), QPoint(r, t + h / 2)})
            p.drawPoint(handle);
    }
    p.setPen(Qt::white);
    // With nothing selected, only a small box with the pointer's coordinates is drawn, and the
    // method returns before the close icon.
    if (w == 0 && h == 0) {
        const QPoint pointer = mapFromGlobal(QCursor::pos());
        int x = pointer.x() + 20;
        int y = pointer.y() + 20;
        // The box flips to the pointer's other side near the border: on a width of 1920, a pointer
        // at 1850 gives 1950, so the box starts at 1750.
        if (pointer.x() + tipSize[0] + 20 > ScreenWidth)
            x = pointer.x() - tipSize[0] - 20;
        if (pointer.y() + tipSize[1] + 20 > ScreenHeight)
            y = pointer.y() - tipSize[1] - 20;
        p.drawPixmap(x, y, infoBox.scaled(80, 15));
        p.drawText(x, y + 14, tr("(%1 x %2)").arg(pointer.x()).arg(pointer.y()));
        return;
    }
    // The label is 30 high and sits 32 above the selection when there is room, otherwise inside
    // its top left corner. Its first line gives the position, the second the size.
    if (t > 32) {
        p.drawPixmap(l, t - 32, infoBox.scaled(80, 30));
        p.drawText(l + 2, t - 20, tr("(%1 x %2)").arg(l).arg(t));
        p.drawText(l + 2, t - 6, tr("(%1 x %2)").arg(w).arg(h));
    } else {
        p.drawPixmap(l, t, infoBox.scaled(80, 30));
        p.drawText(l + 2, t + 12, tr("(%1 x %2)").arg(l).arg(t));
        p.drawText(l + 2, t + 26, tr("(%1 x %2)").arg(w).arg(h));
    }
    p.drawPixmap(r - 12, t - 12, closeIcon.scaled(24, 24));
}

// Sets area, which a later drag keeps using until the next hover, and matches the cursor to it.
void frmMain::hover(const QPoint &pos)
{
    area = frmMainHoverArea(pos.x(), pos.y(), selection->left(), selection->top(),
                            selection->right(), selection->bottom(), tolerance);
    cursorShape = QCursor(cursorOf(area));
    setCursor(cursorShape);
}

void frmMain::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    // A press lands where the pointer last hovered; a press without a move before it
    // (a touch) takes its area from the press itself.
    hover(pos);
    pressed = true;
    moved = false;
    // resizeFrom() measures from these edges, since the live selection changes with every move of
    // the drag.
    pressLeft = selection->left();
    pressRight = selection->right();
    pressTop = selection->top();
    pressBottom = selection->bottom();
    if (area == Outside) {
        // The start moves at once so that a drag can span from here; the old one is kept for a
        // click that never becomes a drag.
        savedStart = selection->startPoint();
        selection->setStartPoint(pos.x(), pos.y());
        pressPoint = pos;
    } else if (area == Inside) {
        lastPos = pos;
    } else if (area == TopRight && event->button() == Qt::LeftButton) {
        exitFrmMain();
    }
    update();
    // The right button leaves the overlay wherever it is pressed.
    if (event->buttons() & Qt::RightButton)
        exitFrmMain();
}

void frmMain::mouseMoveEvent(QMouseEvent *event)
{
    // Without a drag under way the pointer only updates the area and cursor. The button check also
    // covers a release that never arrived here.
    if (!pressed || event->buttons() == Qt::NoButton) {
        hover(event->pos());
        update();
        return;
    }
    moved = true;
    const QPoint pos = event->pos();
    if (area == Outside) {
        dragNew(pos);
    } else if (area == Inside) {
        // The shift is relative to the previous move, so lastPos has to be renewed each time or
        // the distance would be added again.
        selection->moveBy(pos.x() - lastPos.x(), pos.y() - lastPos.y());
        toolBar->move(frmMainToolBarPlace(selection->right(), selection->bottom(), ScreenHeight));
        lastPos = pos;
    } else {
        resizeFrom(pos);
    }
    update();
}

// The width follows the pointer, the height is derived from it, and the vertical movement only
// decides between up and down. A position that would leave the screen is ignored, so the last
// valid end stays.
void frmMain::dragNew(const QPoint &pos)
{
    if (toolBar->isVisible())
        toolBar->hide();
    const int x = pos.x();
    const int y = pos.y();
    // Level with the press there is no up or down to choose from, so the move is skipped.
    if (x > ScreenWidth || x < 0 || y == pressPoint.y())
        return;
    const int dx = x - pressPoint.x();
    const int dy = y - pressPoint.y();
    // At 4:3 a press at (100, 100) dragged to (303, 150) gives 203 / 4 * 3 = 150, so the end is
    // (303, 250). q carries the sign of dx, which is why the next lines add it when both
    // directions agree and subtract it when they differ.
    const int q = dx / ratioW * ratioH;
    const bool sameSign = (dx > 0 && dy > 0) || (dx < 0 && dy < 0);
    const int newY = sameSign ? pressPoint.y() + q : pressPoint.y() - q;
    if (newY < 0 || newY > ScreenHeight)
        return;
    selection->setEndPoint(x, newY);
}

// Each handle keeps an opposite corner fixed as the anchor and computes the other end from the
// pointer. Left and right edges derive the height, top and bottom edges the width.
void frmMain::resizeFrom(const QPoint &pos)
{
    if (toolBar->isVisible())
        toolBar->hide();
    const int x = pos.x();
    const int y = pos.y();
    const int L = pressLeft, R = pressRight, T = pressTop, B = pressBottom;
    QPoint anchor;
    QPoint end;
    auto across = [this](int d) { return std::abs(d) / ratioW * ratioH; };
    auto along = [this](int d) { return std::abs(d) / ratioH * ratioW; };
    switch (area) {
    // With the right edge at 1160 and the top at 340, dragging to x = 700 at 4:3 gives 460 / 4 * 3
    // = 345, so the end is (700, 685).
    case LeftEdge:
        anchor = QPoint(R, T);
        end = QPoint(x, T + across(x - anchor.x()));
        break;
    case RightEdge:
        anchor = QPoint(L, T);
        end = QPoint(x, T + across(x - anchor.x()));
        break;
    case TopEdge:
        anchor = QPoint(L, B);
        end = QPoint(L + along(y - B), y);
        break;
    case BottomEdge:
        anchor = QPoint(L, T);
        end = QPoint(L + along(y - T), y);
        break;
    case TopLeft:
        anchor = QPoint(R, B);
        // Once the pointer crosses the anchor's x, the rectangle flips to the other side
        // vertically as well; the other corners do the same.
        end = QPoint(x, x > R ? B + across(x - R) : B - across(x - R));
        break;
    case TopRight:
        anchor = QPoint(L, B);
        end = QPoint(x, x < L ? B + across(x - L) : B - across(x - L));
        break;
    case BottomLeft:
        anchor = QPoint(R, T);
        end = QPoint(x, x > R ? T - across(x - R) : T + across(x - R));
        break;
    case BottomRight:
        anchor = QPoint(L, T);
        end = QPoint(x, x < L ? T - across(x - L) : T + across(x - L));
        break;
    default:
        return;
    }
    // Relies on the four corners standing next to each other in Area. Their derived y can fall
    // above the screen, so they get the extra test below.
    const bool corner = area >= TopLeft && area <= BottomRight;
    if (end.x() > ScreenWidth || end.y() > ScreenHeight || anchor.x() < 0 || anchor.y() < 0
        || (corner && end.y() < 0))
        return;
    // Start becomes the fixed anchor, which need not be the top left corner.
    selection->setStartPoint(anchor.x(), anchor.y());
    selection->setEndPoint(end.x(), end.y());
}

void frmMain::mouseReleaseEvent(QMouseEvent *)
{
    // A click outside without a drag keeps the rectangle: its start goes back.
    if (!moved && area == Outside)
        selection->setStartPoint(savedStart.x(), savedStart.y());
    moved = false;
    pressed = false;
    // Evening comes before the bar is placed, so the bar lines up with the final edges.
    evenSize();
    if (selection->width() != 0 && selection->height() != 0 && toolBar->isHidden())
        placeToolBar();
}

// Trims an odd side by one pixel, 401 x 301 to 400 x 300, and re-anchors the selection at its top
// left corner. A side of 1 is left alone, as trimming would reduce it to nothing.
void frmMain::evenSize()
{
    int w = selection->width();
    int h = selection->height();
    if (w % 2 == 0 && h % 2 == 0)
        return;
    if (w % 2 != 0 && w != 1)
        --w;
    if (h % 2 != 0 && h != 1)
        --h;
    const int l = selection->left();
    const int t = selection->top();
    selection->setStartPoint(l, t);
    selection->setEndPoint(l + w, t + h);
    update();
}

void frmMain::mouseDoubleClickEvent(QMouseEvent *)
{
    // area still comes from the first click's press, so only a double click within the rectangle
    // accepts it.
    if (area == Inside)
        sltSetRect();
}

// Keys are not passed on to QDialog, so Enter and Esc do not trigger its own accept or reject
// handling.
void frmMain::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        exitFrmMain();
}

void frmMain::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        exitFrmMain();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    qDebug() << "frmMain::closeEvent";
    QDialog::closeEvent(event);
}

void frmMain::sltChangeSize(int id)
{
    if (id == FullScreen) {
        // The flag makes sltSetRect() send the full screen whatever the selection says. The
        // proportion and the stored ratio stay as they were.
        wholeScreen = true;
        selection->setStartPoint(0, 0);
        selection->setEndPoint(ScreenWidth, ScreenHeight);
        placeToolBar();
        return;
    }
    if (id == Ratio43)
        switchTo43();
    else if (id == Ratio169)
        switchTo169();
}

void frmMain::switchTo43()
{
    // Coming back from the whole screen there is no useful rectangle to convert, so the default
    // one is laid out and the stored ratio is not touched.
    if (wholeScreen) {
        setProportion(1);
        setDefaultRect();
        wholeScreen = false;
        return;
    }
    if (ratioW == 4)
        return;
    setProportion(1);
    const QPoint start = selection->startPoint();
    const QPoint end = selection->endPoint();
    if (start != end) {
        const int dx = end.x() - start.x();
        const int dy = end.y() - start.y();
        // The two keep flags let switching back and forth restore the size instead of shrinking
        // it. From 4:3 at 400 x 300, 16:9 keeps the width and gives 400 x 225; coming back keeps
        // the width again and gives 400 x 300.
        if (keepWidthFor16by9) {
            int h = dx / 4 * 3;
            int w = dx;
            // If the taller shape would pass the bottom, the height is cut and the width follows:
            // from y = 900 on a height of 1080, 400 x 300 becomes 240 x 180.
            if (start.y() + h > ScreenHeight) {
                h = ScreenHeight - start.y();
                w = h / 3 * 4;
            }
            selection->setEndPoint(start.x() + w, start.y() + h);
            keepHeightFor4by3 = false;
        } else {
            keepHeightFor4by3 = true;
            // Keeps the height instead: 400 x 225 becomes 225 / 3 * 4 = 300 wide, and the flag
            // lets switchTo169() widen it to 400 again.
            selection->setEndPoint(start.x() + dy / 3 * 4, end.y());
        }
    }
    placeToolBar();
    // sltSetRect() reads the stored ratio back to decide on rounding, so it must be written when
    // the proportion changes.
    RecordSettingDialog::writeRatio(1);
}

void frmMain::switchTo169()
{
    if (wholeScreen) {
        setProportion(2);
        setDefaultRect();
        wholeScreen = false;
        return;
    }
    if (ratioW == 16)
        return;
    setProportion(2);
    const QPoint start = selection->startPoint();
    const QPoint end = selection->endPoint();
    if (start != end) {
        const int dx = end.x() - start.x();
        const int dy = end.y() - start.y();
        if (keepHeightFor4by3) {
            int w = dy / 9 * 16;
            int h = dy;
            // The mirror of the check in switchTo43(), against the right border: from x = 1600 on
            // a width of 1920, 480 x 270 becomes 320 x 180.
            if (start.x() + w > ScreenWidth) {
                w = ScreenWidth - start.x();
                h = w / 16 * 9;
            }
            selection->setEndPoint(start.x() + w, start.y() + h);
            keepWidthFor16by9 = false;
        } else {
            keepWidthFor16by9 = true;
            selection->setEndPoint(end.x(), start.y() + dx / 16 * 9);
        }
    }
    placeToolBar();
    RecordSettingDialog::writeRatio(2);
}

void frmMain::sltSetRect()
{
    const QRect screen(0, 0, ScreenWidth, ScreenHeight);
    if (wholeScreen) {
        emit sigSetRect(QRect(QPoint(0, 0), QPoint(ScreenWidth - 1, ScreenHeight - 1)));
        exitFrmMain();
        return;
    }
    const QRect candidate = frmMainAcceptedRect(selection->left(), selection->top(), selection->right(),
                                                selection->bottom(), RecordSettingDialog::readRatio(),
                                                ratioW, ratioH);
    // The limit applies after rounding and to both sides. At 4:3 a width of 264 fails with a
    // height of 198, while 272 passes with 204. A refusal leaves the overlay open for another try.
    if (candidate.width() >= 200 && candidate.height() >= 200) {
        // The rounding to whole blocks of 8 may pass the screen's edge; the recorder can
        // only take what is on the screen.
        emit sigSetRect(candidate.intersected(screen));
        exitFrmMain();
        return;
    }
    PromptService::message(this, QMessageBox::Warning, tr("warning"),
                           tr("Too small region! Please select a region bigger than 200x200!"),
                           QMessageBox::Yes);
}

// Used for cancelling and after accepting alike, so the rectangle must be emitted before this
// clears the selection.
void frmMain::exitFrmMain()
{
    pressed = false;
    selection->setStartPoint(0, 0);
    selection->setEndPoint(0, 0);
    toolBar->hide();
    hide();
}
