/*
 * Shows the categories of a resource list as a tree and turns a click on one into a channel, a
 * type and a classification for the store window. showTree() builds the tree for the list and the
 * kind of user, and keeps the period, which the later translation of a label into codes depends
 * on. A click is handled in a later turn of the event loop and ends in the owner's
 * chooseCategory().
 */
#include "store/ResTreeWin.h"

#include "store/CloudStore.h"
#include "store/StoreFilterCodes.h"

#include <QHeaderView>
#include <QTreeWidget>

ResTreeWin::ResTreeWin(CloudStore *owner, QWidget *parent, const USERINFO &user, const QString &listKey)
    : QLabel(parent)
    , m_owner(owner)
    , m_userInfo(user)
    , m_listKey(listKey)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setWindowTitle(tr("Resource classification"));
    setFixedSize(133, 494);
    move(424, 80);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing this window does not count when Qt decides whether the last window has gone and the
    // application should quit.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_treeWidget = new QTreeWidget(this);
    m_treeWidget->setColumnCount(1);
    m_treeWidget->setFixedSize(133, 320);
    m_treeWidget->move(0, 30);
    m_treeWidget->setObjectName(QStringLiteral("m_treeWidget"));
    m_treeWidget->header()->setVisible(false);
    m_treeWidget->setStyleSheet(QStringLiteral(
        "QTreeView::branch:has-children:!has-siblings:closed,QTreeView::branch:closed:has-children:has-siblings "
        "{border-image: none;image: url(:/images/Expansion.png);}QTreeView::branch:open:has-children:!has-siblings,"
        "QTreeView::branch:open:has-children:has-siblings  {border-image: none;image: url(:/images/Collapse.png);}"));
    // Queued: the choice may destroy this window, which must not happen inside the
    // tree's own mouse handling.
    connect(m_treeWidget, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int column) {
        QMetaObject::invokeMethod(
            this, [this, item, column] { sltShowSelectContent(item, column); }, Qt::QueuedConnection);
    });
}

ResTreeWin::~ResTreeWin()
{
    // A deleted child removes itself from its parent, so QLabel's destructor does not delete the
    // tree a second time.
    delete m_treeWidget;
}

void ResTreeWin::showTree(const QString &period)
{
    m_period = period;
    using namespace StoreFilterCodes;
    const QList<TreeNode> nodes = tree(treeFor(m_listKey, m_userInfo.UserType), m_userInfo.UserType);
    QList<QTreeWidgetItem *> parents;
    for (const TreeNode &node : nodes) {
        const QStringList text{treeShown(node.source)};
        // The list holds the path to the last item added. For depths 0, 1, 2, 2 it has three
        // entries when the second depth 2 arrives; cutting it to two leaves the depth 1 item as
        // last(), the right parent. A node may therefore be at most one level deeper than the one
        // before it.
        parents = parents.mid(0, node.depth);
        QTreeWidgetItem *item = node.depth == 0 ? new QTreeWidgetItem(m_treeWidget, text)
                                                : new QTreeWidgetItem(parents.last(), text);
        parents << item;
    }
    m_treeWidget->expandAll();
}

QStringList ResTreeWin::categoryCodes(const QString &label) const
{
    return StoreFilterCodes::categoryCodes(label, m_period);
}

void ResTreeWin::sltShowSelectContent(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item)
        return;
    const QString label = item->text(0);
    const QStringList codes = categoryCodes(label);
    // The codes are either empty, for a label without a category, or exactly three, so the fixed
    // positions below exist.
    if (codes.isEmpty() || !m_owner)
        return;
    // This call comes last because no member may be touched after it: the owner may have destroyed
    // the window.
    m_owner->chooseCategory(m_listKey, codes.at(0), codes.at(1), codes.at(2), label);
}

void ResTreeWin::leaveEvent(QEvent *event)
{
    if (!isHidden())
        hide();
    QLabel::leaveEvent(event);
}
