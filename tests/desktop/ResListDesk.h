#ifndef RESLISTDESK_H
#define RESLISTDESK_H

#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "desktop/DataObject.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MyResWin.h"
#include "main/ProgramGlobals.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

#include <memory>

// A desktop panel against a started localcloud whose local resource page lists
// LOCAL_RESOURCES rows seeded here, for the teacher (10002) and another user.
struct ResListDesk
{
    TestAppDir dir;
    LocalCloud cloud;
    ScriptedPrompts prompts;
    std::unique_ptr<DeskTopWidget> desk;

    static QString user() { return QStringLiteral("10002"); }

    ResListDesk()
    {
        CloudApi::setDomainName(cloud.url());
        dir.write(QStringLiteral("DOMAINNAME.ini"), cloud.host().toUtf8());
        ScreenWidth = 1280;
        ScreenHeight = 1024;
        desk = std::make_unique<DeskTopWidget>();
        USERINFO teacher;
        teacher.UserID = user();
        teacher.UserName = QStringLiteral("teacher");
        teacher.UserType = QStringLiteral("2");
        desk->setCurrentUser(teacher);
        desk->setNetworkOnline(true);
        QDir().mkpath(dir.file(QStringLiteral("kovaResource")));
    }
    ~ResListDesk() { desk.reset(); }

    MyResWin *page() const { return desk->resWin(); }

    // A row; a resource file name puts its file under kovaResource/ as well.
    static void seed(const QString &id, const QString &title, const QString &keyword, const QString &kind,
                     const QString &owner = user(), const QString &path = QString(),
                     const QString &picture = QString())
    {
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        query.prepare(QStringLiteral("insert into LOCAL_RESOURCES(resource_id, resource_title, image_path, "
                                     "resource_path, introduction, user_name, keyword, resource_size, "
                                     "resource_type) values(?,?,?,?,?,?,?,?,?)"));
        for (const QVariant &value : QVariantList{id, title, picture, path, title + QStringLiteral(" intro"), owner,
                                                  keyword, QStringLiteral("1.2M"), kind})
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    // A file below the application folder with some bytes; its full path.
    QString placeFile(const QString &name) const
    {
        QDir().mkpath(QFileInfo(dir.file(name)).absolutePath());
        dir.write(name, QByteArray("bytes of ") + name.toUtf8());
        return dir.file(name);
    }
    static int rowCount(const QString &id)
    {
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        query.prepare(QStringLiteral("select count(*) from LOCAL_RESOURCES where resource_id=?"));
        query.addBindValue(id);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (QObject *entry : page()->entries())
            ids << qobject_cast<DataObject *>(entry)->resourceId();
        return ids;
    }
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const PromptRequest &r : prompts.asked())
            texts << r.text;
        return texts;
    }
    // Each updateSyncRes call the cloud saw, as "name=value" texts.
    QList<QStringList> syncReports() const
    {
        QList<QStringList> reports;
        for (const QJsonValue &entry : cloud.log(QStringLiteral("updateSyncRes"))) {
            QStringList values;
            for (const QJsonValue &pair : entry.toObject().value(QStringLiteral("named")).toArray())
                values << pair.toArray().at(0).toString() + QLatin1Char('=') + pair.toArray().at(1).toString();
            reports << values;
        }
        return reports;
    }
};

// The page's QML list, made here if it was not yet.
inline QQuickWidget *quickList(MyResWin *page)
{
    return qobject_cast<QQuickWidget *>(page->listView());
}

// An item of the QML list by object name, searched through the visual tree.
inline QQuickItem *findListItem(QQuickItem *from, const QString &name)
{
    if (!from)
        return nullptr;
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = findListItem(child, name))
            return found;
    }
    return nullptr;
}

// Where an item's centre lies in the view's widget.
inline QPoint listItemCentre(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

#endif
