/*
 * Shows a small frameless window with a progress bar and a stop button over a background image. It
 * does no uploading itself: a click on the button goes through the board to its recording
 * controller. Mouse events on the window's own surface go to m_drag, which works out where a drag
 * should put the window.
 */
#include "recording/ProgressWindow.h"

#include "recording/CloudUpLoad.h"
#include "recording/RecordingBoard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

ProgressWindow::ProgressWindow(RecordingBoard *board, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_board(board)
    , m_stop(new QPushButton(this))
    , m_progress(new QProgressBar(this))
{
    // Lets the desktop show through wherever the background image is transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
    setFixedSize(351, 139);

    m_stop->setGeometry(290, 38, 16, 16);
    m_stop->setToolTip(tr("Stop uploading"));
    m_stop->setFocusPolicy(Qt::NoFocus);
    m_stop->setCursor(Qt::PointingHandCursor);
    m_stop->setStyleSheet(QStringLiteral(
        "QPushButton:enabled{border-image:url(:/images/classRecordWin/stop.png); min-height:16px; "
        "min-width:16px;max-height:16px; max-width:16px;}"));
    connect(m_stop, &QPushButton::clicked, this, &ProgressWindow::StopUploadSlot);

    m_progress->setGeometry(40, 60, 270, 18);
    // The bar counts in whole percent, from 0 to 100.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setStyleSheet(QStringLiteral(
        "QProgressBar{border:1px solid rgba(255,255,255,100); border-radius:3px; background-color:white; "
        "text-align:center; color:black}QProgressBar::chunk{background-color:#a8a8a8; width:2px; margin: 0.5px;}"));
}

void ProgressWindow::StopUploadSlot()
{
    // Without a board, or while the board has no controller, the click does nothing.
    if (CloudUpLoad *controller = m_board ? m_board->recordingController() : nullptr)
        controller->stopUpload();
}

void ProgressWindow::paintEvent(QPaintEvent *)
{
    // Decoded when first drawn: the window is made at start and shown only for uploads.
    if (background.isNull())
        background = QImage(QStringLiteral(":/images/classRecordWin/progress_backg.png"));
    QPainter painter(this);
    // Drawing into rect() scales the image to the window's fixed size.
    painter.drawImage(rect(), background);
}

void ProgressWindow::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(event, this);
}

void ProgressWindow::mouseMoveEvent(QMouseEvent *event)
{
    QPoint corner;
    // The corner is used only when the drag helper answers true; otherwise the window stays where
    // it is.
    if (m_drag.move(event, &corner))
        move(corner);
}

void ProgressWindow::mouseReleaseEvent(QMouseEvent *event)
{
    QPoint corner;
    if (m_drag.release(event, &corner))
        move(corner);
}
