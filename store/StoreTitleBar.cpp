/*
 * Builds a fixed 805 x 35 strip with a logo picked by kind and two buttons that act on the window
 * passed in. That window is also the Qt parent, so it owns the bar and its children.
 */
#include "store/StoreTitleBar.h"

#include <QLabel>
#include <QPixmap>
#include <QToolButton>

StoreTitleBar::StoreTitleBar(QWidget *window, const QString &kind)
    : QWidget(window)
    , m_window(window)
{
    setFixedSize(805, 35);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);

    m_logoLabel = new QLabel(this);
    m_logoLabel->setGeometry(10, 6, 136, 30);
    QString logo;
    if (kind == QLatin1String("app"))
        logo = QStringLiteral(":/images/yybk_logo.png");
    else if (kind == QLatin1String("res"))
        logo = QStringLiteral(":/images/zybk_logo.png");
    // A kind other than "app" or "res" leaves the label empty.
    if (!logo.isEmpty())
        m_logoLabel->setPixmap(QPixmap(logo).scaled(136, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    m_minimizeBtn = new QToolButton(this);
    m_minimizeBtn->setObjectName(QStringLiteral("m_minimizeBtn"));
    m_minimizeBtn->setGeometry(747, 10, 22, 22);
    m_minimizeBtn->setToolTip(tr("minisize"));
    m_closeBtn = new QToolButton(this);
    m_closeBtn->setObjectName(QStringLiteral("m_closeBtn"));
    m_closeBtn->setGeometry(774, 10, 22, 22);
    m_closeBtn->setToolTip(tr("close"));
    for (QToolButton *button : {m_minimizeBtn, m_closeBtn}) {
        button->setAttribute(Qt::WA_AlwaysShowToolTips);
        // Clicking a button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
    }
    // Going through QWidget::close lets the window's own close event run, and refuse, as with any
    // other close.
    connect(m_closeBtn, &QToolButton::clicked, m_window, &QWidget::close);
    connect(m_minimizeBtn, &QToolButton::clicked, this, &StoreTitleBar::showSmall);
}

void StoreTitleBar::showSmall()
{
    if (m_window)
        m_window->showMinimized();
}
