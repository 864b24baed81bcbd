#ifndef MOUSEINPUTWID_H
#define MOUSEINPUTWID_H

#include "board/BoardArea.h"
#include "board/PenStyle.h"
#include "board/ToolContext.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <memory>

class MessageBus;
class ezCanvas;
class ezItemStore;
class ezTools;
class ezToolsMgr;

// The mouse input panel: a full-screen, always-on-top still picture of the desktop that
// the teacher writes on with the board's pens, erases with the board's eraser, or lights
// and enlarges with the spotlight and the magnifier. It keeps its own item store, drawing
// surface and tool manager, so nothing drawn here reaches a board page. It has no
// controls: controllers call its slots. An input program erases on it through the
// private messages 2024 to 2027 sent to its title.
class MouseInputWid : public QWidget
{
    Q_OBJECT
public:
    // Input modes.
    enum : int { DrawingMode = 1, ToolMode = 5 };
    // Pen codes.
    enum : int { PencilPen = 210, BrushPen = 211, LightPen = 213, EraserPen = 221 };
    // Private messages of an input program: x and y in the panel's window coordinates.
    enum : quint32 { EraserDown = 2024, EraserMove = 2025, EraserUp = 2026, ClearAll = 2027 };

    explicit MouseInputWid(QWidget *parent = nullptr);
    ~MouseInputWid() override;

    // One private message; what the message bus hands on. Always false: the message
    // goes on to normal processing.
    bool winEvent(quint32 message, qint64 wParam, qint64 lParam);

    // Shown, as the eraser asks it: the widget is not marked hidden.
    bool isPanelShown() const { return !testAttribute(Qt::WA_WState_Hidden); }
    ezItemStore *itemStore() const { return m_itemStore.get(); }
    ezCanvas *canvas() const { return m_canvas.get(); }
    ezToolsMgr *tools() const { return m_toolsMgr.get(); }
    // Made on first use.
    ezTools *spotlightTool();
    ezTools *magnifierTool();
    // The grabbed desktop: what the stroke eraser copies under its squares while shown.
    QPixmap &backgroundPicture() { return desktopPicture; }
    // Screen-size premultiplied ARGB; the eraser replaces it with its drawing layer.
    QImage &snapshotImage() { return layerImage; }
    const QImage &background() const { return backgroundImage; }
    const QImage &desktop() const { return desktopImage; }
    int mode() const { return inputMode; }
    int pen() const { return penCode; }
    int isDrawing() const { return drawing; }
    const PenStyle &style() const { return penStyle; }
    bool colourDialogIsOpen() const { return colourDialogOpen; }

    // The wait between hiding the panel and sending a page key, 200 ms; tests shorten it.
    static void setPageKeyDelay(int ms);
    // The desktop picture setBakImg takes, for tests and benchmarks; an empty function
    // grabs the desktop again.
    static void setDesktopSource(QPixmap (*grab)());

signals:
    void screen_c();

public slots:
    void respond_mouseMode();
    void respond_panel();
    void respond_pageUp();
    void respond_pageDown();
    void respond_pencil();
    void respond_brushPen();
    void respond_lightPen();
    void respond_colorSet();
    void respond_eraser();
    void respond_zoom();
    void respond_spotlight();
    void respond_screenCap();
    void respond_openfile();
    void setBakImg();
    void respond_setcursor(bool arrow);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void choosePen(int code);
    void removeOverlay();
    void sendPageKey(int virtualKey);
    // The stroke in progress ends unfinished: its item is discarded.
    void endStroke();
    // The eraser's squares since the last paint reach the layer image now.
    void flattenEraserSteps();
    void clearInk();
    void paintStroke(QPainter &painter, const QRegion &region);
    void paintComposed(QPainter &painter);
    void sendSynthetic(QEvent::Type type, const QPoint &at);

    int drawing = 0;
    int inputMode = DrawingMode;
    int penCode = PencilPen;
    QPixmap desktopPicture;
    QPixmap framePixmap;
    QImage layerImage;
    QImage desktopImage;
    QImage zoomBackup;
    bool restoreAfterZoom = false;
    QImage backgroundImage;
    // The stroke of a pen in progress, rendered by the pen itself; made at the first one.
    QImage m_ink;
    PenStyle penStyle;
    BoardArea itemArea;
    QPoint pressPoint;
    QWidget *boardWindow;
    std::unique_ptr<ezItemStore> m_itemStore;
    std::unique_ptr<ezCanvas> m_canvas;
    std::unique_ptr<ezToolsMgr> m_toolsMgr;
    ezTools *m_magnifier = nullptr;
    ezTools *m_spotlight = nullptr;
    bool colourDialogOpen = false;
    bool eraserCursor = false;
    // What items are made with: the press point, the board's eraser and the panel's ink.
    ToolContext m_context;
    MessageBus *m_bus = nullptr;
};

// The one mouse input panel; the board window sets it and keeps it.
extern MouseInputWid *MouseInputPanel;
void resetMouseInputPanel();

#endif
