#ifndef SYSNC_H
#define SYSNC_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

// The synchronisation window. So far only the window; its pages and runs come with the
// synchronisation.
class Sysnc : public QWidget
{
    Q_OBJECT
public:
    explicit Sysnc(QWidget *parent = nullptr);

    // What the download engine reads and settles.
    QMap<QString, APPLICATION> appRecordMap() const { return m_appRecords; }
    void addAppRecord(const APPLICATION &app);
    bool isSyncingRes(const QString &id) const { return m_pendingRes.contains(id); }
    QStringList downloadList() const { return m_downloadList; }
    void setDownloadList(const QStringList &ids) { m_downloadList = ids; }

public slots:
    void sltGetResSysnc(RESOURCES_INFO res);
    void resSyncFinished(QString id, bool done);
    void sltRemoveAppDownList(QString id, bool done);

private:
    QMap<QString, APPLICATION> m_appRecords;
    QMap<QString, RESOURCES_INFO> m_pendingRes;
    QMap<QString, RESOURCES_INFO> m_selectedRes;
    QStringList m_downloadList;
};

#endif
