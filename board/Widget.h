#ifndef WIDGET_H
#define WIDGET_H

#include "board/Work.h"
#include "recording/RecordingBoard.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class ActionBar;
class BoardManage;
class CloudUpLoad;
class DeskTopWidget;
class EquationWidget;
class FileOperateManger;
class GlobalHotKeys;
class HWRMainWin;
class HotKey;
class Liangjiaoqi;
class MessageBus;
class MouseInputWid;
class PlayMainWin;
class QPanel;
class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QMouseEvent;
class QPenColorLab;
class QPrinter;
class QTimer;
class RecWidget;
class Sanjiaochi;
class ScreenCapWid;
class TextEdit;
class Zhichi;
class lProcessBar;
class lProcessBarThread;
class recState;

// The full-screen board window and the command hub of the whiteboard. One exists, built
// hidden at start-up before the event loop and kept for the whole run; it creates the
// board controller and every window of the board side, and, last, the desktop panel that
// the user sees first.
//
// Private window messages reach it through the message bus under its window title; each
// goes to winEvent, which tests call directly.
class Widget : public QWidget, public RecordingBoard
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // Private window messages; never consumes one (always false).
    bool winEvent(quint32 message, qint64 wParam, qint64 lParam);

    // A drop at a window position from a source widget (null: another program).
    // Answers whether the drop was taken.
    bool takeDrop(const QMimeData *data, const QPoint &windowPos, QObject *source);

    // Places the context menu for a requested board point and keeps the result.
    void placeContextMenu(int x, int y);
    QPoint contextMenuPosition() const { return QPoint(m_menuX, m_menuY); }
    // Sets the edit actions from the selection, places the menu at the cursor and shows it.
    void showContextMenu();

    // Draws attention to a window by shaking it around its place.
    void shakeWindow(QWidget *window);
    // The pause between the moves of a shake; 10 ms unless a test says otherwise.
    void setShakePause(int ms) { m_shakePauseMs = ms; }

    // Opens a board or office file.
    void openDocument(const QString &path);
    // Writes the board file with the window hidden; false (after saying so) on failure.
    bool saveToFile(const QString &path);
    // Mirrors the page's board mode onto the tool panel.
    void syncToolPanelMode();
    // The page indicator, "<page>/<count>".
    QString pageLabelText() const { return m_pageLabel; }
    // Opens a file with the program the desktop has for it.
    bool openWithShell(const QString &path);

    // What an outside action's end (custom event 1225) goes back to: kind 1 the state
    // before the action, otherwise the page of that index.
    void setRestorePoint(int kind, int pageIndex)
    {
        m_restoreKind = kind;
        m_restorePage = pageIndex;
    }

    // How the window ends the event loop; tests watch it instead.
    void setQuitAction(std::function<void()> quit) { m_quit = std::move(quit); }

    // The board window's parts.
    BoardManage *board() const { return m_board.get(); }
    DeskTopWidget *deskTopWidget() const { return m_desk; }
    // The save dialog, built the first time it is needed.
    FileOperateManger *fileOperateManger();
    ActionBar *actionBar() const { return m_actionBar; }
    HotKey *hotKey() const { return m_hotKey.get(); }
    CloudUpLoad *upLoad() const { return m_upLoad.get(); }
    ScreenCapWid *screenCap() const { return m_screenCap.get(); }
    MouseInputWid *mouseInput() const { return m_mouseInput; }
    QPanel *toolPanel() const { return m_panel; }
    QPenColorLab *penColorLab() const { return m_penColorLab; }
    // The measuring tools are made when first shown or asked for.
    Liangjiaoqi *protractor();
    Sanjiaochi *setSquare();
    Zhichi *ruler();
    // 1 the protractor, 2 the set square, anything else the ruler.
    QWidget *measureTool(int code);
    recState *recordingState() const { return m_recState.get(); }
    lProcessBar *processBar() const { return m_processBar.get(); }
    lProcessBarThread *exportThread() const { return m_exportThread; }
    QTimer *recognizeTimer() const { return m_recognizeTimer; }
    QMenu *contextMenu() const { return m_contextMenu; }
    QMenu *snapMenu() const { return m_snapMenu; }
    QMenu *transparenceMenu() const { return m_transMenu; }
    MessageBus *messageBus() const { return m_bus; }
    // The edit actions by the slot they trigger ("copyobject", "slotZoom", ...).
    QAction *editAction(const char *slot) const;
    QString lastFolder() const { return m_lastFolder; }
    QString lessonResourceFolder() const { return m_lessonResourceFolder; }
    QPoint lastPress() const { return QPoint(m_pressX, m_pressY); }
    bool isPressed() const { return m_pressed; }
    bool isClosing() const { return m_closing; }
    bool pasteEnabled() const { return m_pasteEnabled; }
    bool zoomEqualRatio() const { return m_zoomEqualRatio; }
    QRect captureRect() const;
    // The red labels around a recorded area: left, top, right, bottom; null until used.
    QLabel *captureFrame(int side) const { return m_captureFrame[side]; }
    // Printer settings made before the print dialog opens; tests print to a PDF file.
    void setPrinterPreset(std::function<void(QPrinter *)> preset) { m_printerPreset = std::move(preset); }
    // Where the mail export writes: a folder of this user's only.
    static QString mailExportFile();

signals:
    void exhiImage(QImage *picture);
    void closeGifPlayWin();
    void m_graphsignal();
    void m_equsignal();
    void equtographsignal();
    void equtoscriptsignal();
    void setColorToRecog(QColor colour);
    void mCommitSignal();
    void mRecogSignal();

public slots:
    void mCreateActionBar();
    void fitToScreen();
    // The orderly end of the program; false when the user cancelled.
    bool close();
    // A close request from outside the board; refused while a modal dialog is open.
    bool mClose();
    // Offers to save the prepared lesson; true means go on.
    bool maybeSave();

    void updateShortCut(int index);
    void updateShortCut();
    void sltEnableRecordKey(bool enabled);

    // Page and file commands.
    void PageUp();
    void PageDown();
    void NewPage();
    void slotDelPage(int index);
    void selectPage(int index);
    void OpenFile();
    void CreatNewFile();
    bool SaveFile(QString name);
    bool SaveFile();
    void mRecognizeTimeout();
    void upPage();
    void downPage();
    void slotSwapPage(int selected, int other);
    void saveTemplate(QString path);
    void delDir(QString &folder);

    // Item, media and text commands.
    void copyobject();
    void pasteobject();
    void pasteDataSlot();
    void pasteImageSlot();
    void cutobject();
    void cloneobject();
    void deleteobject();
    void slotcombin();
    void editRichText();
    void slotUrlShow();
    void slotZoom();
    void editText();
    void slotPaintReview();
    void slotMediaPlay();
    void slotWebMediaPlay();
    void slotOpenOffice();
    void slotDict();
    void slotCentre();
    void ToLock();
    void topObject();
    void slotpicsave();
    void slotFlushleft();
    void slotFlushmiddle();
    void slotFlushright();
    void slotAddTrans();
    void slotSubTrans();
    void alphavalue(int value);
    void CloseSingleGif();
    void slotPlay();
    void respond_openVSHFile();
    void respond_QuitPlayMainWin();
    void createImageObject(QImage picture, QPoint at, QString file);
    void OpenTextEdit(bool open);
    void setTextInputFont(QFont font);
    void richTextInputSlot(bool open);
    void slotPaintReviewV2();
    void slotMouseInput(bool hide);
    // A picture a teaching tool took becomes a picture item where it was taken.
    void insertToolPicture(QImage picture, QPoint at);
public:
    // Removes a folder with everything in it; symbolic links go as links. False for an
    // empty or missing path.
    static bool removeFolderTree(const QString &path);
    PlayMainWin *mediaPlayer() const { return m_player; }
    TextEdit *textInputBox() const { return m_textEdit; }
    bool strokeDataPresent() const { return m_strokeDataPresent; }
    bool downloadOffered() const { return m_downloadOffered; }
    bool dictDataChecked() const { return m_dictDataChecked; }
private:
    void connectItemCommands();
    void closeVisibleInstruments();
    // The hint dialog's answer (0 closed, 1 first button, 2 second button).
    int askHint(const QString &picture, const QString &text);
    bool m_dictDataChecked = false;
public slots:

    // Capture, recording, print and export.
    void noVNCDriver();
    void sltSetProcessBar(int state);
    void sltStartRecord();
    void sltStopRecord();
    void sltUpLoad();
    void sltSaveAsPowerPoint();
    void slotprint();
    void sltSaveAsPowerPointAndWxportEmail();
    void sltSetCaptureRect(QRect rect);
    void sltStartCaptureAndMovie(QString file);
    void sltStartCaptureAndMovie();
    void sltStopCaptureAndMovie();
    void originalState();
    // The tool panel's record keys and screen shot; the upload controller's pause toggle.
    void slotRecordS();
    void slotRecordP();
    void slotScreanCap();
    void hideCaptureFrame();
    void showCaptureFrame();
    // False when an upload runs and the user chose not to quit.
    bool CheckUploadState();
public:
    // What the recording and upload controller reaches of the window.
    QWidget *recordingWindow() override { return this; }
    ActionBar *recordingBar() const override { return m_actionBar; }
    ScreenCapWid *recorder() const override { return m_screenCap.get(); }
    recState *recordingIndicator() const override { return m_recState.get(); }
    CloudUpLoad *recordingController() const override { return m_upLoad.get(); }
    bool hasCaptureFrame() const override { return m_captureFrame[0] != nullptr; }
    void setCaptureFrameShown(bool shown) override;
    void stepAsideForRegion() override { originalState(); }
public slots:

    // Drawing-tool, teaching-tool and recognition commands.
    void sltCloseMtool(int code);
    void respond_gsaddpolygon(QPoint topLeft, QPoint bottomRight, int top,
                              QVector<QPoint> points, int count);
    void respond_gsaddcircle(QPoint centre, float radiusX, float radiusY, double angle);
    void respond_addCircle(QPoint centre, float radiusX, float radiusY);
    void respond_addPie(QRect bounds, QRect pie, float startAngle, float spanAngle);
    void m_CloseBow_compass(bool checked);
    void finishCurrentOp(int *ids, Work::action op, bool state);
    void respond_standard_circle(bool checked);
    void respond_ellipse_circle(bool checked);
    void respond_radii_circle(bool checked);
    void respond_solid_circle(bool checked);
    void respond_equal_triangle(bool checked);
    void respond_right_triangle(bool checked);
    void respond_three_triangle(bool checked);
    void respond_custom_triangle(bool checked);
    void respond_radii_triangle(bool checked);
    void respond_solid_triangle(bool checked);
    void respond_square(bool checked);
    void respond_rect(bool checked);
    void respond_rhombus(bool checked);
    void respond_trapezia(bool checked);
    void respond_paralle(bool checked);
    void respond_radii_rect(bool checked);
    void respond_solid_rect(bool checked);
    void respond_five_polygon(bool checked);
    void respond_six_polygon(bool checked);
    void respond_free_polygon(bool checked);
    void respond_radii_polygon(bool checked);
    void respond_solid_polygon(bool checked);
    void respond_graphScript(bool checked);
    void sltCloseAllMtools();
    void lightevalue(int value);
    void lightcolor(int value);
    void respond_exitTools();
    void finishObject(bool finished);
    void slotState(int mode);
    void mSetGraphColor();
    void respond_PrintScreen(QString file);
    void reTransLange();
    bool mShortcutChange();

    // The handwriting panel.
public:
    HWRMainWin *handwritingPanel() const { return m_hwr; }
public slots:
    void OpenRealScriptBoard(bool open);
    bool mCommitMainWin();
    void mCloseMainWin();
    void mReceiveMessage(QVector<QString> texts, QVector<QRect> rects, QVector<QFont> fonts,
                         QVector<QColor> colours);
    void mScriptToGraph();
    void mScriptToEqu();
    // Equation input.
    void EquationRecogize(bool open);
    void ShowEquImageSlot(QList<QImage> &pictures, QList<QPoint> &positions);
    void CloseEquWin();
    void mEquToScript();
    void mEquToGraph();
    void mGraphToEqu();
    void mGraphToScript();
    void mCloseGraphWin();
public:
    EquationWidget *equationWindow() const { return m_equation; }
public slots:

    // Shortcut window, global hot keys and the pen colour palette.
public:
    GlobalHotKeys *globalHotKeys() const { return m_globalKeys; }
public slots:
    void showShortcutWindow();
    void showPenPalette();
    void sltPenColorParams(QColor colour);
    void renewHotKeys();
private:
    void setUpHotKeys();
    GlobalHotKeys *m_globalKeys = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setWindowProperties();
    void createEditActions();
    QAction *makeAction(const QString &text, const char *slot);
    void connectActionBar();
    void connectBoardTools();
    void createLessonResourceFolder();
    void createDesktopPanel();

    void prepareContextMenu();

    // Page and file command steps.
    void refreshPage();
    void updatePageIndicator();
    void applyEmptyPageRule();
    int toolPanelMode() const;
    QString proposeSaveName();
    bool checkLessonTitle();
    QString prepareLessonFolder();
    QString chooseLessonFolder();
    void copyRecordingsToLesson(const QString &folder);
    void writeLessonIni(const QString &path);
    void restoreInstruments();
    // Which measuring tools are hidden, for restoreInstruments.
    void rememberInstruments();
    bool startPageExport(const QString &file);   // false: none started
    void placeCaptureFrame();
    void restoreAfterOutsideAction();

    bool outsideMessagesAllowed() const;
    void handleHotKey(qint64 lParam);
    void eraserDown(int x, int y);
    void eraserMove(int x, int y);
    void eraserUp(int x, int y);
    void clearPageByMessage();
    void cameraPictureToPage(qint64 wParam);
    void cameraPictureOut();
    void saveBoardState();
    void setBoardState(int toolMode, int toolCode, int shapeCode, int mode);
    void restoreBoardState();
    QMouseEvent screenMouseEvent(int type, int x, int y) const;

    QString m_lastFolder;
    QString m_pageLabel = QStringLiteral("1/1");
    QString m_recordingFileName;
    std::unique_ptr<recState> m_recState;
    FileOperateManger *m_fileOperate = nullptr;
    HWRMainWin *m_hwr = nullptr;
    PlayMainWin *m_player = nullptr;
    ActionBar *m_actionBar = nullptr;
    EquationWidget *m_equation = nullptr;
    QTimer *m_recognizeTimer = nullptr;
    QString m_lessonResourceFolder;
    QString m_lessonDetailsFile;
    std::unique_ptr<RecWidget> m_recWidget;
    std::unique_ptr<ScreenCapWid> m_screenCap;

    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_pasteTextAction = nullptr;
    QAction *m_pasteImageAction = nullptr;
    QAction *m_cutAction = nullptr;
    QAction *m_cloneAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_combineAction = nullptr;
    QAction *m_reEditRichTextAction = nullptr;
    QAction *m_linkAction = nullptr;
    QAction *m_zoomAction = nullptr;
    QAction *m_reEditTextAction = nullptr;
    QAction *m_strokeReviewAction = nullptr;
    QAction *m_mediaPlayAction = nullptr;
    QAction *m_webMediaPlayAction = nullptr;
    QAction *m_openOfficeAction = nullptr;
    QAction *m_dictAction = nullptr;
    QAction *m_centreAction = nullptr;
    QAction *m_lockAction = nullptr;
    QAction *m_topAction = nullptr;
    QAction *m_picSaveAction = nullptr;
    QAction *m_flushLeftAction = nullptr;
    QAction *m_flushMiddleAction = nullptr;
    QAction *m_flushRightAction = nullptr;
    QAction *m_addTransAction = nullptr;
    QAction *m_subTransAction = nullptr;

    QMenu *m_contextMenu = nullptr;
    QMenu *m_snapMenu = nullptr;
    QMenu *m_transMenu = nullptr;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_menuX = 0;
    int m_menuY = 0;
    TextEdit *m_textEdit = nullptr;
    bool m_zoomEqualRatio = true;
    bool m_pressed = false;
    bool m_closing = false;
    int m_captureLeft = 0;
    int m_captureTop = 0;
    int m_captureRight = -1;
    int m_captureBottom = -1;
    bool m_pasteEnabled = true;
    int m_textPressX = 0;
    int m_textPressY = 0;
    std::unique_ptr<HotKey> m_hotKey;
    template<typename Tool>
    Tool *madeMeasureTool(std::unique_ptr<Tool> &tool);
    std::unique_ptr<Zhichi> m_ruler;
    std::unique_ptr<Sanjiaochi> m_setSquare;
    std::unique_ptr<Liangjiaoqi> m_protractor;
    std::unique_ptr<lProcessBar> m_processBar;
    lProcessBarThread *m_exportThread = nullptr;
    bool m_emailAfterExport = false;
    QPenColorLab *m_penColorLab = nullptr;
    DeskTopWidget *m_desk = nullptr;
    bool m_downloadOffered = false;
    QLabel *m_captureFrame[4] = {nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<CloudUpLoad> m_upLoad;
    bool m_instrumentsRemembered = false;
    bool m_protractorHidden = true;
    bool m_setSquareHidden = true;
    bool m_rulerHidden = true;
    bool m_strokeDataPresent = false;

    std::unique_ptr<BoardManage> m_board;
    MouseInputWid *m_mouseInput = nullptr;
    QPanel *m_panel = nullptr;
    MessageBus *m_bus = nullptr;
    int m_restoreKind = 0;
    int m_restorePage = 0;
    int m_shakePauseMs = 10;
    std::function<void()> m_quit;
    std::function<void(QPrinter *)> m_printerPreset;
};

// The controller state an outside eraser stroke or page clear saves and puts back:
// tool mode, tool code, shape sub-code, controller mode.
struct SavedBoardState
{
    int toolMode = 0;
    int toolCode = 0;
    int shapeCode = 0;
    int mode = 0;
};
extern SavedBoardState OutsideEraserState;
void resetOutsideEraserState();

// Decisions of the board window, free so they can be checked on their own.

// Private window messages the window knows.
enum : quint32 {
    WmClose = 0x0010,
    WmHotKey = 0x0312,
    MsgEraserDown = 2024,
    MsgEraserMove = 2025,
    MsgEraserUp = 2026,
    MsgClearPage = 2027,
    MsgCameraToPage = 2028,
    MsgCameraOut = 2029
};
// Custom events posted to the window.
enum : int { ContextMenuEvent = 1224, RestoreEvent = 1225 };

// Messages the tool panel takes as events of the same number: 2038 to 2040, 4024 to 4031.
bool isToolPanelMessage(quint32 message);
// Whether the board acts on outside pen messages (2024 to 2029) in this state: only while
// shown, out of the recognition tools and with no teaching tool (205, 206, 207, 209).
bool outsideMessagesAllowed(bool visible, int toolMode, int toolCode);

// Where the context menu opens for a requested point on a screen of the given size; the
// menu is taken at least 221 pixels wide.
QPoint contextMenuPlace(int x, int y, int menuWidth, int menuHeight, int screenWidth,
                        int screenHeight);

// What a dropped text asks for: the first of the known prefixes it contains decides, the
// path is the text without it.
enum class DropKind { None, Image, Gif, Template, Media, Flash, File, Office, Default };
DropKind dropKindOf(const QString &text, QString *path = nullptr);

// A BMP picture from the bytes of the camera's shared segment; a null image when the
// header does not describe a picture that fits in the bytes given.
QImage cameraPictureFromBytes(const QByteArray &bytes);
// The picture in the "Camera" segment, read under its lock; null when there is none.
QImage readCameraPicture();
// Asks the camera program to close its preview window.
void closeCameraPreview();

// The offsets from the starting place that a shake moves a window through, in order;
// it ends at (0, 0).
QVector<QPoint> shakeOffsets();

#endif
