#ifndef CLOUDSTORE_H
#define CLOUDSTORE_H

#include <QLabel>

class DeskTopWidget;
class QTabWidget;

// The cloud store window of kind "app" or "res", a top-level window the desktop panel
// opens. So far its shell: the tab widget the panel turns and the closing it reports;
// the lists, their loader and the pages come with the store.
class CloudStore : public QLabel
{
    Q_OBJECT
public:
    CloudStore(DeskTopWidget *panel, const QString &kind, QWidget *parent = nullptr);

    QString kind() const { return m_kind; }
    QTabWidget *tabWidget() const { return m_tabWidget; }
    DeskTopWidget *panel() const { return m_panel; }

signals:
    void sigCloseDownload(QString kind);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DeskTopWidget *m_panel = nullptr;
    QString m_kind;
    QTabWidget *m_tabWidget = nullptr;
};

#endif
