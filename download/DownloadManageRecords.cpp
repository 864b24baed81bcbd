// The engine's own database connection and its reports to the cloud.
#include "download/DownloadManage.h"

#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"

#include <QDebug>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

dataBaseConn &DownloadManage::records()
{
    const QString file = dataBaseConn::databaseFile();
    // Made again when the program's folder changed or the file was removed meanwhile.
    if (!m_records || m_recordsFile != file || !QFileInfo::exists(file)) {
        m_records.reset();
        m_records = std::make_unique<dataBaseConn>();
        m_recordsFile = file;
        // Write-ahead logging keeps every commit through a crash of the program without
        // waiting for the disk on each one; the log reaches the disk at its checkpoints.
        QSqlQuery pragma(m_records->database());
        if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"))
            || !pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
            qWarning().noquote() << "[download] database journal left as it was:" << pragma.lastError().text();
    }
    return *m_records;
}

void DownloadManage::countInCloud(const QString &id, const QString &type)
{
    // The count answers nothing the engine needs: it must not hold up the transfers.
    m_cloudReports.start([id, type] { CloudApi::countResAndApp(id, type); });
}

void DownloadManage::waitForCloudReports()
{
    m_cloudReports.waitForDone();
}
