// The reader's frame: settings, full screen, moving and resizing, and its two popups.
#include "bookplayer/readPen.h"

#include "bookplayer/ReaderRules.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/numKey.h"
#include "bookplayer/soundDialog.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>

namespace {
// Worked out anew at each call, so a changed current folder changes which file is used.
QString settingsPath()
{
    return QDir::current().filePath(QStringLiteral("setting.ini"));
}

// Centred across the screen, 5 pixels from its top: a screen width of 1920 gives x = (1920 - 983)
// / 2 = 468.
QRect defaultGeometry()
{
    return QRect((velbrook::screenWidth - 983) / 2, 5, 983, 718);
}

Qt::CursorShape cursorFor(int zone)
{
    switch (zone) {
    case ReaderRules::Left:
    case ReaderRules::Right:
        return Qt::SizeHorCursor;
    case ReaderRules::Top:
    case ReaderRules::Bottom:
        return Qt::SizeVerCursor;
    case ReaderRules::TopLeft:
    case ReaderRules::BottomRight:
        return Qt::SizeFDiagCursor;
    case ReaderRules::TopRight:
    case ReaderRules::BottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}
} // namespace

void readPen::readSettings()
{
    m_normalGeometry = defaultGeometry();
    if (!QFile::exists(settingsPath())) {
        setGeometry(m_normalGeometry);
        velbrook::fullScreenMode = false;
        return;
    }
    QSettings settings(settingsPath(), QSettings::IniFormat);
    const QRect geometry = settings.value(QStringLiteral("size"), m_normalGeometry).toRect();
    velbrook::fullScreenMode = settings.value(QStringLiteral("flag"), false).toBool();
    showScreenLook(velbrook::fullScreenMode);
    // A stored value that is no rectangle, or one without width or height, fails isValid() and the
    // default is used.
    setGeometry(geometry.isValid() ? geometry : m_normalGeometry);
}

void readPen::writeSettings()
{
    m_normalGeometry = geometry();
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("size"), m_normalGeometry);
    settings.setValue(QStringLiteral("flag"), velbrook::fullScreenMode);
    settings.sync();
}

void readPen::on_sreen_btn_clicked()
{
    if (velbrook::fullScreenMode) {
        // Clears the full screen bit alone, so other window states stay set.
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setGeometry(m_normalGeometry);
        velbrook::fullScreenMode = false;
        showScreenLook(false);
    } else {
        velbrook::fullScreenMode = true;
        // Must be read before showFullScreen(), which changes geometry().
        m_normalGeometry = geometry();
        showFullScreen();
        showScreenLook(true);
    }
    // The labels have fixed sizes, so the pages are fitted again by hand.
    setSize();
}

void readPen::on_min_btn_clicked()
{
    showMinimized();
}

// Runs on each timer tick, because the window may get no move event once the pointer passes from
// its edge onto a child. Outside the window the timer stops itself; a later move event starts it
// again.
void readPen::setMouseFlag()
{
    const QPoint global = QCursor::pos();
    if (!geometry().contains(global)) {
        setCursor(Qt::ArrowCursor);
        m_hoverTimer.stop();
        m_edgeZone = ReaderRules::None;
        m_edgeHover = false;
        return;
    }
    m_edgeZone = ReaderRules::edgeZone(mapFromGlobal(global), size());
    setCursor(cursorFor(m_edgeZone));
    m_edgeHover = m_edgeZone != ReaderRules::None;
}

void readPen::mousePressEvent(QMouseEvent *event)
{
    // Puts the current page number back in place of half-typed digits.
    if (m_keypad->isVisible())
        m_pageNumber->setText(m_pageNumberText);
    if (event->button() == Qt::LeftButton) {
        // The hover state decides: a left press on an edge resizes, one elsewhere moves.
        m_resizing = m_edgeHover;
        m_moving = !m_edgeHover;
    }
    // A window at x 100 pressed at global x 130 gives offset 30; with the pointer at 200 it moves
    // to 170.
    m_pressOffset = event->globalPos() - pos();
}

void readPen::mouseMoveEvent(QMouseEvent *event)
{
    if (velbrook::fullScreenMode)
        return;
    const QPoint global = event->globalPos();
    if (m_moving) {
        if (ReaderRules::moveAllowed(global, velbrook::screenWidth, velbrook::screenHeight))
            move(global - m_pressOffset);
    } else if (m_resizing) {
        setGeometry(ReaderRules::resized(m_edgeZone, geometry(), global));
    } else {
        // start() restarts a running timer, so the first check comes 100 ms after the last move.
        m_hoverTimer.start(100);
    }
}

void readPen::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_moving = false;
    m_resizing = false;
    m_edgeHover = false;
    m_hoverTimer.stop();
    setCursor(Qt::ArrowCursor);
    // Rescaling waits for the release; during a resize the labels keep their old fixed size.
    setSize();
}

void readPen::on_mute_btn_clicked()
{
    if (m_soundPanel->isVisible()) {
        m_soundPanel->hide();
        return;
    }
    // The panel is a window of its own, so x() and y() are added to get screen coordinates.
    m_soundPanel->move(x() + m_frame3->x() + m_mute->x(),
                       y() + m_mute->y() + m_frame3->height() + height() - 308);
    m_soundPanel->show();
}

void readPen::on_shownum_btn_clicked()
{
    // Each opening starts with no digits, while the button keeps its number until the first key.
    m_keypad->show();
    velbrook::typedPageNumber.clear();
    m_keypad->setGeometry(x() + m_frame1->x() + m_pageNumber->x(),
                          y() + m_pageNumber->y() + m_frame1->height() + height() - m_keypad->height() - 78,
                          256, 252);
}
