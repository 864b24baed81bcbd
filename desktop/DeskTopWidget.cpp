// The panel's construction and its first showing.
#include "desktop/DeskTopWidget.h"

#include "board/Widget.h"
#include "cloud/LoginDialog.h"
#include "cloud/RefreshTokenThread.h"
#include "desktop/BubbleTip.h"
#include "desktop/ClickedLabel.h"
#include "desktop/TitleBar.h"
#include "main/Startup.h"
#include "tools/SetupMenuWin.h"

#include <QDebug>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

DeskTopWidget::DeskTopWidget(QWidget *parent)
    : QLabel(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_deskPicture(QStringLiteral(":/images/background.png"))
    , m_floatBtnPicture(QStringLiteral(":/images/floatBtn.png"))
    , m_appPicture(QStringLiteral(":/images/download.png"))
    , m_msgBarPicture(QStringLiteral(":/images/MsgBar.png"))
    , m_board(qobject_cast<Widget *>(parent))
{
    m_userInfo.clear();
    setPixmap(QPixmap(m_deskPicture).scaled(224, 667, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    setWindowTitle(QStringLiteral("TZDesk"));
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::ClickFocus);
    setFixedSize(224, 667);

    recordClientVersion();
    createFloatButton();
    createTrayIcon();
    buildBody();
    applyAppStyleSheet();
    m_titleBar = new TitleBar(this);
    m_setupMenu = new SetupMenuWin(this);
    m_setupMenu->move(87, 30);
    m_setupMenu->hide();
    m_bubbleTip = new BubbleTip(this, this);

    auto *layout = new QVBoxLayout(this);
    layout->addSpacing(4);
    layout->addWidget(m_titleBar);
    layout->addSpacing(6);
    layout->addWidget(m_tabWidget);
    layout->addSpacing(1);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 8);

    createTimers();
    setAutoStart();
    applyTabStyle();
    // Pop-ups stay above the laid-out tab widget.
    m_tabPicture->lower();
    m_infoUpdateAppLabel->raise();
    m_setupMenu->raise();
    // Until the start-up update check decides, the panel shows itself once start-up
    // has handed control to the event loop.
    QTimer::singleShot(0, this, &QWidget::show);
}

DeskTopWidget::~DeskTopWidget()
{
    closeUserInfoWin();
    if (tokenThread)
        tokenThread->stop();
    delete m_mailboxTimer;
}

void DeskTopWidget::startAppListLoad()
{
}

void DeskTopWidget::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    // The first window a teacher sees: start-up is over from their point of view.
    if (!m_shownOnce) {
        m_shownOnce = true;
        qDebug() << "[startup] shown";
        QTimer::singleShot(0, m_loginDialog, &LoginDialog::autoLogin);
    }
}
