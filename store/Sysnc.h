#ifndef SYSNC_H
#define SYSNC_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"

#include <QLabel>
#include <QMap>
#include <QStringList>

class DeskTopWidget;
class QTabWidget;

// The synchronisation window, a top-level window the desktop panel opens. So far its
// shell: the two tabs (applications, resources) and the closing it reports; its pages
// and runs come with the synchronisation.
class Sysnc : public QLabel
{
    Q_OBJECT
public:
    explicit Sysnc(DeskTopWidget *panel = nullptr, QWidget *parent = nullptr);

    QTabWidget *tabWidget() const { return m_tabWidget; }
    DeskTopWidget *panel() const { return m_panel; }

    // What the download engine reads and settles.
    QMap<QString, APPLICATION> appRecordMap() const { return m_appRecords; }
    void addAppRecord(const APPLICATION &app);
    bool isSyncingRes(const QString &id) const { return m_pendingRes.contains(id); }
    QStringList downloadList() const { return m_downloadList; }
    void setDownloadList(const QStringList &ids) { m_downloadList = ids; }

    // What the one-button run reads (copies) and the applications it queues.
    QMap<QString, RESOURCES_INFO> checkedResMap() const { return m_checkedRes; }
    void setResChecked(const RESOURCES_INFO &res, bool checked);
    QMap<QString, RESOURCES_INFO> runResMap() const { return m_pendingRes; }
    void addPendingApp(const APPLICATION &app);
    QMap<QString, APPLICATION> pendingAppMap() const { return m_pendingApps; }

signals:
    void sigCloseDownload(QString kind);

public slots:
    void sltGetResSysnc(RESOURCES_INFO res);
    void resSyncFinished(QString id, bool done);
    void sltRemoveAppDownList(QString id, bool done);
    void removeAppFromSyncList(QString id);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DeskTopWidget *m_panel = nullptr;
    QTabWidget *m_tabWidget = nullptr;

    QMap<QString, APPLICATION> m_appRecords;
    QMap<QString, RESOURCES_INFO> m_pendingRes;
    QMap<QString, RESOURCES_INFO> m_selectedRes;
    QStringList m_downloadList;
    QMap<QString, RESOURCES_INFO> m_checkedRes;
    QMap<QString, APPLICATION> m_pendingApps;
};

#endif
