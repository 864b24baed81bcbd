#ifndef STOREDESK_H
#define STOREDESK_H

#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "store/CloudStore.h"
#include "store/LoadThread.h"
#include "tests/support/LoginPlace.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

// The web-service functions the store's lists call.
const QStringList StoreFunctions = {"getCommonAppList",    "getSubjectAppList",   "getAppList",   "checkUpdate",
                                    "getUserRecommandRes", "getUserCollectedRes", "getUserAllRes"};

// A logged-in teacher's desktop panel against a started localcloud, and the store
// windows it opens.
struct StoreDesk
{
    LoginPlace place;

    StoreDesk()
    {
        ScreenWidth = 1280;
        ScreenHeight = 1024;
        ScreenAvailableHeight = 984;
        place.openDesk();
        QTest::qWaitFor([this] { return desk()->isVisible(); }, 10000);
        desk()->setNetworkOnline(true);
    }
    DeskTopWidget *desk() const { return place.desk(); }

    void logIn(const QString &userId = QStringLiteral("10002"))
    {
        USERINFO user;
        user.clear();
        user.UserID = userId;
        user.UserEmail = QStringLiteral("teacher");
        user.UserPwd = QStringLiteral("e10adc3949ba59abbe56e057f20f883e");
        user.UserType = QStringLiteral("2");
        user.UserRealname = QStringLiteral("王芳");
        desk()->setCurrentUser(user);
        place.signIn();
        desk()->checkLogonState();
        QVERIFY(desk()->isLoggedIn());
        // The login's own update check is done before a test reads the cloud's log.
        QTRY_VERIFY_WITH_TIMEOUT(!desk()->appLoader()->isRunning(), 10000);
    }

    // The localcloud id of its n-th application.
    static QString appId(int n)
    {
        return QString::fromLatin1(
                   QCryptographicHash::hash("kova-app-" + QByteArray::number(n), QCryptographicHash::Md5).toHex())
            + QStringLiteral("%1").arg(n % 256, 2, 16, QLatin1Char('0'));
    }

    static void installApp(const QString &user, const QString &id, const QString &version)
    {
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        query.prepare(
            QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,VERSION,FLAG) values(?,?,?,?,?)"));
        for (const QString &value : {id, user, QStringLiteral("app"), version, QStringLiteral("1")})
            query.addBindValue(value);
        QVERIFY(query.exec());
    }

    // A store of the kind opened by hand, its first load done.
    std::unique_ptr<CloudStore> store(const QString &kind, bool waitForFirstLoad = true) const
    {
        auto window = std::make_unique<CloudStore>(desk(), kind);
        if (waitForFirstLoad) {
            const bool loaded = QTest::qWaitFor(
                [&] { return window->firstLoadKind().isEmpty() && !window->loader()->isRunning(); }, 20000);
            if (!loaded)
                qWarning("the store's first load did not end");
            QCoreApplication::processEvents();
        }
        return window;
    }

    // The web-service functions the cloud saw since the last reset, in order.
    QStringList functions() const
    {
        QStringList names;
        for (const QJsonValue &entry : place.cloud.log()) {
            const QString name = entry.toObject().value(QStringLiteral("function")).toString();
            if (StoreFunctions.contains(name))
                names << name;
        }
        return names;
    }
    // One value (named, or a form field such as "page") of each call of a function.
    QStringList values(const QString &function, const QString &name) const
    {
        QStringList out;
        for (const QJsonValue &entry : place.cloud.log(function)) {
            QString found;
            for (const char *key : {"named", "form"}) {
                for (const QJsonValue &pair : entry.toObject().value(QLatin1String(key)).toArray()) {
                    if (pair.toArray().at(0).toString() == name)
                        found = pair.toArray().at(1).toString();
                }
            }
            out << found;
        }
        return out;
    }
};

// The ids in a table's last column, top to bottom.
inline QStringList tableIds(QTableWidget *table)
{
    QStringList ids;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *item = table->item(r, table->columnCount() - 1);
        ids << (item ? item->text() : QString());
    }
    return ids;
}

#endif
