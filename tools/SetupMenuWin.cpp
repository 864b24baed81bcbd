#include "tools/SetupMenuWin.h"

#include <QPushButton>
#include <QVBoxLayout>

SetupMenuWin::SetupMenuWin(QWidget *panel)
    : QWidget(panel)
{
    setObjectName(QStringLiteral("SetupMenuWin"));
    setFixedSize(120, 44);
    setAttribute(Qt::WA_StyledBackground);
    m_manageBtn = new QPushButton(tr("management"), this);
    m_manageBtn->setObjectName(QStringLiteral("m_manageBtn"));
    m_manageBtn->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_manageBtn);
    if (panel)
        connect(m_manageBtn, SIGNAL(clicked()), panel, SLOT(sltShowBMsurface()));
}
