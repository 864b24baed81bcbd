/*
 * Shows a transfer's progress over a background picture and reports a press on its close button
 * with the id it was given. The pop-up neither runs nor stops the transfer: its owner feeds it
 * texts and percentages and answers sigCloseBar. The mouse handlers share m_drag, so the frameless
 * window can be dragged.
 */
#include "desktop/downloadMsgBar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

downloadMsgBar::downloadMsgBar(const QString &id, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_barId(id)
    , m_background(QStringLiteral(":/images/MsgBar.png"))
{
    setFixedSize(320, 210);
    setWindowTitle(tr("Duvidudoz avovo"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_QuitOnClose, false);

    m_downloadLabel = new QLabel(tr("Application in the download, please wait.."), this);
    m_downloadLabel->setObjectName(QStringLiteral("downloadLabel"));
    m_downloadLabel->setGeometry(13, 160, 296, 20);
    m_downloadLabel->setWordWrap(true);
    m_downloadLabel->setAlignment(Qt::AlignCenter);

    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setGeometry(50, 60, 220, 30);
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignCenter);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("downProgress"));
    // A QRect made from two points includes both corners, so the bar is 293 - 26 + 1 = 268 wide
    // and 124 - 100 + 1 = 25 high.
    m_progress->setGeometry(QRect(QPoint(26, 100), QPoint(293, 124)));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    m_closeBtn = new QPushButton(this);
    m_closeBtn->setObjectName(QStringLiteral("closebutton"));
    m_closeBtn->setGeometry(278, 22, 22, 22);
    m_closeBtn->setToolTip(tr("cancel"));
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    connect(m_closeBtn, &QPushButton::clicked, this, &downloadMsgBar::sltCloseBar);
}

void downloadMsgBar::setMessageText(const QString &text)
{
    m_textLabel->setText(text);
}

void downloadMsgBar::setDownloadText(const QString &text)
{
    m_downloadLabel->setText(text);
}

void downloadMsgBar::hideCloseButton()
{
    // This must be read before the flags change, as isVisible() would be false afterwards.
    const bool visible = isVisible();
    // The call replaces the whole set of flags, so the frameless one is repeated here.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_closeBtn->hide();
    // Changing the flags hides a shown window.
    if (visible)
        show();
}

void downloadMsgBar::setProgressBar(float percentage)
{
    // The fraction is cut off, so 99.9 shows as 99. QProgressBar ignores a value outside 0 to 100
    // and keeps the last one.
    m_progress->setValue(int(percentage));
}

void downloadMsgBar::sltCloseBar()
{
    // The window stays open here; the id tells the owner which transfer is meant.
    emit sigCloseBar(m_barId);
}

void downloadMsgBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background.scaled(320, 210, Qt::IgnoreAspectRatio));
    setWindowOpacity(1);
    event->accept();
}

void downloadMsgBar::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(event, this);
}

void downloadMsgBar::mouseMoveEvent(QMouseEvent *event)
{
    QPoint corner;
    if (m_drag.move(event, &corner))
        move(corner);
}

void downloadMsgBar::mouseReleaseEvent(QMouseEvent *event)
{
    QPoint corner;
    m_drag.release(event, &corner);
}
