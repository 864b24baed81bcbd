/*
 * Builds the local resource page and looks after what its QML list reads. The constructor makes
 * the header, the empty tip and the tool bar but just keeps a place for the list, which is made on
 * first show or through listView(). Entries and the remove flag reach QML as context properties: a
 * refill puts the old entries in m_retired, and publishEntries hands the new ones over before it
 * lets the old go. The tip has to exist before the list, because the list is stacked beneath it.
 */
#include "desktop/MyResWin.h"

#include "cloud/dataBaseConn.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/PageTools.h"
#include "download/DownloadManage.h"
#include "main/QuickViewLibrary.h"

#include <QAction>
#include <QCloseEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Used for the kept place and for the view itself, so the layout does not shift when one replaces
// the other.
const QSize MyResWinListSize(186, 460);

}

MyResWin::MyResWin(DeskTopWidget *panel)
    : QLabel(panel)
    , desktopPanel(panel)
{
    setObjectName(QStringLiteral("MyResWin"));
    // The three builders come before the layouts, which take m_resTypeLabel from buildHeader.
    buildHeader();
    buildEmptyTip();
    buildToolBar();

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 0, 0);
    header->addWidget(m_resTypeLabel);
    header->addStretch();
    m_listRow = new QHBoxLayout;
    // The list is narrower than the header; it sits centred under it. Until it is made
    // its place is kept.
    m_listRow->setContentsMargins(19, 0, 0, 0);
    // Must remain item 0 of the row: buildListView takes out that index and puts the view there.
    m_listRow->addSpacerItem(new QSpacerItem(MyResWinListSize.width(), MyResWinListSize.height(), QSizePolicy::Fixed,
                                             QSizePolicy::Fixed));
    m_listRow->addStretch();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(header);
    outer->addLayout(m_listRow);
    outer->addStretch();

    // The download manager has to exist before this page does; the connection is tried just once,
    // here.
    if (GlobalDownloadManage)
        connect(GlobalDownloadManage, &DownloadManage::sigDownloadResOver, this, &MyResWin::sltOverDownloadResource);
}

MyResWin::~MyResWin()
{
    // The view goes first: its delegates still read the entries.
    delete m_qmlView;
    m_qmlView = nullptr;
    // The entries are children of the page as well. Deleting them here takes them off its child
    // list, so QObject's own cleanup does not meet them again. An entry moves from one list to the
    // other and is never in both.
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
    // Connected to the menu and not to single actions, so the kinds can be cleared and built again
    // without new connections.
    connect(m_moreMenu, &QMenu::triggered, this, &MyResWin::sltChangeResType);

    m_searchBack = new QLabel(m_resTypeLabel);
    // A QRect made from two points includes both corners: x 83 to 180 is 98 wide, y 11 to 34 is 24
    // high.
    m_searchBack->setGeometry(QRect(QPoint(83, 11), QPoint(180, 34)));
    m_searchBack->setPixmap(QPixmap(QStringLiteral(":/images/searchBK.png")));
    m_searchEdit = new QLineEdit(m_searchBack);
    m_searchEdit->setObjectName(QStringLiteral("m_searchEdit"));
    // x 0 to 76 is 77 wide, so the search button starts right beside it at 77.
    m_searchEdit->setGeometry(QRect(QPoint(0, 0), QPoint(76, 23)));
    // The filter lets Return in the edit start the search, see eventFilter.
    m_searchEdit->installEventFilter(this);
    m_searchBtn = PageTools::toolButton(m_searchBack, "m_searchBtn", QSize(), tr("search"));
    m_searchBtn->setGeometry(QRect(QPoint(77, 4), QPoint(95, 20)));
    connect(m_searchBtn, &QPushButton::clicked, this, &MyResWin::sltSearchResByKey);
}

void MyResWin::buildListView()
{
    m_qmlView = QuickViewLibrary::create(this, QuickEntrySizeRootToView | QuickEntryTransparent);
    m_qmlView->setObjectName(QStringLiteral("l_qmlView"));
    m_qmlView->setFixedSize(MyResWinListSize);
    // The properties are set before ensureListLoaded gives the view its source, so the QML finds
    // them when its bindings are first worked out.
    QuickViewLibrary::setContextProperty(m_qmlView, QStringLiteral("desktop"), QVariant::fromValue<QObject *>(this));
    QuickViewLibrary::setContextProperty(m_qmlView, QStringLiteral("myModel"), QVariant::fromValue(m_entries));
    QuickViewLibrary::setContextProperty(m_qmlView, QStringLiteral("RemoveFlag"), m_removeFlag);
    QuickViewLibrary::setContextProperty(m_qmlView, QStringLiteral("BoardModeFlag"), m_boardModeFlag);
    // Into the place kept for it, beneath the empty tip.
    delete m_listRow->takeAt(0);
    // Back to index 0, ahead of the stretch, so the list keeps to the left.
    m_listRow->insertWidget(0, m_qmlView);
    // A child made later lies above its older siblings and would otherwise cover the tip.
    m_qmlView->stackUnder(m_tipLabel);
    m_qmlView->show();
    // Laid out at once: the page may be on screen already.
    layout()->activate();
}

QWidget *MyResWin::listView()
{
    ensureListLoaded();
    return m_qmlView;
}

void MyResWin::ensureListLoaded()
{
    // Making and compiling the list is the dearest part of the page, and it brings Qt
    // Quick in; it waits until the page is first shown so that the panel starts without.
    // Rows filled before then wait in the entries.
    if (m_qmlView)
        return;
    // From here on m_qmlView is set and later calls return early, so a QML file that failed to
    // load is not tried again.
    buildListView();
    // The absolute form: Qt Quick 2 cannot list the components folder of a relative one.
    QuickViewLibrary::setSource(m_qmlView, QUrl(QStringLiteral("qrc:/localqml/flickr.qml")));
    if (QObject *root = QuickViewLibrary::rootObject(m_qmlView)) {
        // The signal is declared in QML and unknown to the C++ compiler, hence the text form.
        // Queued, because opening a file may run a modal message, and the QML handler should have
        // returned by then.
        connect(root, SIGNAL(sigOpenRes(QString)), this, SLOT(openLocalResource(QString)), Qt::QueuedConnection);
    } else {
        for (const QString &error : QuickViewLibrary::errors(m_qmlView))
            qWarning("local resource list: %s", qPrintable(error));
    }
}

void MyResWin::buildEmptyTip()
{
    m_tipLabel = new QLabel(this);
    // 16 to 207 and 178 to 307, corners included, make 192 by 130, the size the picture is scaled
    // to.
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
    // Stands until the first selectLocalResourceList writes the real page and count.
    m_skipPageBtn->setText(QStringLiteral("1/1"));
    m_skipPageBtn->setCheckable(true);
    m_skipPageBtn->setFont(QFont(QStringLiteral("微软雅黑")));
    m_pageDown = PageTools::toolButton(m_toolBar, "m_pageDown", QSize(10, 11), tr("The next page"));

    PageTools::layOutToolBar(m_toolBar, m_addButton, m_syncButton, m_delButton, m_pageUp, m_skipPageBtn, m_pageDown);

    // Without a panel this button does nothing. The other buttons go to slots of the page itself.
    if (desktopPanel)
        connect(m_addButton, &QPushButton::clicked, desktopPanel, &DeskTopWidget::openResList);
    connect(m_syncButton, &QPushButton::clicked, this, &MyResWin::sltOpenSyncWin);
    connect(m_delButton, &QPushButton::clicked, this, &MyResWin::delRes);
    connect(m_pageUp, &QPushButton::clicked, this, &MyResWin::pageUp);
    connect(m_pageDown, &QPushButton::clicked, this, &MyResWin::pageDown);
    connect(m_skipPageBtn, &QPushButton::clicked, this, &MyResWin::skipToPage);
}

// Last step of a refill. The new list has to be set first, since delegates of the old model may
// still read the retired entries. These go through deleteLater because the refill can itself be
// running inside a call from the QML list.
void MyResWin::publishEntries()
{
    QuickViewLibrary::setContextProperty(m_qmlView, QStringLiteral("myModel"), QVariant::fromValue(m_entries));
    // The view, if made, has let go of the old page; its entries can follow.
    for (QObject *entry : qAsConst(m_retired))
        entry->deleteLater();
    m_retired.clear();
}

void MyResWin::publishRemoveFlag()
{
    QuickViewLibrary::setContextProperty(m_qmlView, QStringLiteral("RemoveFlag"), m_removeFlag);
}

// The code acts on two values, "normal" and "remove"; delRes switches between them.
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
    // Emptied together with the menu, otherwise typeActions() would hand out pointers to deleted
    // actions.
    m_typeActions.clear();
    m_typeNames.clear();
    m_moreBtn->setText(tr("all"));
}

// Expects an empty menu: called twice without resetTypeMenu it would add a second set of kinds.
// The page goes back to 1, while the kind and search text in force are kept.
void MyResWin::buildTypeMenu()
{
    DeskPageSpy::note(QStringLiteral("MyResWin::buildTypeMenu"));
    m_curPage = 1;
    // sltChangeResType finds the kind by comparing an action's text with these same tr() words, so
    // a changed word has to change there too.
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
    // Replaces the whole list, so ids of a user loaded before do not remain.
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
    // Null without a panel; the resource query then matches no rows and the page shows the empty
    // tip.
    return desktopPanel ? desktopPanel->currentUserInfo().UserID : QString();
}

void MyResWin::showEvent(QShowEvent *event)
{
    // Made before the base class handles the event, so the list is in its place when the page
    // first appears.
    ensureListLoaded();
    QLabel::showEvent(event);
}

void MyResWin::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closing destroys the page, not just hides it; deleteLater waits until this event has been
    // dealt with.
    deleteLater();
}
