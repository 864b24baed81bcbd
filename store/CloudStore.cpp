#include "store/CloudStore.h"

#include "desktop/DeskTopWidget.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

CloudStore::CloudStore(DeskTopWidget *panel, const QString &kind, QWidget *parent)
    : QLabel(parent)
    , m_panel(panel)
    , m_kind(kind)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(tr("Duvidudoz avovo treasure"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_AlwaysShowToolTips);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    m_tabWidget->setTabPosition(QTabWidget::West);
    m_tabWidget->setFocusPolicy(Qt::NoFocus);
    const int tabs = kind == QLatin1String("res") ? 4 : 2;
    for (int i = 0; i < tabs; ++i)
        m_tabWidget->addTab(new QLabel, QString());
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabWidget);

    if (m_panel) {
        connect(this, &CloudStore::sigCloseDownload, m_panel, &DeskTopWidget::sltCloseDownload);
        connect(m_panel, &DeskTopWidget::exitMainWin, this, &QWidget::close);
    }
}

void CloudStore::closeEvent(QCloseEvent *event)
{
    deleteLater();
    emit sigCloseDownload(m_kind);
    event->accept();
}
