// The action bar: construction, page buttons, pop-ups, dragging and painting.
#include "tools/ActionBar.h"

#include "board/MyPageBrowse.h"
#include "desktop/deskMsgBar.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "tools/BarButton.h"
#include "tools/LoadFileBar.h"
#include "tools/OpenLabelBar.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimeLine>
#include <QTimer>

namespace {
// QTimeLine ticks every 40 ms by default, so a glide of 200 ms gets about five ticks and skips
// some of the frames 0 to 10. Frame slots must therefore work out their geometry from the frame
// number alone and not add up steps.
const int GlideMs = 200;
const int GlideFrames = 10;

// Normal, disabled and hover pictures of a page or file button; the page-turning
// buttons keep their normal picture while pressed.
QString threeLooks(const QString &name, bool normalWhenPressed = false)
{
    // For example, "newpage" gives newpage.png, newpageDIS.png and newpage_h.png.
    BarButtonLooks looks{{QStringLiteral("enabled"), name + QStringLiteral(".png")},
                         {QStringLiteral("disabled"), name + QStringLiteral("DIS.png")},
                         {QStringLiteral("hover"), name + QStringLiteral("_h.png")}};
    if (normalWhenPressed)
        looks.append({QStringLiteral("press"), name + QStringLiteral(".png")});
    return barButtonStyleSheet(looks);
}

QString pressLooks(const QString &name)
{
    return barButtonStyleSheet({{QStringLiteral("enabled"), name + QStringLiteral(".png")},
                                {QStringLiteral("press"), name + QStringLiteral("_p.png")},
                                {QStringLiteral("hover"), name + QStringLiteral("_h.png")}});
}
}

// The clock source is a function so that it can be replaced. connectButtons has to run after the
// other create steps, because it connects buttons and pop-ups made there, and a connect on a null
// sender fails with no more than a warning.
ActionBar::ActionBar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_now([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Qt otherwise shows tool tips only in the active window, and a tool window like this one is
    // often not active.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    m_clockTimer = new QTimer(this);
    connect(m_clockTimer, &QTimer::timeout, this, &ActionBar::sltUpdateTimerlabel);
    setBackground(QStringLiteral(":/images/backgroundimage_1.png"));

    createBarButtons();
    createRecordingPanel();
    createPopups();
    connectButtons();

    setFixedSize(400, 58);
    setMouseTracking(true);
    setWindowOpacity(0.3);
}

ActionBar::~ActionBar() = default;

void ActionBar::createBarButtons()
{
    const QSize small(22, 22);
    m_newPage = makeBarButton(this, QStringLiteral("NewPage"), tr("NewPage"), {13, 17}, small,
                              threeLooks(QStringLiteral("newpage")));
    m_delPage = makeBarButton(this, QStringLiteral("DelPage"), tr("DelPage"), {53, 17}, small,
                              threeLooks(QStringLiteral("delpage")));
    m_fileControl = makeBarButton(this, QStringLiteral("FileControl"), tr("FileControl"), {93, 18}, small,
                                  threeLooks(QStringLiteral("filecontrol")));
    m_pageUp = makeBarButton(this, QStringLiteral("PageUp"), tr("PageUp"), {133, 17}, small,
                             threeLooks(QStringLiteral("pageup"), true));
    // This button is also the page display, so its style sheet is written out here to set font and
    // colour along with the picture.
    m_pageBrowse = makeBarButton(
        this, QStringLiteral("PageBrowse"), tr("PageBrowse"), {165, 8}, QSize(72, 40),
        QStringLiteral("QPushButton:enabled {font:bold 16px;color:#ffffff; border-image: url(:/images/pagebrowse.png);} "
                       "\t\t\t\tQPushButton:disabled {font:bold 16px;color:#c3c3c3; border-image: url(:/images/pagebrowse.png);} "));
    m_pageBrowse->setFont(QFont(QStringLiteral("微软雅黑")));
    m_pageDown = makeBarButton(this, QStringLiteral("PageDown"), tr("PageDown"), {246, 17}, small,
                               threeLooks(QStringLiteral("pagedown"), true));
    m_record = makeBarButton(
        this, QStringLiteral("Record"), tr("Record"), {299, 17}, small,
        barButtonStyleSheet({{QStringLiteral("enabled"), QStringLiteral("recordbtn.png")},
                             {QStringLiteral("disabled"), QStringLiteral("recordbtn_disable.png")},
                             {QStringLiteral("hover"), QStringLiteral("recordbtn_h.png")},
                             {QStringLiteral("checked"), QStringLiteral("recordbtn_h.png")}}));
    m_exportFile = makeBarButton(
        this, QStringLiteral("ExportFile"), tr("ExportFile"), {356, 17}, small,
        barButtonStyleSheet({{QStringLiteral("enabled"), QStringLiteral("loadfile.png")},
                             {QStringLiteral("hover"), QStringLiteral("loadfile_h.png")}}));
    m_pageBrowse->setText(pageText());

    // These are the buttons with a pop-up. The filter needs mouse tracking, since without it a
    // widget gets move events only while a mouse button is held.
    for (QPushButton *watched : {m_fileControl, m_pageBrowse, m_exportFile}) {
        watched->installEventFilter(this);
        watched->setMouseTracking(true);
    }
}

void ActionBar::createRecordingPanel()
{
    m_recordPanel = new QLabel(this);
    m_recordPanel->setFixedSize(147, 30);
    m_recordPanel->setStyleSheet(QStringLiteral(
        "QLabel:enabled {font:bold 16px;color:#ffffff; border-image: url(:/images/recordbackimage.png);} "));
    m_recordPanel->hide();

    const QSize small(22, 22);
    const QString startLooks = pressLooks(QStringLiteral("startrecord"));
    // Start, continue and pause share the spot (8, 4) on the panel, so no more than one of them
    // may be visible at a time; start is the one shown first.
    m_startRecord = makeBarButton(m_recordPanel, QStringLiteral("StartRecord"), tr("StartRecord"), {8, 4}, small, startLooks);
    m_continueRecord = makeBarButton(m_recordPanel, QStringLiteral("ContinueRecord"), tr("ContinueRecord"), {8, 4}, small, startLooks);
    m_continueRecord->hide();
    m_pauseRecord = makeBarButton(m_recordPanel, QStringLiteral("PauseRecord"), tr("PauseRecord"), {8, 4}, small,
                                  pressLooks(QStringLiteral("pauserecord")));
    m_pauseRecord->hide();

    m_clockLabel = new QLabel(m_recordPanel);
    m_clockLabel->setFixedSize(71, 16);
    m_clockLabel->move(38, 7);
    m_clockLabel->setFont(QFont(QStringLiteral("微软雅黑")));
    m_clockLabel->setText(QStringLiteral("00:00:00"));
    m_clockLabel->setAlignment(Qt::AlignHCenter);
    m_clockLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_clockLabel->setStyleSheet(QStringLiteral(
        "QLabel{font:bold 14px;color:#ffffff;background-color:transparent;} "));

    // Stop and cloud-up share the spot (117, 4) in the same way, and cloud-up is the one left
    // visible here.
    m_stopRecord = makeBarButton(m_recordPanel, QStringLiteral("StopRecord"), tr("StopRecord"), {117, 4}, small,
                                 pressLooks(QStringLiteral("stoprecord")));
    m_stopRecord->hide();
    m_cloudUp = makeBarButton(m_recordPanel, QStringLiteral("CloudUp"), tr("CloudUp"), {117, 4}, small,
                              pressLooks(QStringLiteral("cloudup")));
}

void ActionBar::createPopups()
{
    m_filePopup = new OpenLabelBar(this);
    m_filePopup->hide();
    m_exportPopup = new LoadFileBar(this);
    m_exportPopup->hide();
    m_pageBrowser = new MyPageBrowse(this);
    m_pageBrowser->hide();
    // The strip gets a function and not a value, so whenever it asks it sees what eventFilter
    // stored last.
    m_pageBrowser->setPointerOutsideSource([this] { return m_pointerAway; });

    connect(m_filePopup, &OpenLabelBar::sendOpenFileSig, this, &ActionBar::sendOpenWbbSig);
    // Direct connections run in the order they were made, so the request for a new file goes out
    // before the next connection sets the display back to "1/1".
    connect(m_filePopup, &OpenLabelBar::sendNewFileSig, this, &ActionBar::sendCreateNewFileSig);
    connect(m_filePopup, &OpenLabelBar::sendNewFileSig, this, &ActionBar::set_browseButton);
    connect(m_filePopup, &OpenLabelBar::sendSaveFileSig, this, &ActionBar::sendSaveFileSignal);
    connect(m_exportPopup, &LoadFileBar::sigExportToPDF, this, &ActionBar::sigExportToPPT);
    connect(m_exportPopup, &LoadFileBar::sigPrint, this, &ActionBar::sigPrint);
    connect(m_exportPopup, &LoadFileBar::sigAddToEmail, this, &ActionBar::sigAddToEmail);
    connect(m_pageBrowser, &MyPageBrowse::sendPageNum, this, &ActionBar::sendSelectPageSig);
}

void ActionBar::connectButtons()
{
    connect(m_newPage, &QPushButton::clicked, this, &ActionBar::sendNewPageSig);
    connect(m_delPage, &QPushButton::clicked, this, &ActionBar::slotDelCurPage);
    // toggled comes on every flip, in either direction. slotOpen and slotBrowseGlide ignore the
    // checked state and look at the pop-up itself, so a pop-up that was hidden by a timer or by
    // another button opens again on the next click.
    connect(m_fileControl, &QPushButton::toggled, this, &ActionBar::slotOpen);
    connect(m_pageUp, &QPushButton::clicked, this, &ActionBar::sendPageUpSig);
    connect(m_pageBrowse, &QPushButton::toggled, this, &ActionBar::slotBrowseGlide);
    connect(m_pageDown, &QPushButton::clicked, this, &ActionBar::sendPageDownSig);
    connect(m_record, &QPushButton::toggled, this, &ActionBar::slotRecordGlide);
    connect(m_exportFile, &QPushButton::clicked, this, &ActionBar::slotLoadFile);
    for (QPushButton *b : {m_newPage, m_delPage, m_fileControl, m_pageUp, m_pageBrowse,
                           m_pageDown, m_record, m_exportFile})
        hidePopupsOnClick(b);

    connect(m_startRecord, &QPushButton::clicked, this, &ActionBar::sendStartRecordSig);
    // Continue and pause send the same signal without an argument, so the receiver must know from
    // its own state which one is meant.
    connect(m_continueRecord, &QPushButton::clicked, this, &ActionBar::sendPauseRecordSig);
    connect(m_pauseRecord, &QPushButton::clicked, this, &ActionBar::sendPauseRecordSig);
    connect(m_stopRecord, &QPushButton::clicked, this, &ActionBar::sendStopRecordSig);
    connect(m_cloudUp, &QPushButton::clicked, this, &ActionBar::sendUpLoad);
    connect(m_cloudUp, &QPushButton::clicked, this, &ActionBar::sltUpLoad);
}

// Qt emits toggled before clicked, and the slot for the export button was connected earlier, so a
// button's own pop-up has already been switched when this runs. That pop-up is spared and the
// others are hidden, which leaves at most one open.
void ActionBar::hidePopupsOnClick(QPushButton *button)
{
    connect(button, &QPushButton::clicked, this, [this, button] {
        if (button != m_pageBrowse)
            m_pageBrowser->hide();
        if (button != m_fileControl)
            m_filePopup->hide();
        if (button != m_exportFile)
            m_exportPopup->hide();
    });
}

QPushButton *ActionBar::button(const QString &name) const
{
    // The search is recursive, so it also reaches the buttons inside the recording panel. An
    // unknown name gives null.
    return findChild<QPushButton *>(name);
}

QString ActionBar::pageText() const
{
    return QStringLiteral("%1%2%3").arg(m_currentPage).arg(QStringLiteral("/")).arg(m_pageCount);
}

void ActionBar::setPageNumber(int index, int count)
{
    // The index counts from 0 and the display from 1: index 2 of 5 pages shows "3/5".
    m_currentPage = index + 1;
    m_pageCount = count;
    m_pageBrowse->setText(pageText());
    update();
}

void ActionBar::set_browseButton()
{
    setPageNumber(0, 1);
}

// The page display, record and export buttons are left as they are. The call also overwrites what
// setPreviousPageEnabled set, so a caller that needs both must set the previous-page button last.
void ActionBar::setPageButtonsEnabled(bool enabled)
{
    for (QPushButton *b : {m_newPage, m_delPage, m_fileControl, m_pageUp, m_pageDown})
        b->setEnabled(enabled);
    update();
}

void ActionBar::setPreviousPageEnabled(bool enabled)
{
    m_pageUp->setEnabled(enabled);
}

// The bar keeps the delay too, because startPopupHideTimers passes it explicitly, and
// QTimer::start with an argument replaces the timer's interval.
void ActionBar::setPopupHideDelay(int ms)
{
    m_popupHideDelay = ms;
    m_filePopup->setHideDelay(ms);
    m_exportPopup->setHideDelay(ms);
    m_pageBrowser->setHideDelay(ms);
}

void ActionBar::slotOpen()
{
    m_filePopup->setVisible(m_filePopup->isHidden());
    // The pop-up sits on the bar's top edge, flush left: with the bar at (100, 900) it goes to
    // (100, 850) and is 50 high.
    m_filePopup->setGeometry(x(), y() - 50, 276, 50);
}

void ActionBar::slotLoadFile()
{
    m_exportPopup->setVisible(m_exportPopup->isHidden());
    // Flush right: with the bar at x = 100 and 400 wide, the left edge is 100 + 400 - 170 = 330,
    // so both end at 500.
    m_exportPopup->setGeometry(x() + width() - 170, y() - 50, 170, 50);
}

// Closing is immediate and only opening glides. The time line advances from the event loop, so the
// model is refreshed before the strip is seen growing.
void ActionBar::slotBrowseGlide()
{
    if (m_pageBrowser->isVisible()) {
        m_pageBrowser->hide();
        return;
    }
    startGlide(&ActionBar::slotPageBrowse);
    m_pageBrowser->updateModel();
}

void ActionBar::slotPageBrowse(int frame)
{
    // The strip grows about the bar's centre line; its bottom stays just above the bar.
    m_pageBrowser->setFixedSize(40 * frame + 92, 9 * frame + 8);
    // The fixed size has to be set first, since setGeometry is clamped to it. Frame 0 gives 92 by
    // 8 at x + 154, and frame 10 gives 492 by 98 at x - 46; both are centred on x + 200, the
    // middle of the 400 wide bar.
    m_pageBrowser->setGeometry(x() - 20 * frame + 154, y() - 9 * frame - 8,
                               40 * frame + 92, 9 * frame + 8);
    m_pageBrowser->show();
}

// Each glide gets its own time line, which deletes itself when finished. deleteLater is used
// because the object is still emitting at that moment, and the bar as parent cleans up if it is
// destroyed in mid-glide.
void ActionBar::startGlide(void (ActionBar::*frameSlot)(int))
{
    auto *line = new QTimeLine(GlideMs, this);
    line->setFrameRange(0, GlideFrames);
    connect(line, &QTimeLine::frameChanged, this, frameSlot);
    connect(line, &QTimeLine::finished, line, &QObject::deleteLater);
    line->start();
}

void ActionBar::slotDelCurPage()
{
    // The last remaining page cannot be deleted, and no question is asked.
    if (m_pageCount == 1)
        return;
    auto *box = new deskMsgBar(this, 1, QStringLiteral(":/images/MsgBar.png"),
                               tr("\n\nDelete this page will not be able to reply, whether to delete?\n"), 0);
    box->move((ScreenWidth - box->width()) / 2, (ScreenHeight - box->height()) / 2);
    PromptService::exec(box, box->text());
    const int answer = box->result;
    box->deleteLater();
    // Only the result 0 deletes; any other value leaves the page alone.
    if (answer != 0)
        return;
    // The index is taken once, counting from 0, so the strip and the receivers of the signal get
    // the same page even if one of them calls setPageNumber. The bar's own page and count do not
    // change here; they wait for that call.
    const int index = m_currentPage - 1;
    m_pageBrowser->mDelModel(index);
    emit sendDelPageSig(index);
}

void ActionBar::sltUpLoad()
{
}

void ActionBar::slotRecordControl()
{
}

void ActionBar::sltAddEmail()
{
    m_exportPopup->sltAddToEmail();
}

void ActionBar::stopPopupHideTimers()
{
    m_filePopup->hideTimer()->stop();
    m_exportPopup->hideTimer()->stop();
    m_pageBrowser->hideTimer()->stop();
}

// All the timers are started together, whichever button was left. Starting a running QTimer
// restarts it, so the delay counts from the latest leave.
void ActionBar::startPopupHideTimers()
{
    m_filePopup->hideTimer()->start(m_popupHideDelay);
    m_exportPopup->hideTimer()->start(m_popupHideDelay);
    m_pageBrowser->hideTimer()->start(m_popupHideDelay);
}

// Resting on any of the watched buttons holds all the pop-ups open, and leaving starts their
// countdown. Move and enter events end here and do not reach the button, while a leave event is
// passed on.
bool ActionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_fileControl && watched != m_pageBrowse && watched != m_exportFile)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
        stopPopupHideTimers();
        m_pointerAway = false;
        return true;
    case QEvent::Leave:
        startPopupHideTimers();
        m_pointerAway = true;
        return false;
    default:
        m_pointerAway = true;
        return false;
    }
}

void ActionBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The offset is the grabbed point within the bar. Pressed at (30, 20) and with the cursor
        // at (530, 920) on the screen, the bar moves to (500, 900), so that point stays under the
        // cursor.
        m_pressOffset = event->pos();
        m_dragging = true;
    }
    QWidget::mousePressEvent(event);
}

void ActionBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void ActionBar::mouseMoveEvent(QMouseEvent *event)
{
    // The comparison is exact: holding a second mouse button as well suspends the drag.
    if (event->buttons() == Qt::LeftButton && m_dragging && m_movable)
        move(event->globalPos() - m_pressOffset);
    QWidget::mouseMoveEvent(event);
}

void ActionBar::enterEvent(QEvent *event)
{
    setWindowOpacity(1.0);
    QWidget::enterEvent(event);
}

void ActionBar::leaveEvent(QEvent *event)
{
    setWindowOpacity(0.3);
    QWidget::leaveEvent(event);
}

void ActionBar::setBackground(const QString &picture)
{
    // Every frame of the recording panel's glide asks again; the picture is read once.
    if (picture == m_backgroundPicture)
        return;
    // The name is stored before loading, so a picture that cannot be read is not tried again on
    // each frame. No repaint is requested here; that is left to the caller.
    m_backgroundPicture = picture;
    m_background = QImage(picture);
}

void ActionBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // The picture is drawn unscaled from the top left corner. Where it is transparent or does not
    // reach, the window stays see-through, and a null image draws nothing.
    painter.drawImage(0, 0, m_background);
}
