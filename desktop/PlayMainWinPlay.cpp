// Running the player processes: start, commands, the answer loop, pause, seek, stop.
#include "desktop/PlayMainWin.h"

#include "desktop/CtrlWin.h"
#include "desktop/MySlider.h"
#include "desktop/PlayWin.h"
#include "desktop/PlayerSlave.h"
#include "platform/ProgramLauncher.h"
#include "platform/PromptService.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

// Both times are in milliseconds and shared by the player windows. A timer already running keeps
// its old wait when they change.
static int s_playMainWinQueryInterval = 100;
static int s_playMainWinQueryRetry = 1000;

void PlayMainWin::setQueryInterval(int ms, int retryMs)
{
    s_playMainWinQueryInterval = ms;
    s_playMainWinQueryRetry = retryMs;
}

int PlayMainWin::queryInterval()
{
    return s_playMainWinQueryInterval;
}

// The button shows what a press will do: true gives the Pause picture while playing, false the
// Play picture.
void PlayMainWin::setPauseLook(bool pause)
{
    QPushButton *button = m_ctrlWin->m_pauseBtn;
    button->setToolTip(pause ? tr("Pause") : tr("Play"));
    button->setStyleSheet(ctrlButtonStyle(pause ? QStringLiteral("PauseBtn") : QStringLiteral("PlayBtn")));
}

void PlayMainWin::setControlsEnabled(bool enabled)
{
    m_ctrlWin->m_playSlider->setEnabled(enabled);
    m_ctrlWin->m_volumeSlider->setEnabled(enabled);
    m_ctrlWin->m_stopBtn->setEnabled(enabled);
}

// Cuts from the end, so of five files the first two remain. Callers run it after changing
// m_playList, because m_fileCount must match the list when players and surfaces are created.
void PlayMainWin::limitPlayList()
{
    while (m_playList.size() > 2)
        m_playList.removeLast();
    m_fileCount = m_playList.size();
}

// Prepares a fresh run without starting it: new processes, no queries outstanding, no position
// heard and no failure told.
void PlayMainWin::createPlayers(int count)
{
    setPauseLook(true);
    // Deleting a QProcess that still runs kills it and waits for its end.
    qDeleteAll(m_players);
    m_players.clear();
    m_queriesOutstanding = 0;
    m_answered = false;
    m_failureTold = false;
    for (int i = 0; i < count; ++i) {
        auto *process = new QProcess(this);
        // Error output is merged in, so the one standard output signal covers both streams.
        process->setProcessChannelMode(QProcess::MergedChannels);
        m_players << process;
    }
    // The first player alone drives the position display, the end of play and the failure message;
    // a second one just receives commands.
    if (!m_players.isEmpty()) {
        QProcess *first = m_players.first();
        connectAnswers();
        connect(first, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &PlayMainWin::slotPlayEnd);
        connect(first, &QProcess::errorOccurred, this, &PlayMainWin::playerError);
    }
}

void PlayMainWin::startPlayers()
{
    setControlsEnabled(true);
    // The surfaces must exist before the loop, since each player gets the window id of the surface
    // with its own index.
    createSurfaces(m_fileCount);
    const QString videoOut = playerVideoOutput();
    const QString audioOut = playerAudioOutput();
    for (int i = 0; i < m_playList.size() && i < m_players.size(); ++i) {
        QProcess *process = m_players.at(i);
        const QStringList arguments =
            playerArguments(m_playList.at(i), quint64(m_surfaces.at(i)->winId()), videoOut, audioOut);
        // Shots land in the player's working folder, where the copy looks for them.
        ProgramLauncher::prepare(*process, QStringLiteral("mplayer.exe"), arguments, QDir::currentPath());
        process->start(QIODevice::ReadWrite);
        m_command = QStringLiteral("volume %1 2\n").arg(m_volume).toUtf8();
        // The process may still be starting; QProcess buffers the write until it runs.
        writeTo(process, m_command);
    }
    playState = Playing;
}

void PlayMainWin::writeTo(QProcess *process, const QByteArray &command)
{
    // A command for a null or ended process is dropped silently. A starting process passes the
    // check.
    if (process && process->state() != QProcess::NotRunning)
        process->write(command);
}

void PlayMainWin::writeToPlayers(const QByteArray &command)
{
    for (int i = 0; i < m_playList.size() && i < m_players.size(); ++i)
        writeTo(m_players.at(i), command);
}

// Seeking can call this while the connection still stands; UniqueConnection keeps the same output
// from running the slot twice.
void PlayMainWin::connectAnswers()
{
    if (!m_players.isEmpty())
        connect(m_players.first(), &QProcess::readyReadStandardOutput, this,
                &PlayMainWin::MPlayerDataRecieve, Qt::UniqueConnection);
}

void PlayMainWin::disconnectAnswers()
{
    // Stopping the timer as well keeps a pending wait from sending queries after a pause or stop.
    m_queryPace->stop();
    if (!m_players.isEmpty())
        disconnect(m_players.first(), &QProcess::readyReadStandardOutput, this,
                   &PlayMainWin::MPlayerDataRecieve);
}

void PlayMainWin::sendQueries()
{
    if (m_players.isEmpty())
        return;
    QProcess *first = m_players.first();
    if (first->state() == QProcess::NotRunning)
        return;
    // The percent query goes last on purpose: its answer moves the slider to m_position, which the
    // time answer has refreshed by then. That last answer also closes the triple, so three
    // commands count as one outstanding.
    first->write("get_time_pos\n");
    first->write("get_time_length\n");
    first->write("get_percent_pos\n");
    ++m_queriesOutstanding;
    m_lastQueryMs = QDateTime::currentMSecsSinceEpoch();
    // A player still opening its file may drop the queries; then they go again.
    m_queryPace->start(s_playMainWinQueryRetry);
}

// Fires after a pacing wait or when answers stayed out. Clearing the count writes off a lost
// triple, which would otherwise block queueQueries for good.
void PlayMainWin::queryPaceDue()
{
    m_queriesOutstanding = 0;
    sendQueries();
}

void PlayMainWin::queueQueries()
{
    if (m_queriesOutstanding > 0)
        return;
    // The player answers at once; the position label needs a few answers a second.
    const qint64 wait = m_lastQueryMs + s_playMainWinQueryInterval - QDateTime::currentMSecsSinceEpoch();
    // With the last query at 1000 ms and an interval of 100, output at 1040 leaves a wait of 60,
    // while output at 1100 or later sends at once. Further output restarts the timer but keeps the
    // same due time.
    if (wait <= 0)
        sendQueries();
    else
        m_queryPace->start(int(wait));
}

void PlayMainWin::MPlayerDataRecieve()
{
    if (m_players.isEmpty())
        return;
    QProcess *first = m_players.first();
    // Output can arrive in pieces; an unfinished line stays buffered until its rest comes.
    while (first->canReadLine()) {
        const PlayerAnswer answer = parsePlayerAnswer(first->readLine());
        switch (answer.kind) {
        case PlayerAnswer::TimePosition:
            // One known position proves that the file played; slotPlayEnd relies on this.
            m_answered = true;
            m_position = answer.seconds;
            m_ctrlWin->m_timeLabel->setText(formatSeconds(m_position));
            break;
        case PlayerAnswer::Length:
            m_ctrlWin->m_playSlider->setRange(0, answer.seconds);
            m_ctrlWin->m_totalLabel->setText(QStringLiteral("/") + formatSeconds(answer.seconds));
            break;
        case PlayerAnswer::PercentPosition: {
            // After a retry has cleared the count, answers to the older triple may still arrive,
            // so it is held at 0.
            m_queriesOutstanding = qMax(0, m_queriesOutstanding - 1);
            // The slider follows playback without emitting valueChanged, so nothing connected to
            // it can take the move for a seek.
            const QSignalBlocker block(m_ctrlWin->m_playSlider);
            // Keeps old positions from pulling the slider back after a seek. A seek to 90 sets the
            // guard; four percent answers leave the slider alone, the fourth clears the guard and
            // the fifth moves the slider. A seek to 0 sets no guard.
            if (m_seekGuard != 0) {
                if (++m_guardCount >= 4) {
                    m_guardCount = 0;
                    m_seekGuard = 0;
                }
            } else {
                m_ctrlWin->m_playSlider->setValue(m_position);
            }
            break;
        }
        case PlayerAnswer::Screenshot:
            copyScreenshot(answer.shotName);
            break;
        case PlayerAnswer::Exiting:
            // Leaves without queueing queries, as the player is going away; the finished signal
            // does the cleaning up.
            return;
        case PlayerAnswer::Other:
            break;
        }
    }
    queueQueries();
}

// The same command pauses and resumes, so playState has to agree with what the players are really
// doing. A stopped state stays as it is.
void PlayMainWin::togglePause()
{
    for (QProcess *process : qAsConst(m_players))
        writeTo(process, "pause\n");
    if (playState == Playing)
        playState = Paused;
    else if (playState == Paused)
        playState = Playing;
}

void PlayMainWin::SlotPauseContinueBtn()
{
    // Stopping leaves the ended processes in the list, so an empty list means that no players have
    // been created yet.
    if (m_players.isEmpty()) {
        setPauseLook(false);
        return;
    }
    if (playState == Playing) {
        // The query loop ends before the pause command goes out, so no later query is sent to a
        // paused player.
        disconnectAnswers();
        setPauseLook(false);
        togglePause();
    } else if (playState == Paused) {
        connectAnswers();
        // The loop lives on answers, so it needs a new triple to get going again.
        sendQueries();
        setPauseLook(true);
        togglePause();
    } else {
        // After a stop or the end of the file the remembered list starts again from its beginning,
        // with new processes.
        m_playList = m_rememberedList;
        limitPlayList();
        if (!m_playList.isEmpty()) {
            setPauseLook(true);
            createPlayers(m_fileCount);
            startPlayers();
        }
    }
}

// Blocks the caller for up to about 3.2 seconds per player: 200 ms for its own quit, then 3000 ms
// after the kill. The process objects stay in the list, and playState is left to the caller.
void PlayMainWin::stopAllPlayers()
{
    disconnectAnswers();
    for (int i = 0; i < m_players.size(); ++i) {
        QProcess *process = m_players.at(i);
        // A stop asked for is no failure to report, nor an end of the file.
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->write("quit\n");
            // The player's own quit closes its devices cleanly; a kill follows when it
            // does not end at once.
            if (!process->waitForFinished(200)) {
                process->kill();
                if (!process->waitForFinished(3000))
                    qDebug() << "not finish";
            }
        }
        if (i < m_surfaces.size())
            m_surfaces.at(i)->close();
    }
}

void PlayMainWin::SlotStopBtn()
{
    if (playState == Stopped) {
        setPauseLook(true);
        return;
    }
    stopAllPlayers();
    playState = Stopped;
    resetControls();
}

void PlayMainWin::resetControls()
{
    setControlsEnabled(false);
    {
        // Setting the slider to 0 must not go out as a change of value, which could be taken for a
        // seek to the start.
        const QSignalBlocker progress(m_ctrlWin->m_playSlider);
        const QSignalBlocker volume(m_ctrlWin->m_volumeSlider);
        m_ctrlWin->m_playSlider->setValue(0);
    }
    m_ctrlWin->m_timeLabel->setText(QStringLiteral("00:00:00"));
    m_ctrlWin->m_totalLabel->setText(QStringLiteral("/00:00:00"));
    playState = Stopped;
    setPauseLook(false);
}

// Reached when the first player ends by itself, since stopAllPlayers cuts the connection before it
// sends quit.
void PlayMainWin::slotPlayEnd(int, QProcess::ExitStatus)
{
    disconnectAnswers();
    resetControls();
    // The player ends with success even when it could not read the file; one that
    // never told a position has shown nothing.
    if (!m_answered)
        tellPlayerFailed();
    update();
}

void PlayMainWin::playerError(QProcess::ProcessError error)
{
    // A process that failed to start emits no finished signal, so it is cleaned up here; after a
    // crash finished does come and slotPlayEnd takes over.
    if (error != QProcess::FailedToStart)
        return;
    disconnectAnswers();
    resetControls();
    tellPlayerFailed();
    update();
}

void PlayMainWin::tellPlayerFailed()
{
    if (m_failureTold)
        return;
    // Set before the message opens, so that another failure signal arriving meanwhile shows no
    // second one. createPlayers clears it for the next run.
    m_failureTold = true;
    PromptService::message(this, QMessageBox::Warning, tr("Media player"),
                           tr("The media player could not play this file."));
}

void PlayMainWin::SlotPlayBtn(QString filename)
{
    setControlsEnabled(false);
    update();
    SlotStopBtn();
    m_playList = QStringList{filename};
    m_rememberedList = m_playList;
    limitPlayList();
    if (m_fileCount != 0) {
        createPlayers(m_fileCount);
        startPlayers();
        update();
    }
}

void PlayMainWin::slotPlaySlider(int value)
{
    m_seekGuard = value;
    m_guardCount = 0;
    setPauseLook(true);
    disconnectAnswers();
    // While the handle is held no seek is sent and the answers stay disconnected, so playback
    // cannot move the slider under the pointer. slotPlaySlider_show sends the seek and connects
    // them again.
    if (m_ctrlWin->m_sliderHeld)
        return;
    slotPlaySlider_show(value);
}

void PlayMainWin::slotPlaySlider_show(int value)
{
    if (m_players.isEmpty())
        return;
    // The value is in seconds, because the slider's range runs from 0 to the length the player
    // reported.
    const QByteArray seek = QStringLiteral("seek %1 2\n").arg(value).toUtf8();
    for (int i = 0; i < m_playList.size() && i < m_players.size(); ++i) {
        const QSignalBlocker block(m_players.at(i));
        writeTo(m_players.at(i), seek);
    }
    {
        const QSignalBlocker block(m_ctrlWin->m_playSlider);
        m_ctrlWin->m_playSlider->setValue(value);
    }
    connectAnswers();
    if (m_players.first()->state() == QProcess::NotRunning)
        return;
    // A seek made during a pause counts as playing again.
    playState = Playing;
    // The timer was stopped with the answers, so a new triple restarts the loop. If an older one
    // is still open the count becomes 2, and queries are queued again once both are answered.
    sendQueries();
}

void PlayMainWin::slotVolumeSlider(int value)
{
    // A change during a pause is not stored either, so the next start uses the volume set before
    // it.
    if (playState == Paused)
        return;
    m_volume = value;
    m_command = QStringLiteral("volume %1 2\n").arg(value).toUtf8();
    writeToPlayers(m_command);
}

void PlayMainWin::SlotScreenShotBtn()
{
    if (m_players.isEmpty())
        return;
    writeTo(m_players.first(), "screenshot\n");
    // The file name comes back through the answers, which are disconnected during a pause;
    // resuming lets it be read.
    if (playState == Paused)
        SlotPauseContinueBtn();
}

void PlayMainWin::copyScreenshot(const QString &shotName)
{
    const QString shot = QDir::current().filePath(shotName);
    const QString target = screenshotTarget(shotName, QDateTime::currentDateTime());
    QDir().mkpath(QStringLiteral("kovaResource/uploadlessonres"));
    QFile::copy(shot, target);
    // The size is 0 for a missing target as well as an empty one. QFile::copy does not overwrite,
    // so the target is removed before each of up to five further tries.
    for (int again = 0; again < 5 && QFileInfo(target).size() == 0; ++again) {
        QFile::remove(target);
        QFile::copy(shot, target);
    }
    if (QFileInfo(target).size() > 0) {
        QFile::remove(shot);
        emit Printscreen(target);
    } else {
        // Without a usable copy the empty target goes, the player's own shot stays and no signal
        // is sent.
        QFile::remove(target);
    }
}
