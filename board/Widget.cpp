// The board window's construction, placement, edit actions and end.
#include "board/Widget.h"

#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/FileOperateManger.h"
#include "board/PageMgr.h"
#include "board/QPanel.h"
#include "board/delDir.h"
#include "board/ezReview.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/PlayMainWin.h"
#include "items/Pencil.h"
#include "main/ProgramGlobals.h"
#include "main/Startup.h"
#include "platform/MessageBus.h"
#include "recording/CloudUpLoad.h"
#include "recording/RecWidget.h"
#include "recording/ScreenCapWid.h"
#include "recording/recState.h"
#include "tools/ActionBar.h"
#include "tools/HotKey.h"
#include "tools/Liangjiaoqi.h"
#include "tools/MouseInputWid.h"
#include "tools/QPenColorLab.h"
#include "tools/Sanjiaochi.h"
#include "tools/Zhichi.h"
#include "tools/ezToolsMgr.h"
#include "tools/lProcessBar.h"
#include "tools/lProcessBarThread.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTimer>

// The order of the steps matters. The action bar needs the controller's page manager,
// connectBoardTools needs the controller and the screen capture, the desktop panel connects to the
// action bar, and the tool panel is given the desktop panel.
Widget::Widget(QWidget *parent)
    : QWidget(parent)
    , m_lastFolder(QStringLiteral("/"))
    , m_quit([] { QCoreApplication::quit(); })
{
    m_recState = std::make_unique<recState>();
    m_recState->hide();

    setWindowProperties();

    m_board = std::make_unique<BoardManage>(this);
    CurrentBoard = m_board.get();
    // The board opens with the plain pen in hand; the tool panel chooses others.
    m_board->setToolMode(BoardManage::DrawingTools);
    m_board->setToolCode(Pencil::PenTool);

    m_penColorLab = new QPenColorLab(this);
    m_mouseInput = new MouseInputWid(this);
    MouseInputPanel = m_mouseInput;
    m_mouseInput->setFocus(Qt::OtherFocusReason);

    mCreateActionBar();

    m_recWidget = std::make_unique<RecWidget>();
    m_screenCap = std::make_unique<ScreenCapWid>();

    connectBoardTools();

    m_pasteEnabled = true;
    m_textEdit = nullptr;
    m_zoomEqualRatio = true;
    m_pressed = false;
    m_player = nullptr;

    createLessonResourceFolder();

    m_recognizeTimer = new QTimer(this);
    // The queued connection runs recognition from a later pass of the event loop, not inside the
    // timer's own signal. Being single-shot, each start gives at most one timeout, 2 seconds
    // later, and a restart begins the wait again.
    connect(m_recognizeTimer, &QTimer::timeout, this, &Widget::mRecognizeTimeout,
            Qt::QueuedConnection);
    m_recognizeTimer->setSingleShot(true);
    m_recognizeTimer->setInterval(2000);

    m_processBar = std::make_unique<lProcessBar>();
    m_processBar->setText(tr("Exporting"));
    m_exportThread = new lProcessBarThread(this);
    connect(m_exportThread, &lProcessBarThread::startProcessBar, this, &Widget::sltSetProcessBar);

    createDesktopPanel();
    m_panel = new QPanel(this, m_desk);

    m_bus = new MessageBus(this);
    // The bus listens under the window title, so setWindowProperties must have set it by now; the
    // title is translated, and the name follows it. A failure is only logged, and the board then
    // runs without private messages. The handler holds this window's pointer, which is why the
    // destructor closes the bus early.
    if (!m_bus->listen(windowTitle(), [this](quint32 message, qint64 wParam, qint64 lParam) {
            winEvent(message, wParam, lParam);
        }))
        qWarning() << "[Widget] cannot take private messages";
    setUpHotKeys();
}

Widget::~Widget()
{
    // The global is cleared only while it still points to this window's panel, so a panel set by
    // someone else is kept.
    if (MouseInputPanel == m_mouseInput)
        MouseInputPanel = nullptr;
    // Closed before the parts go, so that no private message reaches winEvent while they are being
    // taken down.
    m_bus->close();
    // The panel reaches the board through this window: it goes while both are whole.
    delete m_panel;
    m_panel = nullptr;
    // Ending the controller here, not with the other members, lets it go while the upload
    // controller, the screen capture and the child widgets still exist. From this call on board()
    // answers null.
    m_board.reset();
}

void Widget::setWindowProperties()
{
    setWindowFlags(Qt::Window);
    setWindowTitle(tr("KOVABOARD"));
    // The controller and its tools take the window's size when they are built, before
    // the window is ever shown full screen.
    resize(ScreenWidth, ScreenHeight);
    setWindowState(Qt::WindowFullScreen);
    setAcceptDrops(true);
    setAutoFillBackground(false);
    // Together with the opaque paint flag below, this stops Qt from clearing the window before a
    // paint, which avoids flicker but obliges paintEvent to cover every pixel it is asked for.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_menuX = ScreenWidth / 2;
    m_menuY = ScreenHeight / 2;
}

// The upload controller comes first because connectActionBar wires the bar to it, and the hot key
// window comes before createEditActions, which takes the action texts from it.
void Widget::mCreateActionBar()
{
    m_upLoad = std::make_unique<CloudUpLoad>(this);

    m_actionBar = new ActionBar(this);
    // Centred, 40 pixels above the bottom edge: on a 1920 by 1080 screen a bar of 800 by 60 goes
    // to (560, 980). fitToScreen repeats the same sum.
    m_actionBar->move((ScreenWidth - m_actionBar->width()) / 2,
                      ScreenHeight - m_actionBar->height() - 40);
    // The bar is a window of its own: it stands over the desktop while the board is hidden,
    // and its file and page commands are the way to the board.
    m_actionBar->show();
    // The page manager now works on a widget that belongs to the bar, so close() has to take it
    // back before deleting the bar.
    m_board->pageManager()->setPageStrip(m_actionBar->pageBrowser());

    m_hotKey = std::make_unique<HotKey>();
    connect(m_hotKey.get(), &HotKey::keyNum, this, qOverload<int>(&Widget::updateShortCut));
    connect(m_hotKey.get(), &HotKey::defaultkey, this, qOverload<>(&Widget::updateShortCut));
    m_hotKey->hide();

    createEditActions();
    connectItemCommands();
    connectActionBar();
}

// Makes an action owned by the window and ties it to one of its slots by name. The name also
// becomes the object name, which is how editAction finds the action again.
QAction *Widget::makeAction(const QString &text, const char *slot)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(slot));
    // The leading "1" is what Qt's SLOT macro puts before a signature, so "copyobject" becomes
    // "1copyobject()". The name is looked up at run time: a misspelt one still compiles and leaves
    // the action without effect, so it must name a slot of this class without parameters.
    const QByteArray signature = QByteArray("1") + slot + "()";
    connect(action, SIGNAL(triggered()), this, signature.constData());
    return action;
}

void Widget::createEditActions()
{
    // The texts are taken by position, so the order of commandNames must match the numbers below.
    // A position past the end gives an empty text, not a crash.
    const QStringList &names = m_hotKey->commandNames;
    m_copyAction = makeAction(names.value(0), "copyobject");
    m_pasteAction = makeAction(names.value(1), "pasteobject");
    m_pasteTextAction = makeAction(names.value(2), "pasteDataSlot");
    m_pasteImageAction = makeAction(names.value(3), "pasteImageSlot");
    m_cutAction = makeAction(names.value(4), "cutobject");
    m_cloneAction = makeAction(names.value(5), "cloneobject");
    m_deleteAction = makeAction(names.value(6), "deleteobject");
    m_combineAction = makeAction(names.value(7), "slotcombin");
    m_reEditRichTextAction = makeAction(names.value(11), "editRichText");
    m_linkAction = makeAction(names.value(12), "slotUrlShow");
    m_zoomAction = makeAction(tr("Zoom of equal ratio"), "slotZoom");
    m_reEditTextAction = makeAction(tr("ReEditText(Shift+Ctrl+E)"), "editText");
    m_strokeReviewAction = makeAction(names.value(13), "slotPaintReview");
    m_mediaPlayAction = makeAction(names.value(14), "slotMediaPlay");
    // Shares its text with the action above; only the slot tells the two apart.
    m_webMediaPlayAction = makeAction(names.value(14), "slotWebMediaPlay");
    m_openOfficeAction = makeAction(names.value(15), "slotOpenOffice");
    m_dictAction = makeAction(names.value(16), "slotDict");
    m_centreAction = makeAction(names.value(17), "slotCentre");
    m_lockAction = makeAction(names.value(18), "ToLock");
    m_topAction = makeAction(names.value(19), "topObject");
    m_picSaveAction = makeAction(tr("PicSave"), "slotpicsave");
    m_flushLeftAction = makeAction(names.value(20), "slotFlushleft");
    m_flushMiddleAction = makeAction(names.value(21), "slotFlushmiddle");
    m_flushRightAction = makeAction(names.value(22), "slotFlushright");
    m_addTransAction = makeAction(names.value(23), "slotAddTrans");
    m_subTransAction = makeAction(names.value(24), "slotSubTrans");

    m_snapMenu = new QMenu(tr("Snapmode"), this);
    // The menus only refer to the actions, which stay owned by the window, so one action can stand
    // in several menus and outlive them.
    m_snapMenu->addAction(m_flushLeftAction);
    m_snapMenu->addAction(m_flushMiddleAction);
    m_snapMenu->addAction(m_flushRightAction);
    m_flushLeftAction->setEnabled(true);
    m_flushMiddleAction->setEnabled(true);
    m_flushRightAction->setEnabled(true);
    m_transMenu = new QMenu(tr("Transparence"), this);
    m_transMenu->addAction(m_addTransAction);
    m_transMenu->addAction(m_subTransAction);

    m_contextMenu = new QMenu(this);
    m_contextMenu->addAction(m_cutAction);
    m_contextMenu->addAction(m_copyAction);
    m_contextMenu->addAction(m_pasteAction);
    m_contextMenu->addAction(m_cloneAction);
    m_contextMenu->addAction(m_topAction);
    m_contextMenu->addAction(m_combineAction);
}

QAction *Widget::editAction(const char *slot) const
{
    // Answers null for a name that no action carries. Only direct children are searched, so an
    // action inside a child window is not found by mistake.
    return findChild<QAction *>(QString::fromLatin1(slot), Qt::FindDirectChildrenOnly);
}

void Widget::connectActionBar()
{
    ActionBar *bar = m_actionBar;
    connect(bar, &ActionBar::sendPageUpSig, this, &Widget::PageUp);
    connect(bar, &ActionBar::sendPageDownSig, this, &Widget::PageDown);
    connect(bar, &ActionBar::sendNewPageSig, this, &Widget::NewPage);
    connect(bar, &ActionBar::sendDelPageSig, this, &Widget::slotDelPage);
    connect(bar, &ActionBar::sendSelectPageSig, this, &Widget::selectPage);
    connect(bar, &ActionBar::sendOpenWbbSig, this, &Widget::OpenFile);
    connect(bar, &ActionBar::sendCreateNewFileSig, this, &Widget::CreatNewFile);
    connect(bar, &ActionBar::sendSaveFileSignal, this, qOverload<>(&Widget::SaveFile));
    // The window takes the request first, then the upload controller acts on it.
    connect(bar, &ActionBar::sendStartRecordSig, this, &Widget::sltStartRecord);
    connect(bar, &ActionBar::sendStartRecordSig, m_upLoad.get(), &CloudUpLoad::respond_AVIRecord);
    connect(bar, &ActionBar::sendStopRecordSig, this, &Widget::sltStopRecord);
    // Start and stop both end in the same slot of the upload controller. Direct connections run in
    // the order they are made, so the window's own slot must stay connected ahead of it.
    connect(bar, &ActionBar::sendStopRecordSig, m_upLoad.get(), &CloudUpLoad::respond_AVIRecord);
    connect(bar, &ActionBar::sendPauseRecordSig, m_upLoad.get(), &CloudUpLoad::respond_PauseAVIRecord);
    connect(bar, &ActionBar::sendUpLoad, this, &Widget::sltUpLoad);
    connect(bar, &ActionBar::sigExportToPPT, this, &Widget::sltSaveAsPowerPoint);
    connect(bar, &ActionBar::sigPrint, this, &Widget::slotprint);
    connect(bar, &ActionBar::sigAddToEmail, this, &Widget::sltSaveAsPowerPointAndWxportEmail);

    connect(m_upLoad.get(), &CloudUpLoad::mSigSetCaptureRect, this, &Widget::sltSetCaptureRect);
    connect(m_upLoad.get(), &CloudUpLoad::mScreenCapSig, this,
            qOverload<QString>(&Widget::sltStartCaptureAndMovie));
    connect(m_upLoad.get(), &CloudUpLoad::mStartScreenCap, this,
            qOverload<>(&Widget::sltStartCaptureAndMovie));
    connect(m_upLoad.get(), &CloudUpLoad::mStopScreenCapSig, this, &Widget::sltStopCaptureAndMovie);
}

// Makes a measuring tool on first use, hidden and without a parent, so the window's smart pointer
// is its only owner. The close signal is connected inside the test, which keeps later calls from
// connecting it again.
template<typename Tool>
Tool *Widget::madeMeasureTool(std::unique_ptr<Tool> &tool)
{
    if (!tool) {
        tool = std::make_unique<Tool>();
        tool->hide();
        connect(tool.get(), &MeasureTool::mtool_close, this, &Widget::sltCloseMtool);
    }
    return tool.get();
}

Liangjiaoqi *Widget::protractor()
{
    return madeMeasureTool(m_protractor);
}

Sanjiaochi *Widget::setSquare()
{
    return madeMeasureTool(m_setSquare);
}

Zhichi *Widget::ruler()
{
    return madeMeasureTool(m_ruler);
}

QWidget *Widget::measureTool(int code)
{
    // Asking is enough to build the tool, so a caller that only wants to know whether one is shown
    // would create it.
    if (code == 1)
        return protractor();
    if (code == 2)
        return setSquare();
    return ruler();
}

void Widget::connectBoardTools()
{
    ezToolsMgr *tools = m_board->tools();
    connect(tools, &ezToolsMgr::GraphScript_AddPolygon, this, &Widget::respond_gsaddpolygon);
    connect(tools, &ezToolsMgr::GraphScript_AddCircle, this, &Widget::respond_gsaddcircle);
    // update() only schedules a repaint, so several of these signals in one pass of the event loop
    // are merged into one paint.
    connect(tools, &ezToolsMgr::mupdate, this, qOverload<>(&QWidget::update));
    connect(tools, &ezToolsMgr::CompassesAddCircle, this, &Widget::respond_addCircle);
    connect(tools, &ezToolsMgr::compassePieCircle, this, &Widget::respond_addPie);
    connect(tools, &ezToolsMgr::delete_compass, this, &Widget::m_CloseBow_compass);

    connect(m_screenCap.get(), &ScreenCapWid::noVNCDriver, this, &Widget::noVNCDriver);

    Work::registerMetaType();
    connect(m_board->review(), &ezReview::nextOperation, this, &Widget::finishCurrentOp);
}

void Widget::createLessonResourceFolder()
{
    // Nobody is logged in while the board is built, so the user code is empty.
    const QString userCode;
    QString folder = AppDirPath + QStringLiteral("/kovaResource/") + userCode
                     + QStringLiteral("uploadlessonres") + QStringLiteral("/");
    // With an empty user code, a program folder of "D:\board" gives
    // "D:/board/kovaResource/uploadlessonres/". The closing slash lets callers append a file name
    // directly.
    m_lessonResourceFolder = folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QDir(m_lessonResourceFolder).exists())
        QDir().mkpath(m_lessonResourceFolder);
}

void Widget::createDesktopPanel()
{
    m_desk = new DeskTopWidget(this);
    m_desk->startAppListLoad();
    m_desk->setAttribute(Qt::WA_TranslucentBackground);
    m_desk->setFixedSize(224, 667);
    // On a 1920 pixel wide screen the panel starts at x 1570 and, being 224 wide, leaves 126
    // pixels free at the right.
    m_desk->move(ScreenWidth - 350, 100);
    connect(m_desk, &DeskTopWidget::sigWebexRec, m_actionBar, &ActionBar::sltWebexRec);
    connect(m_desk, &DeskTopWidget::sigWebexRec, this, &Widget::sltEnableRecordKey);
    applyAppStyleSheet();
}

FileOperateManger *Widget::fileOperateManger()
{
    // Hidden until a lesson is saved; built then, with its chapter lists asked of the cloud.
    if (!m_fileOperate) {
        m_fileOperate = new FileOperateManger(this);
        m_fileOperate->hide();
    }
    return m_fileOperate;
}

QRect Widget::captureRect() const
{
    // QRect counts both corners as inside: left 100 and right 499 make a width of 400. The
    // starting values 0 and -1 give a width and height of 0, a null rectangle.
    return QRect(QPoint(m_captureLeft, m_captureTop), QPoint(m_captureRight, m_captureBottom));
}

void Widget::fitToScreen()
{
    resize(ScreenWidth, ScreenHeight);
    setWindowState(Qt::WindowFullScreen);
    // The bar is gone once close() has got past the save question.
    if (!m_actionBar)
        return;
    m_actionBar->move((ScreenWidth - m_actionBar->width()) / 2,
                      ScreenHeight - m_actionBar->height() - 40);
    m_actionBar->show();
}

// Hides QWidget::close, so calling it on a Widget sends no close event and does not pass through
// closeEvent.
bool Widget::close()
{
    // Turns away a second request while the first is still under way, for example while the save
    // question is open. The flag is dropped again only when the user cancels; after a completed
    // close it stays set.
    if (m_closing)
        return false;
    m_closing = true;
    qDebug() << "[Widget close()]";

    if (!maybeSave()) {
        m_closing = false;
        return false;
    }

    // Detached first, since the strip is part of the bar deleted next and the page manager would
    // be left with a dangling pointer.
    m_board->pageManager()->setPageStrip(nullptr);
    delete m_actionBar;
    m_actionBar = nullptr;
    // The loop variable is a reference to the array slot, so hasCaptureFrame() answers false
    // afterwards. Deleting a label that was never made does nothing.
    for (QLabel *&frame : m_captureFrame) {
        delete frame;
        frame = nullptr;
    }
    m_mouseInput->hide();
    delete m_player;
    m_player = nullptr;

    if (m_upLoad->recording) {
        // Cleared before the capture stops, so that code reading the flag during the stop already
        // finds recording over.
        m_upLoad->recording = false;
        m_screenCap->stopCapture();
    }

    emit closeGifPlayWin();
    m_desk->close();
    // By default this only asks the event loop to end and then returns; the window itself is
    // destroyed later by its owner.
    m_quit();
    return true;
}

bool Widget::mClose()
{
    // A modal dialog may be waiting for an answer that its caller still needs, so the request is
    // refused and the dialog is shaken to show what is in the way.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        QApplication::beep();
        shakeWindow(modal);
        return false;
    }
    m_upLoad->stopCaptureOnClose();
    QString zipTmp = QDir::currentPath() + QStringLiteral("/ziptmp");
    // Inside this class the name means the member slot, which takes a non-const reference; the
    // path therefore needs a variable of its own.
    delDir(zipTmp);
    closeCameraPreview();
    return close();
}

// Answers true at once for an unmodified board. Otherwise the dialog decides: 1 saves under the
// chosen name and passes on the result of SaveFile, so a false there also stops the closing; 2
// goes on without saving; any other answer cancels.
bool Widget::maybeSave()
{
    if (!m_board->pageManager()->isModified()) {
        if (m_fileOperate)
            m_fileOperate->hide();
        return true;
    }
    closeVisibleInstruments();

    FileOperateManger *dialog = fileOperateManger();
    dialog->askSave(m_board->boardFile()->currentFile());
    switch (dialog->answer) {
    case 1:
        return SaveFile(dialog->name);
    case 2:
        return true;
    default:
        return false;
    }
}

// Handles a close sent by the window system, which does not go through close(). It asks no
// question of its own, calls SaveFile with an empty name and ends the event loop whatever that
// answers.
void Widget::closeEvent(QCloseEvent *event)
{
    emit closeGifPlayWin();
    SaveFile(QString());
    event->accept();
    m_quit();
}

void Widget::updateShortCut(int)
{
}

void Widget::updateShortCut()
{
}

void Widget::sltEnableRecordKey(bool)
{
}
