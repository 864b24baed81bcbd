/*
 * Shows a short text in a frameless window that stays on top until a timer, its close button or a
 * click hides it. Each new text restarts the timer, and only a press on the bubble itself also
 * emits the signal that reaches the receiver.
 */
#include "desktop/BubbleTip.h"

#include <QPixmap>
#include <QPushButton>
#include <QTimer>

BubbleTip::BubbleTip(QWidget *parent, QObject *receiver)
    : QLabel(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    , m_receiver(receiver)
{
    setObjectName(QStringLiteral("BubbleTip"));
    setFixedSize(249, 100);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without this, closing the bubble as the last visible window could end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setPixmap(QPixmap(QStringLiteral(":/images/prompt_bk.png"))
                  .scaled(249, 100, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    setWordWrap(true);

    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("m_tipText"));
    m_textLabel->setGeometry(20, 2, 200, 80);
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignCenter);

    m_closeBtn = new QPushButton(this);
    m_closeBtn->setObjectName(QStringLiteral("m_closeBtn"));
    m_closeBtn->setGeometry(220, 2, 22, 22);
    m_closeBtn->setToolTip(tr("close"));
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->setAttribute(Qt::WA_AlwaysShowToolTips);
    connect(m_closeBtn, &QPushButton::clicked, this, &BubbleTip::sltHideWin);

    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &BubbleTip::sltHideWin);
    // The slot is looked up by name at run time, so the receiver can be of any QObject class that
    // has it.
    if (receiver)
        connect(this, SIGNAL(Clicked()), receiver, SLOT(sltClickSystemTrayIcon()));
}

QString BubbleTip::tipText() const
{
    return m_textLabel->text();
}

void BubbleTip::showTip(const QString &text)
{
    m_hideTimer->stop();
    m_textLabel->setText(text);
    // Painting at once shows the new text even if the caller then keeps the event loop busy.
    m_textLabel->repaint();
    show();
    repaint();
    m_hideTimer->start(m_hideMs);
}

void BubbleTip::sltHideWin()
{
    m_hideTimer->stop();
    hide();
}

void BubbleTip::mousePressEvent(QMouseEvent *)
{
    // The bubble is hidden before the signal goes out, so a directly called receiver finds it
    // already gone.
    m_hideTimer->stop();
    hide();
    emit Clicked();
}
