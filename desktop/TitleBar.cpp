/*
 * Lays out the logo and three 20 x 20 buttons at fixed places and passes their clicks on. Set-up
 * and close go straight to slots of the panel, while minimise goes through showSmall, because the
 * set-up menu has to be closed first.
 */
#include "desktop/TitleBar.h"

#include "desktop/DeskTopWidget.h"

#include <QLabel>
#include <QToolButton>

TitleBar::TitleBar(DeskTopWidget *panel)
    : QWidget(panel)
    , m_panel(panel)
{
    m_icoLabel = new QLabel(this);
    m_icoLabel->setObjectName(QStringLiteral("m_icoLabel"));
    m_icoLabel->setGeometry(20, 7, 56, 35);
    m_icoLabel->setFocusPolicy(Qt::NoFocus);
    m_setupBtn = toolButton("m_setupBtn", QPoint(135, 14), tr("set"));
    m_setupBtn->setCheckable(true);
    m_minimizeBtn = toolButton("m_minimizeBtn", QPoint(160, 14), tr("minisize"));
    m_closeBtn = toolButton("m_closeBtn", QPoint(185, 14), tr("close"));
    connect(m_setupBtn, &QToolButton::clicked, panel, &DeskTopWidget::slotShowSetupWin);
    connect(m_minimizeBtn, &QToolButton::clicked, this, &TitleBar::showSmall);
    connect(m_closeBtn, &QToolButton::clicked, panel, &DeskTopWidget::slotCloseClient);
    setMinimumSize(230, 38);
    resize(230, 38);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// The bar is the button's parent and deletes it with itself.
QToolButton *TitleBar::toolButton(const char *name, const QPoint &at, const QString &tip)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(QRect(at, QSize(20, 20)));
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    // Tool tips then show even while the panel is not the active window.
    button->setAttribute(Qt::WA_AlwaysShowToolTips);
    return button;
}

void TitleBar::showSmall()
{
    m_panel->closeSetupMenu();
    m_panel->hideorshowwindow();
}
