/*
 * Builds the player window and paints its pictures and title. The constructor stacks title
 * buttons, video area and control bar in one grid, and the video area starts with one surface that
 * createSurfaces replaces whenever playing starts. playState is static, so player windows share
 * it, and the destructor resets it under a condition. A single timer made here serves both the
 * pacing and the retry of the position queries.
 */
#include "desktop/PlayMainWin.h"

#include "desktop/CtrlWin.h"
#include "desktop/PlayWin.h"
#include "desktop/PlayerSlave.h"
#include "main/ProgramGlobals.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

int PlayMainWin::playState = PlayMainWin::Stopped;

static QString playMainWinButtonStyle(const QString &picture)
{
    return QStringLiteral("QPushButton{border-image: url(:/images/%1.png);"
                          "min-width:25px;max-width:25px;min-height:15px;max-height:15px;}"
                          "QPushButton:Hover{border-image: url(:images/%1Hover.png);}")
        .arg(picture);
}

namespace {
// A group box whose contents fill it: the style would keep a frame's inset around the
// video and the bar even with no frame drawn.
class PlayMainWinBox : public QGroupBox
{
public:
    explicit PlayMainWinBox(QWidget *parent)
        : QGroupBox(parent)
    {
        setStyleSheet(QStringLiteral("QGroupBox{border:none;margin:0px;padding:0px;}"));
        setContentsMargins(0, 0, 0, 0);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QGroupBox::changeEvent(event);
        // A style change can bring the insets back, so the margins are cleared again after the
        // base class has handled the event.
        setContentsMargins(0, 0, 0, 0);
    }
};
}

PlayMainWin::PlayMainWin(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint)
{
    setAcceptDrops(true);
    resize(640, 540);
    setMaximumSize(playerMaximumSize());
    setMinimumSize(270, 72);
    buildVideoBox();
    buildControlBox();
    buildTitleBox();
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_titleBox, 0, 0);
    // The video spans rows 1 to 12 and the control bar follows in row 13.
    outer->addWidget(m_videoBox, 1, 0, 12, 1);
    outer->addWidget(m_controlBox, 13, 0);
    playState = Stopped;
    m_background.load(QStringLiteral(":/images/MainPlayWin.png"), "PNG");
    m_topBand.load(QStringLiteral(":/images/MainWinTop.png"), "PNG");
    m_logo.load(QStringLiteral(":/images/Logo.png"), "PNG");
    m_miniPicture.load(QStringLiteral(":/images/MainMinWin.png"), "PNG");
    // QRect::right() is left + width - 1, so a 640 wide window at left 0 saves 639, not 640.
    const QRect frame = geometry();
    m_savedLeft = frame.left();
    m_savedTop = frame.top();
    m_savedRight = frame.right();
    m_savedBottom = frame.bottom();
    QDir().mkpath(QStringLiteral("./kovaResource/uploadlessonres/"));
    m_queryPace = new QTimer(this);
    // One timeout ends one wait; sendQueries and queueQueries start the timer again, and a new
    // start replaces the pending one.
    m_queryPace->setSingleShot(true);
    connect(m_queryPace, &QTimer::timeout, this, &PlayMainWin::queryPaceDue);
}

PlayMainWin::~PlayMainWin()
{
    // The shared play state may already belong to the next window (a discarded one goes
    // later), so only a window whose own players still run sets it back.
    bool running = false;
    for (QProcess *process : qAsConst(m_players))
        running = running || process->state() != QProcess::NotRunning;
    // The states have to be read before this call, since it ends the processes. Processes and
    // surfaces are child objects and still exist here; QWidget's destructor deletes them
    // afterwards.
    stopAllPlayers();
    if (running)
        playState = Stopped;
}

void PlayMainWin::buildVideoBox()
{
    m_videoBox = new PlayMainWinBox(this);
    m_videoGrid = new QGridLayout(m_videoBox);
    m_videoGrid->setContentsMargins(0, 0, 0, 0);
    createSurfaces(1);
}

void PlayMainWin::buildControlBox()
{
    m_controlBox = new PlayMainWinBox(this);
    // The bar connects to this window's slots, so this window is its parent first.
    m_ctrlWin = new CtrlWin(this);
    m_controlBox->setFixedHeight(m_ctrlWin->height());
    auto *row = new QHBoxLayout(m_controlBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_ctrlWin);
    // This reaches into m_ctrlWin, so the bar must exist by now.
    setControlsEnabled(false);
}

void PlayMainWin::buildTitleBox()
{
    m_titleBox = new QDialogButtonBox(Qt::Horizontal, this);
    m_titleBox->setMaximumHeight(20);
    m_minBtn = new QPushButton(m_titleBox);
    m_minBtn->setStyleSheet(playMainWinButtonStyle(QStringLiteral("MinWinBtn")));
    m_minBtn->setToolTip(tr("Min"));
    m_closeBtn = new QPushButton(m_titleBox);
    m_closeBtn->setStyleSheet(playMainWinButtonStyle(QStringLiteral("CloseWinBtn")));
    m_closeBtn->setToolTip(tr("Close"));
    m_titleBox->addButton(m_minBtn, QDialogButtonBox::ActionRole);
    m_titleBox->addButton(m_closeBtn, QDialogButtonBox::ActionRole);
    connect(m_closeBtn, &QPushButton::clicked, this, &PlayMainWin::slotmediaclose);
    connect(m_minBtn, &QPushButton::clicked, this, &PlayMainWin::SlotMinWinBtn);
}

// Deletes the old surfaces, so window ids taken from them are void afterwards. The first surface
// fills the whole 3 by 3 grid; the second lies over its top right cell and a third over its bottom
// right one.
void PlayMainWin::createSurfaces(int count)
{
    qDeleteAll(m_surfaces);
    m_surfaces.clear();
    for (int i = 0; i < count; ++i) {
        auto *surface = new PlayWin(this, i);
        if (i == 0)
            m_videoGrid->addWidget(surface, 0, 0, 3, 3);
        else if (i == 1)
            m_videoGrid->addWidget(surface, 0, 2);
        else
            m_videoGrid->addWidget(surface, 2, 2);
        m_surfaces << surface;
    }
    m_surfacesShown = true;
}

void PlayMainWin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // In the mini state one picture replaces the background, bands and title.
    if (m_mini) {
        painter.drawPixmap(0, 0, m_miniPicture);
        return;
    }
    painter.drawPixmap(0, 0, m_background);
    painter.drawPixmap(0, 0, m_topBand);
    painter.drawPixmap(0, 0, m_logo);
    // The title names the first file even when two play, and 20 is the text's baseline, not its
    // top.
    if (!m_playList.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(QPointF(100.0, 20.0), playerTitle(m_playList.first()));
    }
}
