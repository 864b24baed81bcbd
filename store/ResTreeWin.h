#ifndef RESTREEWIN_H
#define RESTREEWIN_H

#include "cloud/USERINFO.h"

#include <QLabel>
#include <QString>
#include <QStringList>

class CloudStore;
class QTreeWidget;
class QTreeWidgetItem;

// The category window of a resource list: a small frameless child of the store window
// holding a one-column tree; a click on a category narrows the list to it.
class ResTreeWin : public QLabel
{
    Q_OBJECT
public:
    ResTreeWin(CloudStore *owner, QWidget *parent, const USERINFO &user, const QString &listKey);
    ~ResTreeWin() override;

    void showTree(const QString &period);
    QStringList categoryCodes(const QString &label) const;

    QTreeWidget *treeWidget() const { return m_treeWidget; }
    QString listKey() const { return m_listKey; }
    QString period() const { return m_period; }

public slots:
    void sltShowSelectContent(QTreeWidgetItem *item, int column);

protected:
    void leaveEvent(QEvent *event) override;

private:
    CloudStore *m_owner = nullptr;
    QTreeWidget *m_treeWidget = nullptr;
    USERINFO m_userInfo;
    QString m_listKey;
    QString m_period;
};

#endif
