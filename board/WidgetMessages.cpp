// Private window messages to the board window: the tool panel's events, the global hot
// keys, outside eraser strokes, page clears and camera pictures.
#include "board/Widget.h"

#include "board/BoardManage.h"
#include "board/MessageBoxCount.h"
#include "board/QPanel.h"
#include "board/ToolCodes.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "main/ProgramGlobals.h"
#include "platform/MessageBus.h"
#include "recording/CloudUpLoad.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QSharedMemory>
#include <QThread>
#include <QtEndian>

// One slot for the board's tool settings, filled by saveBoardState() and read back by
// restoreBoardState() and eraserUp(). Each save overwrites the one before, so saves cannot be
// nested.
SavedBoardState OutsideEraserState;

void resetOutsideEraserState()
{
    OutsideEraserState = SavedBoardState();
}

namespace {
// These numbers have to match what the board controller uses: 103, 105 and 106 are tool modes, 224
// is a tool code, and 1 and 2 are values for setMode().
const int EraserToolMode = 103;
const int WholePageEraser = 224;
const int RecognitionToolMode = 106;
const int TextToolMode = 105;
const int DrawMode = 1;
const int SelectMode = 2;

// The camera's preview window, closed once its picture is on the page.
const char CameraPreviewTitle[] = "exhibition";
const int CameraPreviewPostMs = 200;

// Pointer positions from another program: held inside a range no screen reaches, so
// nothing computed from them can overflow.
int messageCoordinate(qint64 value)
{
    // The value is limited while it still has 64 bits, because a cast first could wrap round:
    // 5000000000 becomes 1000000.
    return int(qBound<qint64>(-1000000, value, 1000000));
}

// Pictures larger than this are not camera pictures.
const qint64 MaxCameraSide = 16384;
// Both limits apply. A picture of 16384 by 4096 has exactly this many pixels and passes, while
// 16384 by 16384 keeps to the side limit and is still refused.
const qint64 MaxCameraPixels = qint64(8192) * 8192;
}

bool isToolPanelMessage(quint32 message)
{
    return (message >= 2038 && message <= 2040) || (message >= 4024 && message <= 4031);
}

// Outside messages are refused while the window is hidden, while recognition is the tool mode, or
// while one of four tool codes is active. The values come in as arguments, so the rule can be
// checked without a window.
bool outsideMessagesAllowed(bool visible, int toolMode, int toolCode)
{
    if (!visible || toolMode == RecognitionToolMode)
        return false;
    return toolCode != 205 && toolCode != 206 && toolCode != 207 && toolCode != 209;
}

// Sorts a message in three steps: panel messages, the hot key, then the eraser, page and camera
// group. The first two are handled even when the window is hidden, because the permission test
// guards just the last group. The answer is false on every path.
bool Widget::winEvent(quint32 message, qint64 wParam, qint64 lParam)
{
    if (isToolPanelMessage(message)) {
        if (m_panel) {
            // The message number itself becomes the event type. sendEvent() delivers at once and
            // takes no ownership, so the event can live on the stack.
            QEvent event{QEvent::Type(message)};
            QCoreApplication::sendEvent(m_panel, &event);
        }
        return false;
    }
    if (message == WmHotKey) {
        handleHotKey(lParam);
        return false;
    }
    // The range test relies on the numbers of the whole group lying between MsgEraserDown and
    // MsgCameraOut. A new message outside that span would never reach the switch.
    if (message < MsgEraserDown || message > MsgCameraOut || !outsideMessagesAllowed())
        return false;

    const int x = messageCoordinate(wParam);
    const int y = messageCoordinate(lParam);
    switch (message) {
    case MsgEraserDown:
        eraserDown(x, y);
        break;
    case MsgEraserMove:
        eraserMove(x, y);
        break;
    case MsgEraserUp:
        eraserUp(x, y);
        break;
    case MsgClearPage:
        clearPageByMessage();
        break;
    case MsgCameraToPage:
        // The camera gets the raw wParam, since there it is a flag and not a position.
        cameraPictureToPage(wParam);
        break;
    case MsgCameraOut:
        cameraPictureOut();
        break;
    default:
        break;
    }
    return false;
}

bool Widget::outsideMessagesAllowed() const
{
    // The leading colons pick the free function, which the member of the same name would otherwise
    // hide.
    return ::outsideMessagesAllowed(isVisible(), m_board->toolMode(), m_board->toolCode());
}

QMouseEvent Widget::screenMouseEvent(int type, int x, int y) const
{
    const QPoint global(x, y);
    const auto eventType = QEvent::Type(type);
    // Qt reports a move with no causing button but the left one held, and a release with the left
    // button as cause but none held any more. A press has the left button in both places.
    const Qt::MouseButton button = eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = eventType == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                             : Qt::LeftButton;
    return QMouseEvent(eventType, QPointF(mapFromGlobal(global)), QPointF(global), button,
                       buttons, Qt::NoModifier);
}

void Widget::saveBoardState()
{
    OutsideEraserState.toolMode = m_board->toolMode();
    OutsideEraserState.toolCode = m_board->toolCode();
    OutsideEraserState.shapeCode = m_board->shapeCode();
    OutsideEraserState.mode = m_board->mode();
}

void Widget::setBoardState(int toolMode, int toolCode, int shapeCode, int mode)
{
    m_board->setToolMode(toolMode);
    // The tool settings are in place before setMode() runs, so its redraw already works with them.
    m_board->setToolCode(toolCode);
    m_board->setShapeCode(shapeCode);
    // A mode change clears the selection and redraws; staying in a mode keeps the page.
    if (m_board->mode() != mode)
        m_board->setMode(mode);
}

void Widget::restoreBoardState()
{
    setBoardState(OutsideEraserState.toolMode, OutsideEraserState.toolCode,
                  OutsideEraserState.shapeCode, OutsideEraserState.mode);
}

void Widget::eraserDown(int x, int y)
{
    m_board->cancelDrawing();
    m_board->dissolveSelection();
    m_contextMenu->hide();
    // The state is saved before the eraser settings go in; the other way round the eraser would be
    // saved as the tool to return to.
    saveBoardState();
    setBoardState(EraserToolMode, StrokeEraser, 0, DrawMode);
    if (m_panel)
        m_panel->setEraserLook(true);
    // The store and the canvas each keep their own idea of the selection, so both are cleared
    // before the redraw.
    m_board->store()->setSelection(nullptr);
    m_board->canvas()->setSelectedItem(nullptr);
    m_board->canvas()->redraw(false);
    update();
    setCursor(QCursor(QPixmap(m_board->context().eraserCursor)));
    QCursor::setPos(x, y);
    QMouseEvent press = screenMouseEvent(QEvent::MouseButtonPress, x, y);
    if (m_board->mousePress(&press))
        update();
}

void Widget::eraserMove(int x, int y)
{
    // Moves and releases count just while the board is drawing, so a stray one without a press
    // does nothing.
    if (!m_board->drawing())
        return;
    QCursor::setPos(x, y);
    QMouseEvent move = screenMouseEvent(QEvent::MouseMove, x, y);
    if (m_board->mouseMove(&move))
        update();
}

void Widget::eraserUp(int x, int y)
{
    if (!m_board->drawing())
        return;
    setCursor(Qt::ArrowCursor);
    QMouseEvent release = screenMouseEvent(QEvent::MouseButtonRelease, x, y);
    // The answer is kept until the end, so the repaint is asked for after the user's own tool is
    // back.
    const bool repaint = m_board->mouseRelease(&release);
    // An eraser that did not finish still counts as drawn until the flag goes; it is
    // dropped while the board is still in the eraser's mode.
    if (m_board->drawing())
        m_board->cancelDrawing();
    restoreBoardState();
    if (m_panel)
        m_panel->setEraserLook(false);
    // If the text tool was active before the stroke, the board ends up in select mode instead of
    // the mode just restored.
    if (OutsideEraserState.toolMode == TextToolMode)
        m_board->setMode(SelectMode);
    m_board->resetToolStates();
    if (repaint)
        update();
}

void Widget::clearPageByMessage()
{
    m_board->dissolveSelection();
    m_board->store()->setSelection(nullptr);
    m_board->canvas()->setSelectedItem(nullptr);
    m_contextMenu->hide();
    // With the handwriting pen in recognition mode the page is not cleared; just the selection,
    // the menu and the saved state change.
    if (m_board->toolMode() == RecognitionToolMode && m_board->toolCode() == HandwritingPen) {
        saveBoardState();
        return;
    }
    saveBoardState();
    // clearPage() runs under the whole-page eraser's settings, and the user's tool is put back
    // straight after it.
    setBoardState(EraserToolMode, WholePageEraser, 0, DrawMode);
    m_board->cancelDrawing();
    update();
    m_board->canvas()->redraw(false);
    m_board->clearPage();
    restoreBoardState();
    update();
}

void Widget::cameraPictureToPage(qint64 wParam)
{
    const QImage picture = readCameraPicture();
    if (!picture.isNull())
        m_board->insertImageData(picture, QPoint(200, 200));
    // A wParam of 0 asks for the preview to be closed, and this happens even when no picture could
    // be read.
    if (wParam == 0)
        closeCameraPreview();
    update();
}

void Widget::cameraPictureOut()
{
    QImage picture = readCameraPicture();
    // The pointer leads to a local picture, so a receiver must copy what it needs before it
    // returns. A failed read is sent out as a null picture.
    emit exhiImage(&picture);
}

// Checks the header of a bitmap by hand, so that sizes which do not fit the data are refused
// before Qt's reader sees them. Each refusal gives a null picture.
QImage cameraPictureFromBytes(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 size = bytes.size();
    const qint64 fileHeader = 14;
    // 14 bytes of file header and at least 12 of info header make 26, the least needed for the
    // reads up to offset 24. The length is tested first, so short data is never indexed.
    if (size < fileHeader + 12 || data[0] != 'B' || data[1] != 'M')
        return QImage();
    const qint64 offBits = qFromLittleEndian<quint32>(data + 10);
    const qint64 infoSize = qFromLittleEndian<quint32>(data + 14);
    // The pixels must start after both headers and inside the data. With a 40-byte info header,
    // offsets below 54 are refused. The 64-bit sums cannot wrap.
    if (infoSize < 12 || fileHeader + infoSize > size || offBits < fileHeader + infoSize
        || offBits >= size)
        return QImage();

    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = 0;
    // The 12-byte header stores its sizes in 16 bits and has no compression field, so compression
    // stays 0.
    if (infoSize == 12) {
        width = qFromLittleEndian<quint16>(data + 18);
        height = qFromLittleEndian<quint16>(data + 20);
        bitCount = qFromLittleEndian<quint16>(data + 24);
    } else {
        if (infoSize < 40)
            return QImage();
        width = qFromLittleEndian<qint32>(data + 18);
        // Rows stored from the top down have a negative height. The value is widened before
        // qAbs(), because the smallest 32-bit number has no positive counterpart in 32 bits.
        height = qAbs(qint64(qFromLittleEndian<qint32>(data + 22)));
        bitCount = qFromLittleEndian<quint16>(data + 28);
        compression = qFromLittleEndian<quint32>(data + 30);
    }
    if (width <= 0 || height <= 0 || width > MaxCameraSide || height > MaxCameraSide
        || width * height > MaxCameraPixels)
        return QImage();
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return QImage();
    }
    // Uncompressed rows must all be there; run-length data is checked by the reader.
    if (compression == 0 || compression == 3) {
        // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives
        // 4, and times 4 that is 16 bytes.
        const qint64 stride = ((width * bitCount + 31) / 32) * 4;
        if (offBits + stride * height > size)
            return QImage();
    } else if (compression != 1 && compression != 2) {
        return QImage();
    }
    return QImage::fromData(bytes, "BMP");
}

void closeCameraPreview()
{
    MessageBus::post(QString::fromLatin1(CameraPreviewTitle), WmClose, 0, 0, CameraPreviewPostMs);
}

QImage readCameraPicture()
{
    QSharedMemory &memory = CameraMemory;
    // A connection that was open before this call is left open; just one made here is detached
    // again.
    const bool attachedBefore = memory.isAttached();
    if (!attachedBefore && !memory.attach(QSharedMemory::ReadOnly))
        return QImage();
    QByteArray bytes;
    // The bytes are copied under the lock and decoded after it is released, so the writer is not
    // held up. If the lock fails, the empty array leads to a null picture.
    if (memory.lock()) {
        bytes = QByteArray(static_cast<const char *>(memory.constData()), memory.size());
        memory.unlock();
    }
    if (!attachedBefore)
        memory.detach();
    return cameraPictureFromBytes(bytes);
}

// Three rounds of eight offsets and a final zero make 25 steps.
QVector<QPoint> shakeOffsets()
{
    static const QVector<QPoint> round = {QPoint(-8, 0), QPoint(8, 0), QPoint(0, -6),
                                          QPoint(0, 6),  QPoint(-4, -4), QPoint(4, 4),
                                          QPoint(-2, 0), QPoint(2, 0)};
    QVector<QPoint> all;
    for (int i = 0; i < 3; ++i)
        all += round;
    // The offsets count from the starting place, so this last one puts the window back exactly
    // where it was.
    all << QPoint(0, 0);
    return all;
}

void Widget::shakeWindow(QWidget *window)
{
    if (!window)
        return;
    const QPoint start = window->pos();
    for (const QPoint &offset : shakeOffsets()) {
        window->move(start + offset);
        // The pause blocks the calling thread: 20 ms would hold it for 25 times 20, half a second
        // in all. Zero or less moves without waiting.
        if (m_shakePauseMs > 0)
            QThread::msleep(ulong(m_shakePauseMs));
    }
}
