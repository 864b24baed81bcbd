#ifndef BOARDMANAGE_H
#define BOARDMANAGE_H

#include "board/BoardArea.h"
#include "board/BoardView.h"
#include "board/CalcThread.h"
#include "board/DictThread.h"
#include "board/PenStyle.h"
#include "board/SelectionHost.h"
#include "board/ToolContext.h"
#include "board/Work.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QVector>

#include <array>
#include <memory>

class BoardFile;
class Character;
class EditMenu;
class OfficeExport;
class PageMgr;
class QEvent;
class QImage;
class QMouseEvent;
class QObject;
class QPainter;
class QPixmap;
class QSharedMemory;
class RichTextEditWin;
class TextEditMenu;
class Widget;
class Work;
class ezCanvas;
class ezItemStore;
class ezPaint;
class ezReview;
class ezTools;
class ezToolsMgr;
class jhGui;

// The board controller: turns the board window's pointer input into items on the current
// page, keeps the drawing tool, the pen and the interaction mode, and owns the board's
// working parts (pages, board file, item store, drawing surface, history, replay, teaching
// tools, edit bars, editors). One exists for the board window and lives as long as the
// program. It is the board view the items consult and the host of select mode.
//
// Board positions are window positions minus the page offset: every press, move and
// release is handed on as a copy moved by it.
class BoardManage : public BoardView, public SelectionHost
{
public:
    // Controller modes.
    enum Mode : int {
        DrawMode = 1,
        SelectMode = 2,
        MovePageMode = 3,
        PanMode = 4,
        TeachingToolMode = 5,
        // Only for setMode: the page goes back to offset (0, 0) and the mode stays.
        ResetPanMode = 7
    };
    // Tool families of the draw mode.
    enum ToolMode : int {
        DrawingTools = 100,
        ShapeTools = 101,
        EraserTools = 103,
        TextTools = 105,
        RecognitionTools = 106
    };

    explicit BoardManage(Widget *owner);
    ~BoardManage() override;
    BoardManage(const BoardManage &) = delete;
    BoardManage &operator=(const BoardManage &) = delete;

    // Pointer input from the board window; each answers whether the window should repaint.
    // smallEraser asks a stroke eraser for the small radius.
    bool mousePress(QMouseEvent *event, bool smallEraser = false);
    bool mouseMove(QMouseEvent *event);
    // Whether the last move changed only moveRepaintRect (a pen segment; possibly empty)
    // instead of the whole window.
    bool moveRepaintsPart() const { return m_moveRepaintsPart; }
    QRect moveRepaintRect() const { return m_moveRepaintRect; }
    bool mouseRelease(QMouseEvent *event);
    // Always false.
    bool doubleClick(QMouseEvent *event);
    // A timer event of the window for the item being drawn (the spray's timer).
    void timerTick(QEvent *event);
    // Paints the board window.
    void paint(QPainter *painter);

    void setMode(int m);
    // Drops the item being drawn; false when there is none.
    bool cancelDrawing();
    void setPenColor(const QColor &colour);
    void setTextFont(const QFont &font);
    void setPenAlpha(int alpha);
    // Handle drags resize by corners (non-zero) or by edges.
    void setCornerResize(int corner);
    void createTools();
    void setToolValue(int value);
    void setToolShade(int value);
    void exitTools();
    void leaveCompass();
    // The compass over the board, taking the pointer in teaching-tool mode.
    void useCompass();
    // Makes a teaching tool made at construction the active overlay (controller mode 5);
    // false for a code without one.
    bool useTeachingTool(int code);
    // The six interaction values back to 0: drawing, shape continuation, double click and
    // the page move's start, offset and base; the tool stays.
    void resetToolStates();
    // Items from what the shape recogniser and the compass produced; each is committed,
    // recorded and drawn.
    void addRecognizedPolygon(const QPoint &topLeft, const QPoint &bottomRight, int top,
                              const QVector<QPoint> &polygon, int sides);
    void addRecognizedCircle(const QPoint &centre, float rx, float ry, double angle);
    void addCompassCircle(const QPoint &centre, float rx, float ry);
    void addCompassArc(const QRect &sector, const QRect &circle, float start, float span);
    // The fill flag new shape items take: 0 outline, 1 solid.
    int fillFlag() const { return m_penStyle.fillStyle == 0 ? 0 : 1; }
    void setFillFlag(int fill);
    void setBackgroundPicture(const QPixmap &picture);
    // A page template: the page's background, saved with the page's pictures.
    void useTemplate(const QPixmap &picture);
    void dissolveSelection();

    // The clipboard and delete commands: 21 copy, 22 paste, 23 cut, 24 clone, 25 delete.
    void editCommand(int code);
    // Opens the selected text box for editing (select mode) or ends its editing (draw mode).
    void editText();
    // Opens the selected rich-text item in the rich-text editor.
    void editRichText();

    // Inserted items: each joins the page on top, recorded as drawn; null when the item's
    // class cannot make one.
    ezPaint *insertImage(const QString &path, const QPoint &at);
    ezPaint *insertGif(QWidget *window, const QString &path, int x, int y);
    ezPaint *insertMedia(const QString &source, int x, int y);
    ezPaint *insertOffice(const QString &path, int x, int y);
    ezPaint *insertFlash(const QString &source, int x, int y);
    // A picture from memory; it also becomes the surface's selected item.
    ezPaint *insertImageData(const QImage &picture, const QPoint &at);
    ezPaint *commitInsertedItem();
    // Deletes every item of the current page as one recorded operation.
    void clearPage();
    // The rich-text editor's new text becomes an item, or the edited item takes it.
    void commitRichText();
    // Item state commands on the selection; each does nothing without one.
    bool toggleLock();
    void setLink();
    void showCentre(bool show);
    void moreTransparent();
    void lessTransparent();
    void alignLeft();
    void alignCentre();
    void alignRight();
    // Groups a multiple selection or dissolves a group.
    void combine();
    void playGif(QWidget *window);
    // A handwriting result becomes a selected rich-text item in the rectangle.
    ezPaint *insertRecognizedText(const QString &text, const QRect &rect, const QFont &font,
                                  const QColor &colour);
    // Plays the selected rich text's characters in the stroke-order picker. (playStrokes,
    // the select-mode hook, asks the window first.)
    void playRichTextStrokes();
    // Hands the selected text to the dictionary program through "vantrel_dict".
    void lookUpWord();
    // One step of the timed replay.
    void replayStep(int *ids, Work::action op, bool state);
    // Opens a board, note or office file; 2 when the note is the open board already.
    int openFile(const QString &path);
    // The text handed to the dictionary program, while a look-up has made it.
    QByteArray dictionaryBytes() const;
    QString getLinkTarget(QWidget *parent, int pageCount, const QString &current) const override;

    // BoardView.
    QPoint pageOffset() const override { return m_panOffset; }
    int boardColourMode() const override { return m_boardColourMode; }
    bool canDeleteSelection() const override;
    int selectionResizeKind() const override;
    int linkKind() const override { return m_linkKind; }
    int pageIdAt(int index) const override;
    QColor lineColour() const override { return m_lineColour; }
    QImage *inkImage() const override;
    QWidget *boardWindow() const override;
    int controllerMode() const override { return m_mode; }
    QString boardFilePath() const override;
    ezPaint *itemWithId(int id) const override;
    const QPixmap *backgroundPicture() const override;
    QColor penColour() const override { return m_penStyle.colour; }
    ezToolsMgr *recognitionTools() const override { return m_tools.get(); }

    // SelectionHost.
    Work &history() override { return *m_history; }
    const Work &history() const { return *m_history; }
    int currentPageId() const override;
    void hideEditMenus() override;
    void deleteSelection() override;
    void openOffice() override;
    void playMedia() override;
    void pasteClone() override;
    void playStrokes() override;
    void showEditMenu(const QPoint &at) override;

    // The working parts.
    PageMgr *pageManager() const { return m_pageManager.get(); }
    BoardFile *boardFile() const { return m_boardFile.get(); }
    ezItemStore *store() const { return m_store.get(); }
    ezCanvas *canvas() const { return m_canvas.get(); }
    ezReview *review() const { return m_review.get(); }
    ezToolsMgr *tools() const { return m_tools.get(); }
    EditMenu *editMenu() const;
    TextEditMenu *textEditMenu() const;
    OfficeExport *officeExport() const { return m_officeExport.get(); }
    // The rich-text editor, built the first time it is asked for.
    RichTextEditWin *richTextEditor() const;
    // The editor when it has been built; null before (an editor never built is hidden).
    RichTextEditWin *builtRichTextEditor() const;
    jhGui *compass() const { return m_compass; }
    const std::array<ezTools *, 7> &teachingTools() const { return m_teachingTools; }
    // The tool of that code made at construction, or null.
    ezTools *teachingTool(int code);
    const BoardArea &boardArea() const { return m_area; }
    DictThread &dictThread() { return m_dictThread; }
    CalcThread &calcThread() { return m_calcThread; }
    Widget *owner() const { return m_owner; }

    // State the window, the tool panel and the dialogs set.
    bool textBusy() const { return m_textBusy; }
    void setTextBusy(bool busy) { m_textBusy = busy; }
    QFont textFont() const { return m_textFont; }
    const PenStyle &penStyle() const { return m_penStyle; }
    PenStyle &penStyle() { return m_penStyle; }
    QColor toolColour() const { return m_toolColour; }
    void setToolColour(const QColor &colour) { m_toolColour = colour; }
    QColor textColour() const override { return m_textColour; }
    void setTextColour(const QColor &colour) { m_textColour = colour; }
    QColor compassColour() const { return m_compassColour; }
    void setCompassColour(const QColor &colour) { m_compassColour = colour; }
    void setLineColour(const QColor &colour) { m_lineColour = colour; }
    void setBoardColourMode(int mode) { m_boardColourMode = mode; }
    const ToolContext &context() const { return m_context; }
    ToolContext &context() { return m_context; }
    int drawing() const { return m_drawing; }
    int toolMode() const { return m_toolMode; }
    void setToolMode(int toolMode) { m_toolMode = toolMode; }
    int toolCode() const { return m_toolCode; }
    void setToolCode(int toolCode) { m_toolCode = toolCode; }
    int shapeCode() const { return m_shapeCode; }
    void setShapeCode(int shapeCode) { m_shapeCode = shapeCode; }
    bool inputBlocked() const { return m_inputBlocked; }
    void setInputBlocked(bool blocked) { m_inputBlocked = blocked; }
    int mode() const { return m_mode; }
    void setLinkKind(int kind) { m_linkKind = kind; }
    bool cutPending() const { return m_cutPending; }
    int savedMode() const { return m_savedMode; }
    QPoint panStart() const { return m_panStart; }
    QPoint panBase() const { return m_panBase; }
    QPoint moveStart() const { return m_moveStart; }
    QPoint moveOffset() const { return m_moveOffset; }
    QPoint moveBase() const { return m_moveBase; }
    int shapeContinues() const { return m_shapeContinues; }
    bool doubleClicked() const { return m_doubleClicked; }

private:
    bool pressInDrawMode(QMouseEvent *event, bool smallEraser);
    bool pressEraser(QMouseEvent *event, bool smallEraser);
    bool pressInSelectMode(QMouseEvent *event);
    bool moveInDrawMode(QMouseEvent *event);
    bool releaseInDrawMode(QMouseEvent *event);
    bool releaseDrawing(QMouseEvent *event);
    bool releaseShape(QMouseEvent *event);
    bool releaseEraser(QMouseEvent *event);
    bool releaseText(QMouseEvent *event);
    bool releaseMovePage(QMouseEvent *event);
    // Makes the item of a tool code the item being drawn.
    void startItem(int code, bool smallEraser);
    // Hands the press to the item being drawn, which the surface then shows.
    void feedPress(QMouseEvent *event);
    // The item being drawn joins the page: committed and on top of the drawing order.
    int commitDrawnItem();
    void endItemDrawing();
    void deleteSelectedItems();
    int openFileOnce(const QString &path);
    void openTextForEditing();
    void closeTextEditing();
    // The text input box a text item is typed into: made for one editing, then deleted.
    TextEdit *openTextBox(const QFont &font);
    void closeTextBox();
    void repaintOwner();
    // A finished shape joins the page: committed, on top of the order and recorded.
    int addShapedItem(std::unique_ptr<ezPaint> made);
    void noteInkChange();

    bool m_textBusy = false;
    QFont m_textFont;
    std::unique_ptr<PageMgr> m_pageManager;
    std::unique_ptr<BoardFile> m_boardFile;
    std::unique_ptr<ezItemStore> m_store;
    std::unique_ptr<ezCanvas> m_canvas;
    std::unique_ptr<Work> m_history;
    std::unique_ptr<ezReview> m_review;
    std::unique_ptr<ezToolsMgr> m_tools;
    mutable QPointer<EditMenu> m_editMenu;
    mutable QPointer<TextEditMenu> m_textEditMenu;
    mutable bool m_editMenuMade = false;
    mutable bool m_textEditMenuMade = false;
    std::unique_ptr<OfficeExport> m_officeExport;
    PenStyle m_penStyle;
    QColor m_toolColour;
    QColor m_textColour;
    QColor m_compassColour;
    QColor m_lineColour;
    int m_boardColourMode = 0;
    ToolContext m_context;
    int m_drawing = 0;
    int m_toolMode = 0;
    int m_toolCode = 0;
    int m_shapeCode = 0;
    bool m_inputBlocked = false;
    Widget *m_owner;
    int m_mode = DrawMode;
    int m_linkKind = 0;
    mutable QPointer<RichTextEditWin> m_richTextEditor;
    jhGui *m_compass = nullptr;
    bool m_cutPending = false;
    int m_savedMode = DrawMode;
    QPoint m_panStart;
    QPoint m_panOffset;
    QPoint m_panBase;
    QPoint m_moveStart;
    QPoint m_moveOffset;
    QPoint m_moveBase;
    QRect m_moveRepaintRect;
    bool m_moveRepaintsPart = false;
    int m_shapeContinues = 0;
    bool m_doubleClicked = false;
    std::array<ezTools *, 7> m_teachingTools{};
    BoardArea m_area;
    DictThread m_dictThread;
    CalcThread m_calcThread;
    QPointer<Character> m_character;
    std::unique_ptr<QSharedMemory> m_dictSegment;
};

// The one board controller; the board window sets it and keeps it.
extern BoardManage *CurrentBoard;
void resetCurrentBoard();

// Decisions of the controller, free so they can be checked on their own.

// A copy of a pointer event moved by -offset, same type, buttons and modifiers.
QMouseEvent offsetEvent(const QMouseEvent &event, const QPoint &offset);
// Tool codes that stand for a group of shapes; the shape itself is the shape code.
bool isShapeGroupCode(int toolCode);
// The code whose item a press makes in the drawing, shape and recognition tool modes.
int pressItemCode(int toolCode, int shapeCode);
// Whether that press first keeps what lies under the new item (saveLayer).
bool pressSavesLayer(int toolCode, int shapeCode);
// Whether a move in draw mode goes to the item being drawn.
bool moveFeedsItem(int toolMode, int toolCode);
// Shapes a double click ends: triangle, free polygon, angle.
bool doubleClickEndsShape(int shapeCode);
// The history action of a finished eraser: 11 stroke eraser, 12 rectangle eraser.
int eraserAction(int toolCode);
// The ids of the items a finished eraser touched; none for anything else.
QVector<int> touchedByEraser(const ezPaint *eraser);
// The squares a stroke eraser painted; empty for anything else.
QRect strokeEraserPath(const ezPaint *eraser);

// How the window is painted.
enum class PaintRoute {
    Surface,              // the surface by the controller mode
    SurfaceThenLayer,     // the surface, then the item being drawn into the drawing layer
    CurrentStep,          // the item being drawn paints itself over the drawing layer
    WholePage,            // the surface in the whole-page eraser's mode
    Ink                   // the drawing layer under the ink of the stroke being drawn
};
PaintRoute paintRoute(int toolMode, int toolCode, bool drawing);
// Page offset of the paint: the move offset while the page is moved, else the pan offset.
QPoint paintOffset(int mode, const QPoint &moveOffset, const QPoint &panOffset);
// Bytes of the dictionary segment for a text: two a character, or the encoded text and
// its terminating zero when that is longer.
int dictionarySegmentSize(const QString &text, int encodedBytes);
// Calls a command slot without arguments of the board window; false when it has none.
bool invokeWindowCommand(QObject *window, const char *slot);

#endif
