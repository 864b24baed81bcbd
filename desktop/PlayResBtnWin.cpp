#include "desktop/PlayResBtnWin.h"

#include <QPushButton>

PlayResBtnWin::PlayResBtnWin(int row, const QString &userId, const RESOURCES_INFO &res, const QString &first,
                             const QString &second, QWidget *parent)
    : QLabel(parent)
    , m_row(row)
    , m_userId(userId)
    , m_res(res)
{
    Q_UNUSED(first)
    Q_UNUSED(second)
    m_playBtn = new QPushButton(tr("preview"), this);
    m_playBtn->setObjectName(QStringLiteral("playBtn"));
    m_playBtn->setFocusPolicy(Qt::NoFocus);
    m_playBtn->setCursor(Qt::PointingHandCursor);
    m_playBtn->setFixedSize(70, 23);
    m_playBtn->move(6, 23);
}
