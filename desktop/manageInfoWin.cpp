#include "desktop/manageInfoWin.h"

#include <QGridLayout>
#include <QPushButton>

manageInfoWin::manageInfoWin(int row, const QString &id, const QString &kindText, const QString &storeKind,
                             const QString &title, const QString &second, const QString &third, QWidget *parent)
    : QLabel(parent)
    , m_row(row)
    , m_id(id)
    , m_kindText(kindText)
    , m_information(third)
{
    Q_UNUSED(storeKind)
    m_nameLabel = new QLabel(title, this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFixedSize(450, 30);
    m_attributeLabel = new QLabel(second, this);
    m_attributeLabel->setObjectName(QStringLiteral("attributeLabel"));
    m_attributeLabel->setFixedSize(510, 30);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 7, 0, 7);
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_attributeLabel, 1, 0);
    if (!third.isEmpty())
        setToolTip(third);
}

manageInfoWin::manageInfoWin(int row, const QString &id, const QString &kindText, const QString &title,
                             QWidget *parent)
    : QLabel(parent)
    , m_row(row)
    , m_id(id)
    , m_kindText(kindText)
{
    m_detailBtn = new QPushButton(tr("details"), this);
    m_detailBtn->setObjectName(QStringLiteral("detailBtn"));
    m_detailBtn->setFocusPolicy(Qt::NoFocus);
    m_detailBtn->setCursor(Qt::PointingHandCursor);
    m_detailBtn->setFixedSize(48, 23);
    m_detailBtn->move(6, 23);
    m_detailBtn->setToolTip(title);
}
