// The mouse input panel's page keys and the private messages of an input program.
#include "tools/MouseInputWid.h"

#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "platform/KeySender.h"

#include <QMouseEvent>
#include <QTimer>

#include <climits>

namespace {
int s_mouseInputPageKeyDelayMs = 200;
// The mode and pen an input program's erase gesture interrupted, program-wide.
int s_mouseInputSavedMode = MouseInputWid::DrawingMode;
int s_mouseInputSavedPen = MouseInputWid::PencilPen;
}

void MouseInputWid::setPageKeyDelay(int ms)
{
    s_mouseInputPageKeyDelayMs = ms < 0 ? 200 : ms;
}

void MouseInputWid::respond_pageUp()
{
    sendPageKey(KeySender::PageUp);
}

void MouseInputWid::respond_pageDown()
{
    sendPageKey(KeySender::PageDown);
}

void MouseInputWid::sendPageKey(int virtualKey)
{
    eraserCursor = false;
    if (!isHidden())
        hide();
    // The window manager chooses the window in front only once the panel has left the
    // screen, so the front window is taken when the key goes, not before the wait.
    QTimer::singleShot(s_mouseInputPageKeyDelayMs, this, [virtualKey] {
        KeySender::focusFrontWindow();
        KeySender::sendKey(virtualKey);
    });
}

void MouseInputWid::sendSynthetic(QEvent::Type type, const QPoint &at)
{
    const QPointF p(at);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                      : Qt::LeftButton;
    QMouseEvent event(type, p, p, QPointF(mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    switch (type) {
    case QEvent::MouseButtonPress:
        mousePressEvent(&event);
        break;
    case QEvent::MouseMove:
        mouseMoveEvent(&event);
        break;
    default:
        mouseReleaseEvent(&event);
        break;
    }
}

bool MouseInputWid::winEvent(quint32 message, qint64 wParam, qint64 lParam)
{
    if (message < EraserDown || message > ClearAll)
        return false;
    if (isHidden() || inputMode == ToolMode)
        return false;
    // Only positions on the panel count; anything else is a stray or hostile number.
    const QPoint at(int(qBound<qint64>(-1, wParam, INT_MAX)),
                    int(qBound<qint64>(-1, lParam, INT_MAX)));
    if (message != ClearAll && !rect().contains(at))
        return false;
    switch (message) {
    case EraserDown:
        endStroke();
        repaint();
        s_mouseInputSavedMode = inputMode;
        s_mouseInputSavedPen = penCode;
        restoreAfterZoom = false;
        inputMode = DrawingMode;
        penCode = EraserPen;
        respond_setcursor(true);
        sendSynthetic(QEvent::MouseButtonPress, at);
        break;
    case EraserMove:
        if (m_itemStore->currentItem()) {
            sendSynthetic(QEvent::MouseMove, at);
            repaint();
        }
        break;
    case EraserUp:
        if (m_itemStore->currentItem()) {
            sendSynthetic(QEvent::MouseButtonRelease, at);
            inputMode = s_mouseInputSavedMode;
            penCode = s_mouseInputSavedPen;
            respond_setcursor(false);
        }
        break;
    default:
        endStroke();
        drawing = 0;
        m_canvas->clearLocal();
        // The panel's store owns its strokes: they go now, not only out of sight.
        m_itemStore->reset(true);
        backgroundImage = desktopImage;
        repaint();
        break;
    }
    return false;
}
