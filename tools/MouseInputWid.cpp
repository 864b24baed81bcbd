// The mouse input panel: construction, the desktop picture and the choice of pen or tool.
#include "tools/MouseInputWid.h"

#include "board/BoardItemOrder.h"
#include "board/BoardManage.h"
#include "board/MessageBoxCount.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "main/ProgramGlobals.h"
#include "platform/DesktopGrab.h"
#include "platform/MessageBus.h"
#include "platform/PromptService.h"
#include "tools/Deform.h"
#include "tools/ezTools.h"
#include "tools/ezToolsMgr.h"

#include <QColorDialog>
#include <QCursor>
#include <QDebug>

MouseInputWid *MouseInputPanel = nullptr;

void resetMouseInputPanel()
{
    MouseInputPanel = nullptr;
}

namespace {
// Both the window title and the name the message bus listens under, so a sender that uses the old
// text no longer reaches the panel once this changes.
const char MouseInputTitle[] = "MouseInput2.8";
// While this is null, setBakImg grabs the real desktop.
QPixmap (*s_mouseInputDesktopSource)() = nullptr;
}

void MouseInputWid::setDesktopSource(QPixmap (*grab)())
{
    s_mouseInputDesktopSource = grab;
}

MouseInputWid::MouseInputWid(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , boardWindow(parent)
    , m_itemStore(std::make_unique<ezItemStore>())
    , m_canvas(std::make_unique<ezCanvas>())
    , m_toolsMgr(std::make_unique<ezToolsMgr>())
{
    // With these two attributes Qt does not clear the window before a paint, so paintEvent has to
    // cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QString::fromLatin1(MouseInputTitle));
    // The lower bound of 1 keeps the window from being empty while the screen size is still 0.
    setGeometry(0, 0, qMax(ScreenWidth, 1), qMax(ScreenHeight, 1));

    // Without a screen size the layer stays null: a press then gets no ink image, and
    // paintComposed fills the window with black.
    if (ScreenWidth > 0 && ScreenHeight > 0)
        layerImage = QImage(ScreenWidth, ScreenHeight, QImage::Format_ARGB32_Premultiplied);
    if (CurrentBoard)
        penStyle.colour = CurrentBoard->penStyle().colour;
    penStyle.font = defaultItemFont();
    itemArea.width = parent && parent->width() > 0 ? parent->width() : ScreenWidth;
    itemArea.height = parent && parent->height() > 0 ? parent->height() : ScreenHeight;
    m_context.width = itemArea.width;
    m_context.height = itemArea.height;
    m_context.owner = this;
    if (CurrentBoard) {
        m_context.eraserCursor = CurrentBoard->context().eraserCursor;
        m_context.eraserSize = CurrentBoard->context().eraserSize;
    }

    // The desktop is grabbed each time the panel is shown, not here: the program starts
    // without a screen-size grab it would never show.

    m_bus = new MessageBus(this);
    // The title is read here, so setWindowTitle has to come before. The result of winEvent is
    // dropped.
    if (!m_bus->listen(windowTitle(), [this](quint32 message, qint64 wParam, qint64 lParam) {
            winEvent(message, wParam, lParam);
        }))
        qWarning() << "[MouseInputWid] cannot take private messages";
    hide();
}

// Members are destroyed in reverse order of declaration, so the item store goes after the canvas
// that was given its items.
MouseInputWid::~MouseInputWid()
{
    // The global may already name another panel, which has to stay registered.
    if (MouseInputPanel == this)
        MouseInputPanel = nullptr;
    // The committed items go with the store.
    m_canvas->clearLocal();
}

// Starts the panel afresh on a new desktop picture. Earlier strokes vanish from view because the
// background is replaced, but their items stay in the store.
void MouseInputWid::setBakImg()
{
    removeOverlay();
    // A restore still pending from the magnifier would put the old desktop back at the next paint.
    restoreAfterZoom = false;
    // The screen may have changed size since the panel was made.
    if (ScreenWidth > 0 && ScreenHeight > 0)
        setGeometry(0, 0, ScreenWidth, ScreenHeight);
    desktopPicture = s_mouseInputDesktopSource ? s_mouseInputDesktopSource() : DesktopGrab::grab();
    desktopImage = desktopPicture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The three images share their pixels until one is painted on. desktopImage is left unpainted,
    // because the ClearAll message goes back to it.
    layerImage = desktopImage;
    backgroundImage = desktopImage;
    repaint();
}

// m_spotlight and m_magnifier keep their pointers, so the next choice shows the same tool again.
void MouseInputWid::removeOverlay()
{
    if (ezTools *tool = m_canvas->toolOverlay()) {
        tool->reset();
        m_canvas->clearOverlay();
    }
}

void MouseInputWid::choosePen(int code)
{
    inputMode = DrawingMode;
    penCode = code;
    setCursor(Qt::ArrowCursor);
    removeOverlay();
    eraserCursor = false;
    // In drawing mode with a pen, paintComposed runs to its end, which is where the picture saved
    // by respond_zoom comes back.
    repaint();
}

void MouseInputWid::respond_mouseMode()
{
}

void MouseInputWid::respond_panel()
{
}

void MouseInputWid::respond_openfile()
{
}

void MouseInputWid::respond_pencil()
{
    choosePen(PencilPen);
}

void MouseInputWid::respond_brushPen()
{
    choosePen(BrushPen);
}

void MouseInputWid::respond_lightPen()
{
    choosePen(LightPen);
}

void MouseInputWid::respond_eraser()
{
    inputMode = DrawingMode;
    penCode = EraserPen;
    const QPixmap picture(QStringLiteral(":/images/b_eraser.bmp"));
    setCursor(QCursor(picture, picture.width() / 2, picture.height() / 2));
    removeOverlay();
    // paintComposed returns early for the eraser, so the flag would stay set until a pen is
    // chosen, and the old backup would then undo the erasing.
    restoreAfterZoom = false;
    eraserCursor = true;
    repaint();
}

ezTools *MouseInputWid::spotlightTool()
{
    if (!m_spotlight)
        m_spotlight = m_toolsMgr->addTool(ezToolsMgr::Spotlight, itemArea);
    return m_spotlight;
}

ezTools *MouseInputWid::magnifierTool()
{
    if (!m_magnifier)
        m_magnifier = m_toolsMgr->addTool(ezToolsMgr::Magnifier, itemArea);
    return m_magnifier;
}

void MouseInputWid::respond_zoom()
{
    inputMode = ToolMode;
    setCursor(Qt::ArrowCursor);
    eraserCursor = false;
    // Saved before the lens is shown; the next pen choice brings this picture back.
    zoomBackup = backgroundImage;
    restoreAfterZoom = true;
    m_toolsMgr->toolCode = ezToolsMgr::Magnifier;
    // This call creates the magnifier if need be, so it has to come before setOverlay, which is
    // given the member directly.
    m_toolsMgr->currentTool = magnifierTool();
    m_canvas->setOverlay(m_magnifier);
    m_toolsMgr->setToolValue(LastMagnifierValue);
    if (ezTools *tool = m_canvas->toolOverlay())
        tool->reset();
    repaint();
}

void MouseInputWid::respond_spotlight()
{
    inputMode = ToolMode;
    setCursor(Qt::ArrowCursor);
    eraserCursor = false;
    // restoreAfterZoom is not touched, so a backup taken by respond_zoom survives a change from
    // magnifier to spotlight.
    m_toolsMgr->toolCode = ezToolsMgr::Spotlight;
    m_toolsMgr->currentTool = spotlightTool();
    m_canvas->setOverlay(m_spotlight);
    repaint();
}

void MouseInputWid::respond_colorSet()
{
    eraserCursor = false;
    // The slot can be called again while the dialog is running; the second call ends here.
    if (colourDialogOpen)
        return;
    colourDialogOpen = true;
    setMessageBoxActive(true);
    QColor chosen;
    {
        QColorDialog dialog(penStyle.colour, this);
        dialog.setWindowTitle(tr("Color Setting"));
        if (PromptService::exec(&dialog) == QDialog::Accepted)
            chosen = dialog.selectedColor();
    }
    setMessageBoxActive(false);
    colourDialogOpen = false;
    // A cancelled dialog leaves the colour as constructed, which is invalid, and nothing changes.
    if (!chosen.isValid())
        return;
    // The colour goes to the style new strokes are made with, to the board's pen so that both
    // agree, and to the item in progress.
    penStyle.colour = chosen;
    if (CurrentBoard)
        CurrentBoard->penStyle().colour = chosen;
    if (ezPaint *item = m_itemStore->currentItem())
        item->setColor(chosen);
    if (boardWindow)
        boardWindow->update();
}

void MouseInputWid::respond_screenCap()
{
    emit screen_c();
    // From here on respond_setcursor does nothing until the eraser is chosen again.
    eraserCursor = false;
}

// Swaps the eraser picture for an arrow and back while an input program erases. With a pen chosen
// eraserCursor is false, and the cursor stays as it is.
void MouseInputWid::respond_setcursor(bool arrow)
{
    if (!eraserCursor)
        return;
    if (arrow) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const QPixmap picture(m_context.eraserCursor);
    setCursor(QCursor(picture, picture.width() / 2, picture.height() / 2));
}
