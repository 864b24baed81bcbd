/*
 * Lays out a strip with a logo and two buttons that act on the window given to the constructor,
 * which is also the strip's Qt parent. The close button is connected straight to that window's
 * close(), while the minimise button goes through showSmall() and the stored pointer. The logo has
 * a fixed position and the buttons sit in layouts, so neither affects the other's place.
 */
#include "store/SysncTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

SysncTitleBar::SysncTitleBar(QWidget *window)
    : QWidget(window)
    , m_window(window)
{
    m_logoLabel = new QLabel(this);
    m_logoLabel->setGeometry(10, 6, 136, 30);
    // IgnoreAspectRatio stretches the picture to exactly the label's 136 by 30 pixels, whatever
    // its own proportions.
    m_logoLabel->setPixmap(
        QPixmap(QStringLiteral(":/images/syncbk_logo.png")).scaled(136, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    m_minimizeBtn = new QToolButton(this);
    m_minimizeBtn->setObjectName(QStringLiteral("m_minimizeBtn"));
    m_minimizeBtn->setToolTip(tr("minisize"));
    m_closeBtn = new QToolButton(this);
    m_closeBtn->setObjectName(QStringLiteral("m_closeBtn"));
    m_closeBtn->setToolTip(tr("close"));
    // Without NoFocus, a click on a button would take the keyboard focus away from the widget
    // being used.
    for (QToolButton *button : {m_minimizeBtn, m_closeBtn}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAttribute(Qt::WA_AlwaysShowToolTips);
    }
    connect(m_minimizeBtn, &QToolButton::clicked, this, &SysncTitleBar::showSmall);
    connect(m_closeBtn, &QToolButton::clicked, window, &QWidget::close);

    auto *row = new QHBoxLayout;
    // The stretch takes up all spare width, which keeps the buttons at the right edge, 10 pixels
    // in, when the strip grows.
    row->addStretch(5);
    row->addWidget(m_minimizeBtn);
    row->setSpacing(5);
    row->addWidget(m_closeBtn);
    row->addSpacing(0);
    row->setContentsMargins(0, 7, 10, 0);
    auto *column = new QVBoxLayout(this);
    column->addLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setMinimumSize(800, 35);
    resize(800, 35);
}

void SysncTitleBar::showSmall()
{
    // With a null window the call does nothing.
    if (m_window)
        m_window->showMinimized();
}
