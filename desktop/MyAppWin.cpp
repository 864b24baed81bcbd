/*
 * Runs the page of application tiles: its tool bar, paging, jumping to a typed page number and
 * delete mode. Tiles of other pages stay alive but hidden, so paging only switches visibility by
 * each tile's page number. The current page, page count and tile count are shared by these
 * handlers, and the label on the skip button has to be refreshed whenever one of the first two
 * changes. Requests for the application list and the sync window go on to the owning panel, which
 * may be null.
 */
#include "desktop/MyAppWin.h"

#include "desktop/AppGrid.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/PageTools.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QSpinBox>

MyAppWin::MyAppWin(DeskTopWidget *owner)
    : QLabel(owner)
    , m_owner(owner)
{
    // The tool bar has to exist before the label is refreshed, because refreshPageLabel writes to
    // m_skipPageBtn without a null check.
    setObjectName(QStringLiteral("MyAppWin"));
    setAcceptDrops(true);
    buildToolBar();
    refreshPageLabel();
    if (m_owner)
        connect(m_owner, &DeskTopWidget::exitMainWin, this, &MyAppWin::writeToDatabase);
    // Connected only if the download manager already exists here; one created later would not
    // reach AddAppToList.
    if (GlobalDownloadManage)
        connect(GlobalDownloadManage, &DownloadManage::downldOver, this, &MyAppWin::AddAppToList);
}

void MyAppWin::buildToolBar()
{
    m_toolBar = new QLabel(this);
    m_toolBar->setGeometry(18, 507, 188, 52);
    m_toolBar->setPixmap(QPixmap(QStringLiteral(":/images/page_bk.png")));

    m_addButton = PageTools::toolButton(m_toolBar, "m_addButton", QSize(20, 20), tr("Add the application"));
    m_syncButton = PageTools::toolButton(m_toolBar, "m_syncButton", QSize(20, 20), tr("Application sync"));
    m_delButton = PageTools::toolButton(m_toolBar, "m_delButton", QSize(20, 20), tr("Delete application"));
    m_pageUp = PageTools::toolButton(m_toolBar, "m_pageUp", QSize(10, 11), tr("The previous page"));
    m_skipPageBtn = PageTools::toolButton(m_toolBar, "m_skipPageBtn", QSize(40, 20), tr("skip"));
    m_skipPageBtn->setText(tr("1/1"));
    m_skipPageBtn->setFont(QFont(QStringLiteral("微软雅黑")));
    m_skipPageBtn->setCheckable(true);
    m_pageDown = PageTools::toolButton(m_toolBar, "m_pageDown", QSize(10, 11), tr("The next page"));

    PageTools::layOutToolBar(m_toolBar, m_addButton, m_syncButton, m_delButton, m_pageUp, m_skipPageBtn, m_pageDown);

    if (m_owner)
        connect(m_addButton, &QPushButton::clicked, m_owner, &DeskTopWidget::openAppList);
    connect(m_syncButton, &QPushButton::clicked, this, &MyAppWin::sltOpenSyncWin);
    connect(m_delButton, &QPushButton::clicked, this, &MyAppWin::delApplication);
    connect(m_pageUp, &QPushButton::clicked, this, &MyAppWin::pageUp);
    connect(m_skipPageBtn, &QPushButton::clicked, this, &MyAppWin::skipToPage);
    connect(m_pageDown, &QPushButton::clicked, this, &MyAppWin::pageDown);
}

void MyAppWin::refreshPageLabel()
{
    m_skipPageBtn->setText(tr("%1/%2").arg(m_curPage).arg(m_pageCount));
}

// Leaves m_curPage alone, so callers set it themselves. An id without a tile in the map is passed
// over.
void MyAppWin::showPage(int page)
{
    for (const QString &id : qAsConst(m_appIds)) {
        if (MenuButton *tile = m_tiles.value(id))
            tile->setVisible(tile->page() == page);
    }
}

void MyAppWin::pageDown()
{
    if (m_pageCount == 1 || m_curPage == m_pageCount)
        return;
    showPage(m_curPage + 1);
    ++m_curPage;
    // The count is worked out again from m_tileCount, while the guard above still used the stored
    // one.
    m_pageCount = AppGrid::pageCount(m_tileCount);
    refreshPageLabel();
}

void MyAppWin::pageUp()
{
    if (m_pageCount == 1 || m_curPage == 1)
        return;
    showPage(m_curPage - 1);
    --m_curPage;
    m_pageCount = AppGrid::pageCount(m_tileCount);
    refreshPageLabel();
}

void MyAppWin::buildSkipBox()
{
    const PageTools::SkipBox box = PageTools::makeSkipBox(this, tr("sure"));
    m_skipLabel = box.label;
    m_inputPage = box.input;
    m_skipBtn = box.button;
    connect(m_skipBtn, &QPushButton::clicked, this, &MyAppWin::sltJumpPage);
    // Both widgets are watched because the key press can go to the box or to its input field.
    m_skipLabel->installEventFilter(this);
    m_inputPage->installEventFilter(this);
}

void MyAppWin::skipToPage()
{
    // The box is built on first use and kept; sltJumpPage relies on it being there.
    if (!m_skipLabel)
        buildSkipBox();
    PageTools::toggleSkipBox({m_skipLabel, m_inputPage, m_skipBtn}, m_skipPageBtn, m_pageCount, m_curPage);
}

bool MyAppWin::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_skipLabel || watched == m_inputPage) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return and the keypad's Enter are swallowed either way, but they jump only while the
            // input has the focus.
            if (m_inputPage->hasFocus())
                sltJumpPage();
            return true;
        }
    }
    return QLabel::eventFilter(watched, event);
}

void MyAppWin::sltJumpPage()
{
    // The box closes and the button pops up before the number is checked, so a rejected entry
    // closes it too. With 3 pages and page 2 shown, 1 and 3 jump, while 0, 2 and 4 change nothing.
    m_skipPageBtn->setChecked(false);
    m_skipLabel->hide();
    bool number = false;
    const int page = m_inputPage->text().toInt(&number, 10);
    if (!number || m_pageCount == 1 || page == m_curPage || page < 1 || page > m_pageCount)
        return;
    showPage(page);
    m_curPage = page;
    refreshPageLabel();
}

void MyAppWin::delApplication()
{
    if (m_deleteMode) {
        leaveDeleteMode();
        return;
    }
    // Tiles of hidden pages get their badge as well, so delete mode carries on while paging.
    for (MenuButton *tile : qAsConst(m_tiles)) {
        if (tile->appId() != MenuButton::AddTileId)
            tile->delButton()->show();
    }
    m_deleteMode = true;
}

void MyAppWin::leaveDeleteMode()
{
    if (!m_deleteMode)
        return;
    for (MenuButton *tile : qAsConst(m_tiles))
        tile->delButton()->hide();
    m_deleteMode = false;
}

void MyAppWin::mouseReleaseEvent(QMouseEvent *event)
{
    // A release that a tile passed on (it ignores clicks in delete mode) lands here too:
    // only one on an empty part of the page ends the mode.
    bool onTile = false;
    // childAt gives the innermost widget, so the walk up the parents also recognises a release on
    // a part inside a tile.
    for (QWidget *child = childAt(event->pos()); child && child != this; child = child->parentWidget())
        onTile = onTile || qobject_cast<MenuButton *>(child);
    if (!onTile)
        leaveDeleteMode();
    event->accept();
}

void MyAppWin::paintEvent(QPaintEvent *event)
{
    // The page shows its children only.
    event->accept();
}

void MyAppWin::OpenAppPage()
{
    if (m_owner)
        m_owner->openAppList();
}

void MyAppWin::sltOpenSyncWin()
{
    if (m_owner)
        m_owner->openSyncWindow(0);
}
