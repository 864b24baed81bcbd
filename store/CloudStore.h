#ifndef CLOUDSTORE_H
#define CLOUDSTORE_H

#include <QWidget>

class QTabWidget;

// The cloud store window of kind "app" or "res". So far its tab widget, which the
// panel's update badge turns to the update list; the lists come with the store.
class CloudStore : public QWidget
{
    Q_OBJECT
public:
    CloudStore(const QString &kind, QWidget *parent = nullptr);

    QString kind() const { return m_kind; }
    QTabWidget *tabWidget() const { return m_tabWidget; }

private:
    QString m_kind;
    QTabWidget *m_tabWidget = nullptr;
};

#endif
