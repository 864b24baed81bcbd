// The application tile: its parts, painting, hover, drag, download display, the change
// to installed and the delete request.
#include "desktop/MenuButton.h"

#include "desktop/DeskTopWidget.h"
#include "desktop/MyAppWin.h"
#include "desktop/ProcessManage.h"
#include "desktop/deskMsgBar.h"
#include "download/DownloadManage.h"
#include "download/NetDLFiles.h"
#include "main/ProgramGlobals.h"
#include "main/WebViewLibrary.h"
#include "platform/PromptService.h"
#include "tools/waitAppBar.h"

#include <QCheckBox>
#include <QDataStream>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

const QString MenuButton::AddTileId = QStringLiteral("addappbuttonid");

namespace {
// Shared by all tiles, as the start check's interval and the drag runner are settings of the
// program and not of one tile.
int s_menuButtonCheckMs = MenuButton::DefaultStartCheckMs;
MenuButton::DragRunner s_menuButtonDragRunner;
}

QString tileCaption(const QString &name, bool installed, bool downloading)
{
    // An installed tile keeps its name even if a download is reported. Otherwise the name is cut
    // without an ellipsis: "Calculator" becomes "Calc", while a name of four characters stays
    // whole.
    if (!installed && downloading)
        return QStringLiteral("正在下载");
    return name.size() > 4 ? name.left(4) : name;
}

QByteArray tileDragPayload(const QPoint &hotSpot)
{
    // QDataStream writes the point as two 32-bit integers, 8 bytes in all. The drop side has to
    // read them back as a QPoint through a QDataStream too.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << hotSpot;
    return bytes;
}

void MenuButton::setStartCheckMs(int ms)
{
    // Zero or a negative value restores the default of 500 ms, so the timer can never be set to
    // fire without a pause.
    s_menuButtonCheckMs = ms > 0 ? ms : DefaultStartCheckMs;
}

int MenuButton::startCheckMs()
{
    return s_menuButtonCheckMs;
}

void MenuButton::setDragRunner(DragRunner runner)
{
    s_menuButtonDragRunner = std::move(runner);
}

MenuButton::MenuButton(const QString &userName, const QPixmap &icon, const QPixmap &hoverIcon, const QString &name,
                       const QString &desc, const QString &program, const QString &arguments,
                       const QString &appId, int page, int x, int y, MyAppWin *appWin, const QString &,
                       int flag, int launchKind, bool installed, int appNum, const QString &iconUrl)
    : QToolButton(appWin)
    , m_desc(desc)
    , m_icon(icon)
    , m_hoverIcon(hoverIcon)
    , m_name(name)
    , m_userName(userName)
    , m_program(program)
    , m_arguments(arguments)
    , m_flag(flag)
    , m_launchKind(launchKind)
    , m_appId(appId)
    , m_page(page)
    , m_appNum(appNum)
    , m_posX(x)
    , m_posY(y)
    , m_appWin(appWin)
    , m_installed(installed)
{
    // The painting relies on this size: a 42 pixel icon at x = 8 leaves 8 pixels on the right as
    // well (8 + 42 + 8 = 58).
    setFixedSize(58, 80);
    setText(m_name);
    // Only a tile built as not installed gets the web picture, the labels, the progress bar and
    // the cancel button. For the others these pointers stay null, which is why the shared slots
    // test them.
    if (!m_installed) {
        buildRecommendedWidgets(iconUrl);
        if (GlobalDownloadManage)
            connect(GlobalDownloadManage, &DownloadManage::sigBeginDownload, this,
                    &MenuButton::sltStartTodownloadApp);
    }
    // Built after the recommended parts, so that the delete button lies above the picture and the
    // labels that cover the same corner.
    buildDelButton();
    setStyleSheet(QStringLiteral("QToolButton{ background-color:transparent;}"));

    // The wait bar (and its animation) is made when a start is waited for, not for every tile.
    m_checkTimer = new QTimer(this);
    // Only the interval is set here; the timer first runs when showStartWait() starts it after a
    // launch.
    m_checkTimer->setInterval(s_menuButtonCheckMs);
    connect(m_checkTimer, &QTimer::timeout, this, &MenuButton::sltCheckAppState);
    if (m_appWin)
        connect(this, &MenuButton::sigUpdateVersion, m_appWin, &MyAppWin::sigUpdateVersion);
}

MenuButton::~MenuButton()
{
    // Null when no start was ever waited for, or when dropWaitBar() has already run; deleting null
    // does nothing.
    delete m_waitBar;
}

void MenuButton::buildRecommendedWidgets(const QString &iconUrl)
{
    m_iconView = WebViewLibrary::create(this);
    m_iconView->setGeometry(8, 15, 42, 42);
    // The view only shows a picture: disabled and without focus, it handles no click or key
    // itself.
    m_iconView->setEnabled(false);
    m_iconView->setFocusPolicy(Qt::NoFocus);
    m_iconView->setStyleSheet(QStringLiteral("QWebView{background-color: transparent;}"));
    const QUrl url(iconUrl);
    // Without a usable view or address the failure is reported from the event loop and not by a
    // direct call. The loading label and its movie are made further down, so a direct call would
    // find null pointers and the animation started afterwards would never end.
    if (WebViewLibrary::viewOf(m_iconView) && url.isValid() && !url.isEmpty()) {
        // By name: the program does not link the view's class.
        connect(m_iconView, SIGNAL(loadFinished(bool)), this, SLOT(slotLoadImgFinish(bool)));
        WebViewLibrary::load(m_iconView, url);
    } else {
        // Nothing to load is a failed load: the tile must not wait for it for ever.
        QTimer::singleShot(0, this, [this] { slotLoadImgFinish(false); });
    }

    m_loadingLabel = new QLabel(this);
    m_loadingLabel->setGeometry(16, 17, 37, 37);
    m_loadingMovie = new QMovie(QStringLiteral(":/images/waitapp.gif"), QByteArray(), this);
    m_loadingLabel->setMovie(m_loadingMovie);
    m_loadingMovie->start();

    // The bar and its overlay are children of this frame, so hiding or showing the frame switches
    // the whole download display.
    m_progressFrame = new QLabel(this);
    m_progressFrame->setGeometry(8, 15, 42, 43);
    m_progressFrame->setStyleSheet(QStringLiteral("QLabel {background:transparent}"));
    m_downloadProgressBar = new QProgressBar(m_progressFrame);
    m_downloadProgressBar->setObjectName(QStringLiteral("m_downloadProgressBar"));
    m_downloadProgressBar->setGeometry(3, 33, 36, 8);
    m_downloadProgressBar->setRange(0, 100);
    m_downloadProgressBar->setValue(0);
    m_downloadProgressBar->setTextVisible(false);
    // Made after the bar, so it lies above it.
    m_progressBack = new QLabel(m_progressFrame);
    m_progressBack->setGeometry(0, 31, 42, 12);
    m_progressBack->setPixmap(QPixmap(QStringLiteral(":/images/progressBK.png")));
    // The frame's visibility doubles as the "downloading" state: the caption, the click and the
    // delete request all read it. It starts hidden, as no download is known yet.
    m_progressFrame->hide();

    m_recommendLabel = new QLabel(this);
    m_recommendLabel->setGeometry(7, 14, 44, 44);
    m_recommendLabel->setPixmap(QPixmap(QStringLiteral(":/images/recommendBtn.png"))
                                    .scaled(44, 44, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // While this label shows, a click on the tile that is not installed means "download";
    // sltStartTodownloadApp() hides it and sltHideDownloadLabel() brings it back.
    m_recommendLabel->show();

    m_cancelBtn = new QToolButton(this);
    m_cancelBtn->setObjectName(QStringLiteral("m_cancelBtn"));
    // The same corner as the delete button, which is made later and so covers this one when both
    // are shown.
    m_cancelBtn->move(42, 10);
    m_cancelBtn->setAttribute(Qt::WA_AlwaysShowToolTips);
    m_cancelBtn->setToolTip(tr("cancel the download"));
    m_cancelBtn->hide();
    connect(m_cancelBtn, &QToolButton::clicked, this, &MenuButton::slotCancelDownload);
}

void MenuButton::buildDelButton()
{
    m_delBtn = new QToolButton(this);
    m_delBtn->setObjectName(QStringLiteral("m_delBtn"));
    m_delBtn->move(42, 10);
    m_delBtn->setAttribute(Qt::WA_AlwaysShowToolTips);
    m_delBtn->setToolTip(QStringLiteral("删除"));
    m_delBtn->hide();
    connect(m_delBtn, &QToolButton::clicked, this, &MenuButton::sltDelThisApp);
}

DeskTopWidget *MenuButton::panel() const
{
    // Null for a tile without a page, so callers need their own fallback, such as the empty id
    // from userId() or the default message picture.
    return m_appWin ? m_appWin->panel() : nullptr;
}

QString MenuButton::userId() const
{
    return panel() ? panel()->currentUserInfo().UserID : QString();
}

// The base class is not called, so the style draws neither the button nor its text; the caption
// below is the only text painted. A tile that is not installed paints no icon here, as its child
// widgets show the picture.
void MenuButton::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_installed) {
        const QPointF at(8.0, 15.0);
        painter.drawPixmap(at, m_icon.scaled(42, 42, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        if (!m_notHovered && isEnabled()) {
            // Static, so the hover picture is loaded and scaled once for all tiles and not on each
            // repaint.
            static const QPixmap hover = QPixmap(QStringLiteral(":/images/appBtn_h.png"))
                                             .scaled(42, 42, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter.drawPixmap(at, hover);
        }
    }
    QFont font = painter.font();
    font.setWeight(50);
    font.setPixelSize(12);
    painter.setFont(font);
    // Any colour name other than these two, or a missing panel, leaves the painter's default pen.
    const QString colour = panel() ? panel()->labelColor() : QString();
    if (colour == QLatin1String("white"))
        painter.setPen(QColor(255, 255, 255));
    else if (colour == QLatin1String("black"))
        painter.setPen(QColor(0, 0, 0));
    // isVisibleTo() asks whether the frame would show if the tile did, so the answer stays right
    // while the tile's page is hidden.
    const bool downloading = m_progressFrame && m_progressFrame->isVisibleTo(this);
    // The rectangle is as high as the tile but starts 30 lower, so the text is centred at y = 30 +
    // 80 / 2 = 70, beneath the icon, which ends at 15 + 42 = 57.
    painter.drawText(QRect(0, 30, width(), height()), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap,
                     tileCaption(m_name, m_installed, downloading));
    event->accept();
}

void MenuButton::enterEvent(QEvent *event)
{
    m_notHovered = false;
    update();
    QToolButton::enterEvent(event);
}

void MenuButton::leaveEvent(QEvent *event)
{
    m_notHovered = true;
    update();
    QToolButton::leaveEvent(event);
}

void MenuButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Kept for the release, whose buttons() no longer contains the button let go. The press is not
    // passed to the base class, so the tile's click is worked out in mouseReleaseEvent().
    m_pressedButtons = int(event->buttons());
    // The release that ends a drag may go to the drag and not to the tile; without this reset the
    // next click would be swallowed as the end of the old drag.
    m_dragging = false;
}

void MenuButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Set before the test for the add tile: that tile cannot be dragged, but a release after
    // moving it must not open the store either.
    m_dragging = true;
    if (m_appId == AddTileId)
        return;
    QPixmap picture(size());
    // A new pixmap has undefined content; the transparent fill keeps it from showing wherever the
    // tile paints nothing.
    picture.fill(QColor(0, 0, 0, 0));
    render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);

    auto *data = new QMimeData;
    // The payload and the hot spot use the same point, so the drop side can work out the tile's
    // corner from the cursor's position.
    data->setData(QStringLiteral("image/app-pic"), tileDragPayload(event->pos()));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    drag->setHotSpot(event->pos());
    // exec() returns only when the drag has ended, so the lines below can rely on its result. The
    // drag object owns the mime data and takes it along when it is deleted.
    const Qt::DropAction action = s_menuButtonDragRunner ? s_menuButtonDragRunner(drag)
                                                          : drag->exec(Qt::CopyAction | Qt::MoveAction);
    drag->deleteLater();
    // However the drag ended, the page's next drag starts from its own tile.
    if (m_appWin)
        m_appWin->releaseDragOrigin();
    if (action == Qt::MoveAction)
        show();
    event->accept();
}

void MenuButton::sltStartTodownloadApp(QString id, bool)
{
    // The manager's signal reaches each recommended tile, so the id picks the one concerned. A
    // tile built as installed has no progress frame to show.
    if (id != m_appId || !m_progressFrame)
        return;
    m_recommendLabel->hide();
    m_progressFrame->show();
    m_cancelBtn->show();
    setToolTip(QStringLiteral("正在下载") + m_name);
    update();
    if (!GlobalDownloadManage)
        return;
    // Without a running downloader the frame still shows, but no progress arrives. The unique
    // connections keep a repeated start from delivering each signal twice.
    if (NetDLFiles *downloader = GlobalDownloadManage->runningDownloader(id))
        connect(downloader, &NetDLFiles::sigUpdateProgress, this, &MenuButton::sltSetDownValue,
                Qt::UniqueConnection);
    connect(GlobalDownloadManage, &DownloadManage::sigDownload_Stop, this, &MenuButton::sltHideDownloadLabel,
            Qt::UniqueConnection);
}

void MenuButton::sltSetDownValue(float percent)
{
    if (m_downloadProgressBar)
        m_downloadProgressBar->setValue(int(percent));
}

void MenuButton::sltHideDownloadLabel(QString id)
{
    // Undoes sltStartTodownloadApp() for this id: with the recommend label back, a click offers
    // the download again.
    if (id != m_appId || !m_progressFrame)
        return;
    m_cancelBtn->hide();
    m_progressFrame->hide();
    m_recommendLabel->show();
    setToolTip(m_name);
    update();
}

void MenuButton::slotCancelDownload()
{
    // Only asks for the stop. The tile's look changes in sltHideDownloadLabel(), when the manager
    // signals that the download has stopped.
    if (GlobalDownloadManage)
        GlobalDownloadManage->sltStopCurDownload(m_appId);
}

void MenuButton::slotLoadImgFinish(bool)
{
    // The result is ignored on purpose: mouseReleaseEvent() refuses clicks while the loading label
    // shows, so a failed picture must end the wait just as a loaded one does.
    if (m_loadingMovie)
        m_loadingMovie->stop();
    if (m_loadingLabel)
        m_loadingLabel->hide();
}

void MenuButton::markInstalled(QString id, QString iconFile, QString description)
{
    if (id != m_appId)
        return;
    // The icon file is relative to the program folder: "a/b.png" is read from AppDirPath +
    // "/a/b.png".
    m_icon = QPixmap(AppDirPath + QLatin1Char('/') + iconFile);
    m_desc = description;
    // From here paintEvent() draws m_icon itself and a click goes on to the update check and the
    // launch instead of the download.
    m_installed = true;
    setToolTip(description);
    if (m_cancelBtn)
        m_cancelBtn->hide();
    if (m_progressFrame)
        m_progressFrame->hide();
    if (m_recommendLabel)
        m_recommendLabel->hide();
    update();
}

void MenuButton::showInstalled(QString id, QString icon, QString name)
{
    if (id != m_appId)
        return;
    markInstalled(id, icon, name);
    // The web view covers the very rectangle where paintEvent() draws the icon (8, 15, 42 by 42)
    // and would hide it.
    if (m_iconView)
        m_iconView->hide();
    if (m_loadingMovie)
        m_loadingMovie->stop();
    if (m_loadingLabel)
        m_loadingLabel->hide();
}

void MenuButton::setPlace(int page, const QPoint &pos, int appNum)
{
    m_page = page;
    // The stored cell and the widget move together: sltDelThisApp() reports the stored one, so a
    // bare move() would make it name the old cell.
    m_posX = pos.x();
    m_posY = pos.y();
    m_appNum = appNum;
    move(pos);
}

void MenuButton::sltDelThisApp()
{
    QProcess *process = GlobalProcessManage ? GlobalProcessManage->process(m_appId) : nullptr;
    if (!process)
        return;
    // Starting counts as well as Running, so a program that is just coming up cannot be deleted.
    if (process->state() != QProcess::NotRunning) {
        showInfo(tr("\n\nPlease close the application and then delete it!\n"));
        return;
    }
    // A download under way is cancelled before the page is told to disable the application.
    if (m_progressFrame && m_progressFrame->isVisibleTo(this))
        slotCancelDownload();
    if (m_appWin)
        m_appWin->disableAppInList(m_appId, QPoint(m_posX, m_posY));
}

void MenuButton::showInfo(const QString &text, const QString &picture)
{
    DeskTopWidget *owner = panel();
    // A picture passed in wins, then the panel's own; the built-in one serves a tile without a
    // panel.
    const QString background = !picture.isEmpty() ? picture
        : owner                                   ? owner->messageBoxPicture()
                                                  : QStringLiteral(":/images/MsgBar.png");
    auto *box = new deskMsgBar(owner, 0, background, text, false);
    // Centred on the screen: with a width of 1920 and a box of 400, x is (1920 - 400) / 2 = 760.
    box->move((ScreenWidth - box->width()) / 2, (ScreenHeight - box->height()) / 2);
    PromptService::exec(box, box->text());
    box->deleteLater();
}

int MenuButton::askQuestion(const QString &text, bool withCheckBox, bool *ticked)
{
    DeskTopWidget *owner = panel();
    auto *box = new deskMsgBar(owner, 1, owner ? owner->messageBoxPicture() : QStringLiteral(":/images/MsgBar.png"),
                               text, withCheckBox);
    box->move((ScreenWidth - box->width()) / 2, (ScreenHeight - box->height()) / 2);
    PromptService::exec(box, box->text());
    // Read after the prompt has ended and before the box is given up for deletion. The callers
    // take 0 as consent and anything else as a refusal.
    const int answer = box->result;
    // A caller that has no use for the check box passes null.
    if (ticked)
        *ticked = box->checkBox->isChecked();
    box->deleteLater();
    return answer;
}
