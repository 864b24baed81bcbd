// The player window's modes and mouse: full screen, mini mode, dragging, closing.
#include "desktop/PlayMainWin.h"

#include "desktop/CtrlWin.h"
#include "desktop/PlayWin.h"
#include "desktop/PlayerSlave.h"
#include "main/ProgramGlobals.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

// Whether to enter or leave is read from the window's size, not from a flag:
// playerEntersFullScreen must find both sides different from the screen's.
void PlayMainWin::SlotFullScreenBtn()
{
    if (playerEntersFullScreen(size(), ScreenWidth, ScreenHeight)) {
        m_ctrlWin->m_fullScreenBtn->setToolTip(tr("Exit FullScreen"));
        // Saved before resize() and move() overwrite them; the other branch restores from these
        // three fields.
        m_normalWidth = width();
        m_normalHeight = height();
        m_savedPos = pos();
        resize(ScreenWidth, ScreenHeight);
        move(0, 0);
        showFullScreen();
        m_titleBox->hide();
        m_closeBtn->hide();
        m_minBtn->hide();
        m_controlBox->hide();
    } else {
        m_ctrlWin->m_fullScreenBtn->setToolTip(tr("FullScreen"));
        showNormal();
        m_titleBox->show();
        m_closeBtn->show();
        m_minBtn->show();
        m_controlBox->show();
        resize(m_normalWidth, m_normalHeight);
        move(m_savedPos);
    }
    update();
}

void PlayMainWin::keyPressEvent(QKeyEvent *event)
{
    // Escape can only leave full screen, while Return and Enter switch both ways.
    const int key = event->key();
    if ((key == Qt::Key_Escape && isFullScreen()) || key == Qt::Key_Return || key == Qt::Key_Enter)
        SlotFullScreenBtn();
}

void PlayMainWin::SlotMinWinBtn()
{
    // Changing the window flags hides a window in Qt, so this method has to end with show().
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // SlotPauseContinueBtn toggles, so it is called only while playing; on a paused film it would
    // start playback.
    if (playState == Playing)
        SlotPauseContinueBtn();
    const QRect frame = geometry();
    m_savedLeft = qMax(0, frame.left());
    m_savedTop = qMax(0, frame.top());
    // Right and bottom are inclusive edges: left 100 and width 800 give 899, and restoreFromMini
    // gets 899 - 100 + 1 = 800 back.
    m_savedRight = m_savedLeft + frame.width() - 1;
    m_savedBottom = m_savedTop + frame.height() - 1;
    m_titleBox->hide();
    m_videoBox->hide();
    m_controlBox->hide();
    // The minimum of 270 by 72 set by restoreFromMini would keep resize(72, 72) from taking
    // effect.
    setMinimumSize(0, 0);
    resize(72, 72);
    move(m_savedLeft, m_savedTop);
    m_mini = true;
    update();
    show();
}

void PlayMainWin::restoreFromMini()
{
    if (!m_mini)
        return;
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setMaximumSize(playerMaximumSize());
    setMinimumSize(270, 72);
    resize(m_savedRight - m_savedLeft + 1, m_savedBottom - m_savedTop + 1);
    m_titleBox->show();
    m_videoBox->show();
    m_controlBox->show();
    m_mini = false;
    show();
}

void PlayMainWin::mouseDoubleClickEvent(QMouseEvent *)
{
    if (!m_mini) {
        SlotFullScreenBtn();
        return;
    }
    restoreFromMini();
    SlotPauseContinueBtn();
    update();
    show();
}

void PlayMainWin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Pressing at (500, 300) with the frame at (400, 250) stores (100, 50); a move to (520,
        // 310) then puts the frame at (420, 260).
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
    } else if (event->button() == Qt::RightButton) {
        resize(640, 540);
    }
}

void PlayMainWin::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::LeftButton && !isFullScreen()) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
        // A drag is not a click, so the release that ends it must not toggle pause.
        m_clickPending = false;
    }
}

void PlayMainWin::mouseReleaseEvent(QMouseEvent *)
{
    // Set by a left press on a PlayWin surface, which forwards its mouse events here.
    if (m_clickPending) {
        SlotPauseContinueBtn();
        m_clickPending = false;
    }
}

void PlayMainWin::SlotHideBtn()
{
    // Starts at 1, so surface 0 keeps its visibility.
    for (int i = 1; i < m_fileCount && i < m_surfaces.size(); ++i)
        m_surfaces.at(i)->setVisible(!m_surfacesShown);
    m_ctrlWin->m_hideBtn->setToolTip(m_surfacesShown ? tr("Show") : tr("Hide"));
    m_surfacesShown = !m_surfacesShown;
}

void PlayMainWin::slotmediaclose()
{
    m_showFlag = false;
    SlotStopBtn();
    // close() delivers closeEvent, so SlotStopBtn runs twice on this path.
    close();
}

void PlayMainWin::closeEvent(QCloseEvent *event)
{
    m_showFlag = false;
    m_rememberedList.clear();
    SlotStopBtn();
    event->accept();
    emit quitSignal();
}
