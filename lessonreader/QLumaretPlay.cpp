// The lesson window's commands: play, pause, navigate, repeat, follow-read.
#include "lessonreader/QLumaret.h"

#include "lessonreader/LumaretRules.h"
#include "lessonreader/Tb3File.h"
#include "platform/PromptService.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <cstring>

// Gate of the lesson commands: a book is open and no follow-read is recording or playing back. A
// passed check also means m_book is non-null.
bool QLumaret::allowed() const
{
    return m_isOpened && !m_recording && !m_playingBack;
}

// Starts the sound of one sentence; m_book must be set. Callers bring m_playStatus to a nonzero
// value first, because from 0 this only marks the status as playing and starts no sound.
int QLumaret::playSentence(int index)
{
    if (m_book->frameInfo().frameLength == 0) {
        tip(tr("file error"));
        return -1;
    }
    const SentenceSpan span = AudioSpan(*m_book, index);
    // Stored before any sound starts, as key_f3 and startFollowRecording take their length from
    // it.
    m_durationSeconds = span.seconds;
    if (span.length == 0) {
        // A sentence without sound turns repeat off, because SoundEnd with repeat on would choose
        // the same empty sentence again.
        m_repeatOn = 0;
        m_playStatus = 1;
        m_player.finishNow();
        return 0;
    }
    if (m_playStatus == 0) {
        m_playStatus = 1;
        return 0;
    }
    if (m_player.play(m_book->fileName().toLocal8Bit(), span.offset, span.length, 0) == -1) {
        tip(tr("file error"));
        return -2;
    }
    m_playStatus = 1;
    return 0;
}

// Steps the status from idle to playing, then between playing and paused. Resuming goes on within
// the sentence, whereas the idle case starts it from its beginning.
void QLumaret::key_1()
{
    if (!allowed())
        return;
    if (m_playStatus == 2) {
        m_player.resume();
        m_playStatus = 1;
    } else if (m_playStatus == 1) {
        m_player.pause();
        m_playStatus = 2;
    } else if (current() < int(m_book->sentences().size())) {
        m_playStatus = 1;
        playSentence(current());
    }
    updateControls();
}

void QLumaret::navigate(int key)
{
    // The stored mask also covers the keyboard, where a disabled button would not hold the command
    // back.
    if (!allowed() || !(m_navMask & (1u << (key - 2))))
        return;
    const int target = LumaretRules::navigationTarget(*m_book, current(), key);
    if (target < 0)
        return;
    // Moving away cancels a waiting follow-read, which was meant for the sentence being left.
    m_followPending = 0;
    m_player.stop();
    m_book->currentSentence = target;
    selectCurrent();
    updateNavMask();
    showTexts();
    // When idle, only the selection and texts move. A paused lesson starts the new sentence, as
    // playSentence sets the status back to 1.
    if (m_playStatus != 0)
        playSentence(target);
    updateControls();
}

void QLumaret::key_2() { navigate(2); }
void QLumaret::key_3() { navigate(3); }
void QLumaret::key_4() { navigate(4); }
void QLumaret::key_5() { navigate(5); }
void QLumaret::key_6() { navigate(6); }
void QLumaret::key_7() { navigate(7); }

// Takes effect when the sentence ends and SoundEnd reads the flag; the sound now playing is not
// touched.
void QLumaret::key_r()
{
    if (allowed())
        m_repeatOn = !m_repeatOn;
}

// Only arms the follow-read and makes sure the sentence is heard; SoundEnd starts the recording. A
// second press while one is pending does nothing.
void QLumaret::key_f3()
{
    if (!allowed() || m_followPending)
        return;
    m_followPending = 1;
    if (m_playStatus == 0) {
        m_playStatus = 1;
        playSentence(current());
    } else if (m_playStatus == 2) {
        m_player.resume();
        m_playStatus = 1;
    }
    // Comes after playSentence, which sets the duration when starting from idle. A sentence of 5
    // seconds gives a range of 0 to 5.
    m_progress->setRange(0, int(m_durationSeconds));
    updateControls();
}

void QLumaret::key_f4()
{
    if (!allowed())
        return;
    m_displayMode = LumaretRules::nextDisplayMode(m_displayMode);
    applyDisplayMode();
    showTexts();
}

// Pressing the current sentence again leaves its sound running; another one stops the sound and,
// unless idle, starts the new sentence. An item not in m_items gives index -1 and changes no
// sentence.
void QLumaret::itemclick(QTreeWidgetItem *item, int)
{
    m_followPending = 0;
    const int index = m_items.indexOf(item);
    const bool differs = index >= 0 && index != current();
    if (m_playStatus != 0 && differs)
        m_player.stop();
    if (index >= 0 && m_book)
        m_book->currentSentence = index;
    selectCurrent();
    updateNavMask();
    showTexts();
    if (m_playStatus != 0 && differs)
        playSentence(current());
    updateControls();
}

// Decides what follows a finished sound. A pending follow-read goes first and turns into a
// recording; otherwise the lesson repeats the sentence, moves to the next one or ends. The end of
// a recording's playback takes this second path too.
int QLumaret::SoundEnd()
{
    if (!m_book)
        return 0;
    if (m_followPending) {
        m_followPending = 0;
        if (m_playStatus != 0) {
            m_player.stop();
            m_playStatus = 0;
        }
        if (startFollowRecording() == 0) {
            m_recording = 1;
            m_progress->show();
            m_status->show();
        } else {
            m_recording = 0;
            tip(tr("record failed"));
            showTexts();
            selectCurrent();
        }
        updateControls();
        return 0;
    }
    if (m_playingBack == 1) {
        m_timer.stop();
        // The status has been 0 since the recording began; without this, playSentence would mark
        // it as playing and start no sound.
        m_playStatus = 1;
        m_playingBack = 0;
        m_progress->hide();
        m_status->hide();
    }
    const int count = int(m_book->sentences().size());
    if (m_repeatOn) {
        playSentence(current());
    } else if (current() < count - 1) {
        ++m_book->currentSentence;
        playSentence(current());
        updateNavMask();
        showTexts();
        selectCurrent();
    } else {
        m_playStatus = 0;
        m_book->currentSentence = 0;
        updateNavMask();
        showTexts();
        selectCurrent();
    }
    updateControls();
    return 0;
}

// Records for as long as the sentence lasts, within the buffer's limit. Returns -1 with the timer
// not started if the recorder refuses; SoundEnd sets m_recording on success.
int QLumaret::startFollowRecording()
{
    m_recordLength = LumaretRules::followRecordLength(m_durationSeconds);
    std::memset(m_recordBuffer.get(), 0, m_recordLength);
    m_recorder.setFormat(48000, 2, 16);
    if (m_recorder.start(m_recordBuffer.get(), 0, m_recordLength) != 0)
        return -1;
    m_elapsedSeconds = 0;
    m_timer.start(1000);
    return 0;
}

void QLumaret::RecFull()
{
    // Queued from the recorder's thread: a follow-read stopped meanwhile stays stopped.
    if (!m_recording)
        return;
    // The count starts again at 0 so that the bar runs through the same range once more for the
    // playback.
    m_timer.stop();
    m_recording = 0;
    m_elapsedSeconds = 0;
    // Mode 1 plays the buffer back, where startFollowRecording passed 0 to record into it.
    m_recorder.start(m_recordBuffer.get(), 1, m_recordLength);
    m_playingBack = 1;
    m_timer.start(1000);
}

void QLumaret::TimeOut()
{
    if (m_recording || m_playingBack) {
        ++m_elapsedSeconds;
        updateControls();
    }
}

// Leaves the timer alone: with both flags clear, TimeOut ignores its ticks.
void QLumaret::stopRecorder()
{
    if (m_recording || m_playingBack) {
        m_recorder.stop();
        m_recording = 0;
        m_playingBack = 0;
    }
}

// Ends sound, recording and pending follow-read, and turns repeat off as well, which stopToIdle
// does not do.
void QLumaret::stopAll()
{
    if (m_playStatus != 0) {
        m_player.stop();
        m_playStatus = 0;
    }
    stopRecorder();
    m_followPending = 0;
    m_repeatOn = 0;
}

// Reached on sound errors. The state is cleared before the prompt, so the lesson is already
// stopped when the message appears.
void QLumaret::playexit()
{
    stopAll();
    tip(tr("Equipment resources busy"));
    updateControls();
}

void QLumaret::volumedown() {}
void QLumaret::volumeup() {}
void QLumaret::volume(int) {}

// Leaves the lesson for good: the tree is deleted once the event loop runs again, so loadFile must
// not follow. back is emitted last, after sound, timer and items are gone.
void QLumaret::myclose()
{
    stopAll();
    m_timer.stop();
    m_progress->hide();
    m_status->hide();
    m_tree->clear();
    m_items.clear();
    m_tree->deleteLater();
    emit back();
}

// Idle from any state: no follow-read left pending, the recording's bar and label gone.
void QLumaret::stopToIdle()
{
    stopRecorder();
    m_playStatus = 0;
    m_player.stop();
    m_followPending = 0;
    m_timer.stop();
    m_progress->hide();
    m_status->hide();
    // Last, because it reads the flags cleared above to enable the buttons again.
    updateControls();
}

// Handled keys are accepted at the end; unknown ones go to the base class and return early, which
// skips that accept.
void QLumaret::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_1:
    case Qt::Key_F8: key_1(); break;
    case Qt::Key_2: key_2(); break;
    case Qt::Key_3: key_3(); break;
    case Qt::Key_4: key_4(); break;
    case Qt::Key_5: key_5(); break;
    case Qt::Key_6: key_6(); break;
    case Qt::Key_7: key_7(); break;
    case Qt::Key_R: key_r(); break;
    case Qt::Key_F3: key_f3(); break;
    case Qt::Key_F4: key_f4(); break;
    case Qt::Key_Escape: stopToIdle(); break;
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_F12:
        // F9 to F12 first bring the lesson to rest and are then handed on to the base class as
        // well.
        stopToIdle();
        EBookWidget::keyPressEvent(event);
        return;
    case Qt::Key_Help: showHelp(); break;
    case Qt::Key_VolumeUp:
    case Qt::Key_VolumeDown: updateControls(); break;
    default:
        EBookWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void QLumaret::showHelp()
{
    auto *box = new QMessageBox(this);
    // CustomizeWindowHint drops the default title bar buttons, leaving a title without a close
    // button.
    box->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    box->setStyleSheet(QStringLiteral(
        "QMessageBox{background:white;} QLabel{color:black;}"
        "QPushButton{background:white;border:1px solid black;border-radius:10px;"
        "min-width:88px;max-width:88px;min-height:36px;max-height:36px;color:black;}"
        "QPushButton:disabled{color:grey;} QPushButton:pressed{color:white;}"));
    box->setWindowTitle(tr("Help"));
    box->setText(tr("<p>1. Press 1 to start playback, press 1 again to pause playback;"
                    "<p>2. Press 2 to rewind back a key, if this button is gray, key is invalid;"
                    "<p>3. Press 3 key to fast forward one, if this button is gray, key is invalid;"
                    "<p>4. Press 4 key to jump to a node on the same level, if this button is gray, key is invalid;"
                    "<p>5. Press 5 key to jump to the next sibling node, if this button is gray, key is invalid;"
                    "<p>6. Press 6 key to jump to a higher level node, if this button is gray, key is invalid;"
                    "<p>7. Press 7 key to jump to the lower node, if this button is gray, key is invalid;"
                    "<p>8. Press R button to switch repeat status;"
                    "<p>9. Press F3 key to switch to repeat it after state;"
                    "<p>10. Press F4 to toggle the state in English and Chinese;"));
    QPushButton *ok = box->addButton(tr("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    PromptService::exec(box, box->text());
    // The window is the box's parent and would otherwise keep each help box until it was destroyed
    // itself.
    delete box;
}
