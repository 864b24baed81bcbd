// Choosing what to play: the open dialog and media dropped from the program's windows.
#include "desktop/PlayMainWin.h"

#include "desktop/PlayWin.h"
#include "desktop/PlayerSlave.h"
#include "platform/PromptService.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

// Returns 0 when playing was started, 1 when the dialog was cancelled and 2 when no file was left
// to play. Running playback is paused while the dialog is open and taken up again on cancel.
int PlayMainWin::SlotOpenBtn()
{
    if (!m_players.isEmpty() && playState == Playing)
        SlotPauseContinueBtn();
    m_newList.clear();
    const QString chosen = PromptService::openFileName(
        this, tr("OpenFile"), m_lastFolder,
        tr(" Media Files( *.avi ;*.rm ;*.rmvb ;*.3gp ;*.mp4 ;*.flv ;*.vob ;*.mpg ;*.swf ;*.mpeg ;*.ram ;*.rpm ;*.rmm ;*.amv ;*.mov ;*.3g2 ;*.3gp2 ;*.3gpp ;*.m2p ;*.m4v ;*.mp4v ;*.mpv4 ;*.iflv ;*.f4v ;*.fli ;*.flc ;*.flic ;*.mkv ;*.mpe ;*.m1v ;*.m2v ;*.mpv2 ;*.mp2v ;*.mpls;*.bdmv;*.dsm ;*.dsv;*.dsa;*.dss ;*.ifo ;*.d2v ;*.ivf ;*.ts ;*.tp ;*.tpr ;*.pva ;*.m2ts ;*.m2t ;*.mts ;*.evo ;*.hdmov ;*.ogm ;*.ogv ;*.divx ;*.ratdvd ;*.rt ;*.rp ;*.smi ;*.smil ;*.smk ;*.bik ;*.dat )"));
    if (chosen.isEmpty()) {
        m_showFlag = false;
        if (playState == Paused)
            SlotPauseContinueBtn();
        return 1;
    }
    stopAllPlayers();
    // With the state already Stopped, SlotStopBtn below returns early and does not stop the
    // players a second time.
    playState = Stopped;
    m_newList = orderOpenedFiles(QStringList{chosen});
    // path() has no trailing slash, so D:/films/a.avi gives D:/films/ as the folder for the next
    // dialog.
    QString folder = QFileInfo(m_newList.first()).path() + QLatin1Char('/');
    m_lastFolder = folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    restoreFromMini();
    setControlsEnabled(false);
    SlotStopBtn();
    resetControls();
    m_playList = m_newList;
    // The list is remembered before it is cut, and SlotPauseContinueBtn cuts it again when it
    // restarts from it.
    m_rememberedList = m_playList;
    limitPlayList();
    if (m_fileCount == 0)
        return 2;
    createPlayers(m_fileCount);
    startPlayers();
    m_showFlag = true;
    update();
    return 0;
}

void PlayMainWin::acceptProgramDrag(QDropEvent *event)
{
    // Only media handed over by the program's own windows, never the player itself.
    auto *source = qobject_cast<QWidget *>(event->source());
    // source() is null for a drag from another program, and isAncestorOf rules out this window's
    // own child widgets.
    if (source && source != this && !isAncestorOf(source)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PlayMainWin::dragEnterEvent(QDragEnterEvent *event)
{
    acceptProgramDrag(event);
}

void PlayMainWin::dragMoveEvent(QDragMoveEvent *event)
{
    acceptProgramDrag(event);
}

void PlayMainWin::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasText())
        return;
    if (m_surfacesShown) {
        for (int i = 1; i < m_fileCount && i < m_surfaces.size(); ++i)
            m_surfaces.at(i)->hide();
    }
    SlotStopBtn();
    m_playList.clear();
    QString text = event->mimeData()->text();
    // The prefix is not part of the path: media|D:/a.avi becomes D:/a.avi.
    if (text.startsWith(QStringLiteral("media|")))
        text.remove(QStringLiteral("media|"));
    m_playList << text;
    m_rememberedList = m_playList;
    limitPlayList();
    // Needs the m_fileCount that limitPlayList has just set, and must precede startPlayers, which
    // runs the processes made here.
    createPlayers(m_fileCount);
    restoreFromMini();
    startPlayers();
    update();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}
