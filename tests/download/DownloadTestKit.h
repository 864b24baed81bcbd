/*
 * Runs the download engine without its real panel and turns its signals into strings, so that a
 * test can check what happened and in which order. A kit registers its engine and installer
 * manager in the program-wide pointers, so two kits alive at once would overwrite each other's.
 * The free functions prepare or inspect what surrounds the engine: rows in the local database,
 * application ids computed by the same rule on each call, the installers' settings file and
 * filled-in resource records.
 */
#ifndef DOWNLOADTESTKIT_H
#define DOWNLOADTESTKIT_H

#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "desktop/InstallProcessManage.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "tests/support/FakeDownloadPanel.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QSqlQuery>
#include <QStringList>

#include <memory>

// The engine with a fake panel and the installer manager, every signal written to one
// trace in the order it came ("signal:arg,arg").
struct EngineKit
{
    FakeDownloadPanel panel;
    InstallProcessManage installers;
    std::unique_ptr<DownloadManage> engine;
    QStringList trace;

    EngineKit()
    {
        // Set before the engine is built, so the pointer is already valid while the engine's
        // constructor runs.
        GlobalInstallProcessManage = &installers;
        engine = std::make_unique<DownloadManage>(&panel);
        GlobalDownloadManage = engine.get();
        DownloadManage *e = engine.get();
        // The lambdas hold this kit's address, so the kit must stay where it was built. They are
        // connected without a receiver object, so each runs directly inside the emit and its entry
        // is in the trace before the emitting call goes on.
        auto add = [this](const QString &entry) { trace << entry; };
        QObject::connect(e, &DownloadManage::sigDownloadAppOver, [add](QString id) { add("appOver:" + id); });
        QObject::connect(e, &DownloadManage::sigInstallAppError, [add](QString id) { add("installError:" + id); });
        QObject::connect(e, &DownloadManage::sigDownloadResOver, [add](QString id) { add("resOver:" + id); });
        QObject::connect(e, &DownloadManage::sigChangeAppState,
                         [add](APPLICATION app, bool flag) { add("changeState:" + app.application_id + (flag ? ",true" : ",false")); });
        QObject::connect(e, &DownloadManage::sigStopCurDownload,
                         [add](QString id, QString reason) { add("stop:" + id + "," + reason); });
        // Of the many arguments only the id, the dll and the jar number are kept: id "7", dll
        // "a.dll" and jar 0 give "downldOver:7,a.dll,0".
        QObject::connect(e, &DownloadManage::downldOver,
                         [add](QString id, QString, QString, QString, QString, QString, QString dll, QString, int, int jar,
                               QList<QStringList>) { add("downldOver:" + id + "," + dll + "," + QString::number(jar)); });
        QObject::connect(e, &DownloadManage::sigBeginDownload,
                         [add](QString id, bool started) { add("begin:" + id + (started ? ",true" : ",false")); });
        QObject::connect(e, &DownloadManage::sigBeginDownloadRes,
                         [add](QString id, bool started) { add("beginRes:" + id + (started ? ",true" : ",false")); });
        QObject::connect(e, &DownloadManage::sigBeginExtract, [add](QString id) { add("extract:" + id); });
        QObject::connect(e, &DownloadManage::sigRemoveAppDownList,
                         [add](QString id, bool done) { add("removeAppDownList:" + id + (done ? ",true" : ",false")); });
        QObject::connect(e, &DownloadManage::sigDownloadInfo, [add](QString kind, QString id, QString name, QString size) {
            add("info:" + kind + "," + id + "," + name + "," + size);
        });
        QObject::connect(e, &DownloadManage::sigEmitSetDownProgressBar, [add](QString id) { add("relisted:" + id); });
        QObject::connect(e, &DownloadManage::sigDownloadFinished, [add](QString id) { add("finished:" + id); });
        QObject::connect(e, &DownloadManage::sigDownload_Stop, [add](QString id) { add("userStop:" + id); });
        QObject::connect(e, &DownloadManage::sigRemoveRes, [add](QString id) { add("removeRes:" + id); });
    }
    ~EngineKit()
    {
        // The engine goes first, while the installer pointer is still set and the trace still
        // exists. Left to the members' own order, the trace, declared last, would be destroyed
        // before the engine, and a signal sent during the engine's end would write into it.
        engine.reset();
        GlobalInstallProcessManage = nullptr;
    }

    // Matches whole entries: count("begin:7") does not find "begin:7,true". Use withPrefix when
    // the later arguments do not matter.
    int count(const QString &entry) const { return trace.count(entry); }
    // Gives the first match, or -1 if the entry never came. Check for -1 before comparing two
    // positions, as a missing entry would otherwise seem to come first.
    int indexOf(const QString &entry) const { return trace.indexOf(entry); }
    QStringList withPrefix(const QString &prefix) const
    {
        QStringList found;
        for (const QString &entry : trace) {
            if (entry.startsWith(prefix))
                found << entry;
        }
        return found;
    }
};

namespace DownloadTestKit {

// The first column of a statement's rows in the local database.
inline QStringList dbColumn(const QString &statement, const QVariantList &values = {})
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    query.prepare(statement);
    // Values fill the statement's placeholders by position, so their order must be that of the
    // question marks.
    for (const QVariant &v : values)
        query.addBindValue(v);
    // A statement that fails leaves this list empty, just like one that finds no rows.
    QStringList found;
    if (query.exec()) {
        while (query.next())
            found << query.value(0).toString();
    }
    return found;
}

// Unlike dbColumn, this tells a failed statement from one that touched no rows: only the failure
// gives false.
inline bool dbExecute(const QString &statement, const QVariantList &values)
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    query.prepare(statement);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

// The id localcloud gives its n-th application.
// localcloud's unlisted launch-form applications: 0 "cmd.txt", 1 ticket, 2 never comes up.
inline QString launchAppId(int n)
{
    const QByteArray seed = "kova-launch-" + QByteArray::number(n);
    // The 32 hex digits of the hash are followed by n as two hex digits, so launchAppId(1) is 34
    // characters long and ends in "01".
    return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Md5).toHex())
        + QStringLiteral("%1").arg(n, 2, 16, QLatin1Char('0'));
}

inline QString cloudAppId(int n)
{
    // The hash takes the full n, while the two digits at the end wrap at 256: 300 and 44 both end
    // in "2c" but differ in the hash before it.
    const QByteArray seed = "kova-app-" + QByteArray::number(n);
    return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Md5).toHex())
        + QStringLiteral("%1").arg(n % 256, 2, 16, QLatin1Char('0'));
}

// Installers find the registry tool of this build.
inline void useRegistryTool()
{
    QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Programs/kova-reg"), qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-reg"));
    // Writes the file out at once, so an installer started as a separate process can read the
    // entry.
    settings.sync();
}

inline RESOURCES_INFO resource(const QString &id, const QString &title, const QString &url,
                               const QString &thumb = QString())
{
    RESOURCES_INFO res;
    // Clearing first gives the fields not set below a defined start. The size is a fixed text and
    // does not follow the file behind the url.
    res.clear();
    res.id = id;
    res.main_title = title;
    res.main_url = url;
    res.thumbnail = thumb;
    res.main_size = QStringLiteral("1000");
    res.main_tag = QStringLiteral("tag");
    res.main_content = QStringLiteral("content");
    return res;
}

}

#endif
