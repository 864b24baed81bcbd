/*
 * Places one close button near the right end of a fixed-height bar; clicking it only hides the
 * window, so tables and rows survive.
 */
#include "download/netManagerTitleBar.h"

#include <QToolButton>

netManagerTitleBar::netManagerTitleBar(QWidget *window)
    : QWidget(window)
{
    setMinimumSize(658, 34);
    resize(658, 34);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_closeBtn = new QToolButton(this);
    m_closeBtn->setObjectName(QStringLiteral("m_closeBtn"));
    // 12 + 22 = 34, so the button ends at the bar's lower edge.
    m_closeBtn->setGeometry(625, 12, 22, 22);
    m_closeBtn->setToolTip(tr("close"));
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->setAttribute(Qt::WA_AlwaysShowToolTips);
    connect(m_closeBtn, &QToolButton::clicked, window, &QWidget::hide);
}
