#include "desktop/MyResWin.h"

#include "cloud/dataBaseConn.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/PageTools.h"
#include "download/DownloadManage.h"

#include <QAction>
#include <QCloseEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QQmlContext>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>
#include <QVBoxLayout>

MyResWin::MyResWin(DeskTopWidget *panel)
    : QLabel(panel)
    , desktopPanel(panel)
{
    setObjectName(QStringLiteral("MyResWin"));
    buildHeader();
    buildListView();
    buildEmptyTip();
    buildToolBar();

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 0, 0);
    header->addWidget(m_resTypeLabel);
    header->addStretch();
    auto *list = new QHBoxLayout;
    // The list is narrower than the header; it sits centred under it.
    list->setContentsMargins(19, 0, 0, 0);
    list->addWidget(m_qmlView);
    list->addStretch();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(header);
    outer->addLayout(list);
    outer->addStretch();

    if (GlobalDownloadManage)
        connect(GlobalDownloadManage, &DownloadManage::sigDownloadResOver, this, &MyResWin::sltOverDownloadResource);
}

MyResWin::~MyResWin()
{
    // The view goes first: its delegates still read the entries.
    delete m_qmlView;
    m_qmlView = nullptr;
    qDeleteAll(m_entries);
    qDeleteAll(m_retired);
}

void MyResWin::buildHeader()
{
    m_resTypeLabel = new QLabel(this);
    m_resTypeLabel->setObjectName(QStringLiteral("m_resTypeLabel"));
    m_resTypeLabel->setFixedSize(192, 49);
    m_resTypeLabel->setPixmap(QPixmap(QStringLiteral(":/images/resSearch.png")));

    m_moreBtn = PageTools::toolButton(m_resTypeLabel, "m_moreBtn", QSize(67, 24), QString());
    m_moreBtn->move(9, 11);
    m_moreBtn->setText(tr("all"));
    m_moreBtn->setCheckable(true);
    m_moreMenu = new QMenu(m_moreBtn);
    m_moreMenu->setObjectName(QStringLiteral("m_moreMenu"));
    m_moreBtn->setMenu(m_moreMenu);
    connect(m_moreMenu, &QMenu::triggered, this, &MyResWin::sltChangeResType);

    m_searchBack = new QLabel(m_resTypeLabel);
    m_searchBack->setGeometry(QRect(QPoint(83, 11), QPoint(180, 34)));
    m_searchBack->setPixmap(QPixmap(QStringLiteral(":/images/searchBK.png")));
    m_searchEdit = new QLineEdit(m_searchBack);
    m_searchEdit->setObjectName(QStringLiteral("m_searchEdit"));
    m_searchEdit->setGeometry(QRect(QPoint(0, 0), QPoint(76, 23)));
    m_searchEdit->installEventFilter(this);
    m_searchBtn = PageTools::toolButton(m_searchBack, "m_searchBtn", QSize(), tr("search"));
    m_searchBtn->setGeometry(QRect(QPoint(77, 4), QPoint(95, 20)));
    connect(m_searchBtn, &QPushButton::clicked, this, &MyResWin::sltSearchResByKey);
}

void MyResWin::buildListView()
{
    m_qmlView = new QQuickWidget(this);
    m_qmlView->setObjectName(QStringLiteral("l_qmlView"));
    m_qmlView->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_qmlView->setFixedSize(186, 460);
    m_qmlView->setAttribute(Qt::WA_AlwaysStackOnTop);
    m_qmlView->setClearColor(Qt::transparent);
    listContext = m_qmlView->rootContext();
    listContext->setContextProperty(QStringLiteral("desktop"), this);
    listContext->setContextProperty(QStringLiteral("myModel"), QVariant::fromValue(m_entries));
    listContext->setContextProperty(QStringLiteral("RemoveFlag"), m_removeFlag);
    listContext->setContextProperty(QStringLiteral("BoardModeFlag"), m_boardModeFlag);
}

QQuickWidget *MyResWin::listView()
{
    ensureListLoaded();
    return m_qmlView;
}

void MyResWin::ensureListLoaded()
{
    // Compiling the list is the dearest part of the page; it waits until the page is
    // first shown so that the panel starts without it.
    if (m_qmlView->status() != QQuickWidget::Null)
        return;
    // The absolute form: Qt Quick 2 cannot list the components folder of a relative one.
    m_qmlView->setSource(QUrl(QStringLiteral("qrc:/localqml/flickr.qml")));
    if (QQuickItem *root = m_qmlView->rootObject()) {
        connect(root, SIGNAL(sigOpenRes(QString)), this, SLOT(openLocalResource(QString)), Qt::QueuedConnection);
    } else {
        for (const QQmlError &error : m_qmlView->errors())
            qWarning("local resource list: %s", qPrintable(error.toString()));
    }
}

void MyResWin::buildEmptyTip()
{
    m_tipLabel = new QLabel(this);
    m_tipLabel->setGeometry(QRect(QPoint(16, 178), QPoint(207, 307)));
    m_tipLabel->setPixmap(QPixmap(QStringLiteral(":/images/noRestip.png"))
                              .scaled(192, 130, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_resBtn = PageTools::toolButton(m_tipLabel, "m_resBtn", QSize(), QString());
    m_resBtn->setGeometry(QRect(QPoint(65, 100), QPoint(126, 119)));
    connect(m_resBtn, &QPushButton::clicked, this, &MyResWin::OpenResPage);
    m_tipLabel->raise();
}

void MyResWin::buildToolBar()
{
    m_toolBar = new QLabel(this);
    m_toolBar->setGeometry(QRect(QPoint(18, 507), QPoint(205, 558)));
    m_toolBar->setPixmap(QPixmap(QStringLiteral(":/images/page_bk.png")));

    m_addButton = PageTools::toolButton(m_toolBar, "m_addButton", QSize(20, 20), tr("add resoure"));
    m_syncButton = PageTools::toolButton(m_toolBar, "m_syncButton", QSize(20, 20), tr("Resources synchronization"));
    m_delButton = PageTools::toolButton(m_toolBar, "m_delButton", QSize(20, 20), tr("delete resource"));
    m_pageUp = PageTools::toolButton(m_toolBar, "m_pageUp", QSize(10, 11), tr("The previous page"));
    m_skipPageBtn = PageTools::toolButton(m_toolBar, "m_skipPageBtn", QSize(40, 20), tr("skip"));
    m_skipPageBtn->setText(QStringLiteral("1/1"));
    m_skipPageBtn->setCheckable(true);
    m_skipPageBtn->setFont(QFont(QStringLiteral("微软雅黑")));
    m_pageDown = PageTools::toolButton(m_toolBar, "m_pageDown", QSize(10, 11), tr("The next page"));

    PageTools::layOutToolBar(m_toolBar, m_addButton, m_syncButton, m_delButton, m_pageUp, m_skipPageBtn, m_pageDown);

    if (desktopPanel)
        connect(m_addButton, &QPushButton::clicked, desktopPanel, &DeskTopWidget::openResList);
    connect(m_syncButton, &QPushButton::clicked, this, &MyResWin::sltOpenSyncWin);
    connect(m_delButton, &QPushButton::clicked, this, &MyResWin::delRes);
    connect(m_pageUp, &QPushButton::clicked, this, &MyResWin::pageUp);
    connect(m_pageDown, &QPushButton::clicked, this, &MyResWin::pageDown);
    connect(m_skipPageBtn, &QPushButton::clicked, this, &MyResWin::skipToPage);
}

void MyResWin::publishEntries()
{
    listContext->setContextProperty(QStringLiteral("myModel"), QVariant::fromValue(m_entries));
    // The view has let go of the old page; its entries can follow.
    for (QObject *entry : qAsConst(m_retired))
        entry->deleteLater();
    m_retired.clear();
}

void MyResWin::publishRemoveFlag()
{
    listContext->setContextProperty(QStringLiteral("RemoveFlag"), m_removeFlag);
}

void MyResWin::setRemoveFlag(const QString &flag)
{
    DeskPageSpy::note(QStringLiteral("MyResWin::setRemoveFlag ") + flag);
    m_removeFlag = flag;
    publishRemoveFlag();
}

void MyResWin::resetTypeMenu()
{
    DeskPageSpy::note(QStringLiteral("MyResWin::resetTypeMenu"));
    for (QAction *action : qAsConst(m_typeActions)) {
        m_moreMenu->removeAction(action);
        delete action;
    }
    m_moreMenu->clear();   // the separators
    m_typeActions.clear();
    m_typeNames.clear();
    m_moreBtn->setText(tr("all"));
}

void MyResWin::buildTypeMenu()
{
    DeskPageSpy::note(QStringLiteral("MyResWin::buildTypeMenu"));
    m_curPage = 1;
    m_typeNames = QStringList{tr("all"), tr("resource"), tr("video"), tr("experiment")};
    for (const QString &name : qAsConst(m_typeNames)) {
        auto *action = new QAction(name, m_moreMenu);
        m_typeActions << action;
        m_moreMenu->addSeparator();
        m_moreMenu->addAction(action);
    }
    m_moreBtn->setMenu(m_moreMenu);
}

void MyResWin::loadResourceIds(const QString &userId)
{
    DeskPageSpy::note(QStringLiteral("MyResWin::loadResourceIds"));
    dataBaseConn conn;
    m_resourceIds = conn.localResourceIds(userId);
}

void MyResWin::clearResourceIds()
{
    m_resourceIds.clear();
}

void MyResWin::addStoredResourceId(const QString &id)
{
    if (!m_resourceIds.contains(id))
        m_resourceIds << id;
}

void MyResWin::OpenResPage()
{
    if (desktopPanel)
        desktopPanel->openResList();
}

void MyResWin::sltOpenSyncWin()
{
    if (desktopPanel)
        desktopPanel->openSyncWindow(1);
}

QString MyResWin::userId() const
{
    return desktopPanel ? desktopPanel->currentUserInfo().UserID : QString();
}

void MyResWin::showEvent(QShowEvent *event)
{
    ensureListLoaded();
    QLabel::showEvent(event);
}

void MyResWin::closeEvent(QCloseEvent *event)
{
    event->accept();
    deleteLater();
}
