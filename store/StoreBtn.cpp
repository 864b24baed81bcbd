#include "store/StoreBtn.h"

#include <QPushButton>

StoreBtn::StoreBtn(QWidget *store, const RESOURCES_INFO &res, const QString &userId)
    : m_store(store)
    , m_res(res)
    , m_userId(userId)
{
    setFixedSize(30, 70);
    m_storeBtn = new QPushButton(tr("store"), this);
    m_storeBtn->setFocusPolicy(Qt::NoFocus);
    m_storeBtn->setCursor(Qt::PointingHandCursor);
    m_storeBtn->setGeometry(0, 23, 30, 23);
    m_storeBtn->setObjectName(QStringLiteral("storeBtn"));
    connect(m_storeBtn, &QPushButton::clicked, this, &StoreBtn::sltAddStore);
}

void StoreBtn::sltAddStore()
{
    // The collect itself comes with the store's search and collect work.
}
