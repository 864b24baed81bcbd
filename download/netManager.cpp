#include "download/netManager.h"

#include <QLabel>
#include <QVBoxLayout>

netManager::netManager(QWidget *panel)
    : QWidget(panel, Qt::Window)
{
    setWindowTitle(tr("Background management"));
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(600, 400);
    m_pageLabel = new QLabel(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pageLabel);
    if (panel)
        connect(panel, SIGNAL(sigShowNetmanage(int)), this, SLOT(showPage(int)));
}

void netManager::showPage(int page)
{
    static const char *const names[] = {QT_TR_NOOP("Uploads"), QT_TR_NOOP("Downloads"), QT_TR_NOOP("Updates")};
    m_page = page;
    if (page >= 0 && page < 3)
        m_pageLabel->setText(tr(names[page]));
    show();
    raise();
}
