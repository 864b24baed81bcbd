#ifndef APPPAGEDESK_H
#define APPPAGEDESK_H

#include "tests/desktop/AppTileDesk.h"

#include <QPushButton>
#include <QSqlRecord>
#include <QVariantMap>

// The application page of AppTileDesk with rows seeded column by column and read back.
struct AppPageDesk : AppTileDesk
{
    using AppTileDesk::AppTileDesk;

    static QString user() { return QStringLiteral("10002"); }

    MyAppWin *page() const { return desk->appWin(); }
    MenuButton *addTile() const { return tile(MenuButton::AddTileId); }

    // A row of the teacher's: an installed application unless the values say otherwise.
    static void seed(const QString &id, QVariantMap values = QVariantMap())
    {
        const QVariantMap defaults = {{"APP_ID", id},       {"USER_NAME", user()},    {"APP_NAME", id},
                                      {"APP_DESC", id},     {"VERSION", "1.0"},       {"ICON_PATH", QString()},
                                      {"HICON_PATH", QString()}, {"CUR_PAGE", 1},     {"POS_X", 0},
                                      {"POS_Y", 0},         {"DLL_NAME", QString()},  {"DLL_FUNC", QString()},
                                      {"FLAG", "1"},        {"ISCODE", "0"},          {"APP_NUM", "1"},
                                      {"REC_FLAG", "1"}};
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
            if (!values.contains(it.key()))
                values.insert(it.key(), it.value());
        }
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        query.prepare(QStringLiteral("insert into MNG_APPS_LIST(%1) values(%2)")
                          .arg(values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (const QVariant &value : values)
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    // Installed applications "app1" … at positions from..to, pages as the grid has them.
    static void seedInstalled(int from, int to)
    {
        for (int n = from; n <= to; ++n)
            seed(QStringLiteral("app%1").arg(n), {{"APP_NUM", QString::number(n)}, {"CUR_PAGE", (n + 17) / 18}});
    }

    // The teacher's rows in table order, each as its columns by name.
    static QList<QVariantMap> rows(const QString &owner = user())
    {
        QList<QVariantMap> found;
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        query.prepare(QStringLiteral("select * from MNG_APPS_LIST where USER_NAME = ? order by ID"));
        query.addBindValue(owner);
        if (!query.exec())
            return found;
        while (query.next()) {
            QVariantMap row;
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), query.value(i));
            found << row;
        }
        return found;
    }
    static QStringList column(const QList<QVariantMap> &rows, const char *name)
    {
        QStringList values;
        for (const QVariantMap &row : rows)
            values << row.value(QLatin1String(name)).toString();
        return values;
    }

    // The ids of the tiles shown now, in the order they were made.
    QStringList shownIds() const
    {
        QStringList ids;
        for (const QString &id : page()->appIds()) {
            if (tile(id)->isVisible())
                ids << id;
        }
        return ids;
    }
};

#endif
