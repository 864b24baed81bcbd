#include "store/CloudStore.h"

#include <QTabWidget>
#include <QVBoxLayout>

CloudStore::CloudStore(const QString &kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->addTab(new QWidget, QString());
    m_tabWidget->addTab(new QWidget, QString());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
}
