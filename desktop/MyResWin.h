#ifndef MYRESWIN_H
#define MYRESWIN_H

#include <QStringList>
#include <QWidget>

class DeskTopWidget;

// The local resource list on the panel's second tab. So far it keeps the user's
// resource ids and the steps a login takes over it; its list comes with the page.
class MyResWin : public QWidget
{
    Q_OBJECT
public:
    explicit MyResWin(DeskTopWidget *panel);

    void resetTypeMenu();
    void buildTypeMenu();
    void selectLocalResourceList(const QString &kind, const QString &searchText);
    void loadResourceIds(const QString &userId);
    void setRemoveFlag(const QString &flag);
    QString removeFlag() const { return m_removeFlag; }

    // The kind of resources the list shows ("allRes" at first) and its reload.
    QString currentListKind() const { return m_currentKind; }
    void setCurrentListKind(const QString &kind) { m_currentKind = kind; }
    void refreshResourceList(const QString &kind);

    // Ids of the resources stored here for the user (LOCAL_RESOURCES, read at login).
    QStringList storedResourceIds() const { return m_storedIds; }
    void addStoredResourceId(const QString &id);

signals:
    void checkSyncListExist(QString id);

private:
    QString m_userId;
    QString m_removeFlag;
    QString m_currentKind = QStringLiteral("allRes");
    QString m_searchText;
    QStringList m_storedIds;
};

#endif
