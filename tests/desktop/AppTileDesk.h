#ifndef APPTILEDESK_H
#define APPTILEDESK_H

#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "desktop/ProcessManage.h"
#include "main/ProgramGlobals.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/waitAppBar.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

#include <memory>

// A desktop panel with its application page against a started localcloud, in a fresh
// application folder with its own process manager and scripted prompts. Applications
// are rows of MNG_APPS_LIST for the teacher (10002) whose programs are the test scripts.
struct AppTileDesk
{
    TestAppDir dir;
    LocalCloud cloud;
    ProcessManage processes;
    ScriptedPrompts prompts;
    std::unique_ptr<DeskTopWidget> desk;
    int rows = 0;

    // Online the cloud is the portal too, so the page keeps its recommended rows; offline
    // the portal is a closed port. The panel's login dialog reads it from DOMAINNAME.ini.
    explicit AppTileDesk(bool online = true)
    {
        CloudApi::setDomainName(cloud.url());
        dir.write(QStringLiteral("DOMAINNAME.ini"), online ? cloud.host().toUtf8() : QByteArray("127.0.0.1:1"));
        GlobalProcessManage = &processes;
        ScreenWidth = 1280;
        ScreenHeight = 1024;
        ScreenAvailableHeight = 984;
        desk = std::make_unique<DeskTopWidget>();
        USERINFO user;
        user.UserID = QStringLiteral("10002");
        user.UserName = QStringLiteral("teacher");
        desk->setCurrentUser(user);
    }
    ~AppTileDesk()
    {
        processes.killAll();
        desk.reset();
        GlobalProcessManage = nullptr;
    }

    static QString fixture(const QString &name)
    {
        return qEnvironmentVariable("KOVA_SOURCE_DIR") + QStringLiteral("/tests/fixtures/apps/") + name;
    }

    // A test script copied to `path` below the application folder, ready to run.
    void placeScript(const QString &script, const QString &path) const
    {
        QDir().mkpath(QFileInfo(dir.file(path)).absolutePath());
        QFile::remove(dir.file(path));
        QVERIFY(QFile::copy(fixture(script), dir.file(path)));
        QFile::setPermissions(dir.file(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void addRow(const QString &id, const QString &name, const QString &program, const QString &arguments,
                int kind = 0, const QString &recFlag = QStringLiteral("1"), const QString &picture = QString())
    {
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        query.prepare(QStringLiteral(
            "insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,APP_DESC,VERSION,ICON_PATH,HICON_PATH,CUR_PAGE,"
            "DLL_NAME,DLL_FUNC,FLAG,ISCODE,UPDATE_FLAG,APP_NUM,REC_FLAG) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        const QVariantList values = {id, QStringLiteral("10002"), name, name + QStringLiteral(" desc"),
                                     QStringLiteral("1.0.0"), recFlag == QLatin1String("0") ? name + QStringLiteral("/icon.png") : picture,
                                     recFlag == QLatin1String("0") ? picture : QString(), 1, program, arguments,
                                     QStringLiteral("1"), QString::number(kind), QStringLiteral("0"),
                                     QString::number(++rows), recFlag};
        for (const QVariant &value : values)
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }

    // An installed application whose program is a test script in its own folder.
    void install(const QString &id, const QString &name, const QString &script, const QString &arguments = QString(),
                 int kind = 0)
    {
        placeScript(script, name + QStringLiteral("/run.sh"));
        addRow(id, name, arguments.isEmpty() && kind != 1 ? QStringLiteral("run.sh") : name + QStringLiteral("/run.sh"),
               arguments, kind);
    }

    // The page reloaded and shown on its tab, as the teacher sees it.
    void reload()
    {
        desk->appWin()->reloadAppPage(true);
        desk->tabWidget()->setTabEnabled(2, true);
        desk->tabWidget()->setCurrentIndex(2);
        desk->show();
    }
    MenuButton *tile(const QString &id) const { return desk->appWin()->appEntryMap().value(id); }
    QProcess *process(const QString &id) const { return processes.process(id); }

    QStringList askedTexts() const
    {
        QStringList texts;
        for (const PromptRequest &r : prompts.asked())
            texts << r.text;
        return texts;
    }
    // The web-service calls the cloud saw, oldest first (downloads left out).
    QStringList functions() const
    {
        QStringList names;
        for (const QJsonValue &entry : cloud.log()) {
            const QString name = entry.toObject().value(QStringLiteral("function")).toString();
            if (name != QLatin1String("files"))
                names << name;
        }
        return names;
    }
    // A named value of the index-th call of a web-service function.
    QString named(const QString &function, int index, const QString &name) const
    {
        const QJsonArray pairs = cloud.log(function).at(index).toObject().value(QStringLiteral("named")).toArray();
        for (const QJsonValue &pair : pairs) {
            if (pair.toArray().at(0).toString() == name)
                return pair.toArray().at(1).toString();
        }
        return QString();
    }
    // The lines "started.txt" holds once the script has run: its folder, then its arguments.
    QStringList started(const QString &folder) const
    {
        const QByteArray text = dir.read(folder + QStringLiteral("/started.txt"));
        QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

#endif
