// The role desktop's tile places in MNG_DESK_LIST, one row per tile of a user's page.
#include "desktop/myDesktop.h"

#include "cloud/dataBaseConn.h"
#include "desktop/DeskGrid.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/myDeskButton.h"

#include <QDebug>
#include <QSqlQuery>
#include <QVariant>

USERINFO myDesktop::positionsUser() const
{
    return m_owner ? m_owner->currentUserInfo() : m_user;
}

// Returns true when the stored rows fit the page and readDeskPositions should fetch them. False
// means that m_positions already holds the default grid, which has also been written as the user's
// new rows.
bool myDesktop::syncDeskPositions()
{
    const QString userId = positionsUser().UserID;
    const int n = m_tiles.size();
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    QSqlQuery query(db);

    // Rows of a release that still carried UPDATE_FLAG are laid out afresh once; the
    // local database may already have dropped the column on opening.
    bool olderRows = dataBaseConn::takeDroppedColumns(QStringLiteral("MNG_DESK_LIST"))
                         .contains(QStringLiteral("UPDATE_FLAG"), Qt::CaseInsensitive);
    // The query succeeds only while the column exists, so it serves as the test for it. It is
    // finished before the table is altered, so that no open read stands in the way.
    if (query.exec(QStringLiteral("select UPDATE_FLAG from MNG_DESK_LIST"))) {
        query.finish();
        query.exec(QStringLiteral("alter table MNG_DESK_LIST drop column UPDATE_FLAG"));
        olderRows = true;
    }
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("delete from MNG_DESK_LIST where USER_NAME = ?"));
    remove.addBindValue(userId);
    if (olderRows) {
        remove.exec();
    } else {
        int count = 0;
        QSqlQuery rows(db);
        rows.prepare(QStringLiteral("select count(*) from MNG_DESK_LIST where USER_NAME = ?"));
        rows.addBindValue(userId);
        if (rows.exec() && rows.next())
            count = rows.value(0).toInt();
        // Only the number of rows is compared: 11 tiles with 11 rows keep their places, while 10
        // rows for 11 tiles are deleted and laid out afresh. An empty page never counts as stored.
        if (count == n && count != 0)
            return true;
        if (count != 0)
            remove.exec();
    }

    m_positions = deskDefaultGrid(n);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "insert into MNG_DESK_LIST (USER_NAME,DESK_NUM,DESK_NAME,POS_X,POS_Y)VALUES (?,?,?,?,?)"));
    // One transaction for the whole page spares a separate commit for each tile.
    db.transaction();
    for (int i = 0; i < n; ++i) {
        insert.addBindValue(userId);
        // The index in m_tiles is the tile's key in the table. Reading and updating use the same
        // index, so the tile order set by layOutPage has to stay stable.
        insert.addBindValue(i);
        insert.addBindValue(m_tiles.at(i)->title());
        insert.addBindValue(m_positions.at(i).x());
        insert.addBindValue(m_positions.at(i).y());
        insert.exec();
    }
    db.commit();
    return false;
}

// Fills m_positions with at least one place per tile, ordered like m_tiles. Surplus rows are kept
// in the list, but layOutPage uses only the first ones.
void myDesktop::readDeskPositions()
{
    const QString userId = positionsUser().UserID;
    const int n = m_tiles.size();
    QList<QPoint> stored;
    {
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        query.prepare(QStringLiteral(
            "select POS_X,POS_Y from MNG_DESK_LIST where USER_NAME = ? order by DESK_NUM, ID"));
        query.addBindValue(userId);
        if (query.exec()) {
            while (query.next())
                stored << QPoint(query.value(0).toInt(), query.value(1).toInt());
        }
    }
    // Fewer rows than tiles (changed since they were counted): the default grid.
    m_positions = stored.size() >= n ? stored : deskDefaultGrid(n);
}

// Runs when the main window exits and again when the application quits; the second run simply
// writes the current places once more. It only updates, so it relies on the rows that
// syncDeskPositions made.
void myDesktop::writeToDatabase()
{
    const QString userId = positionsUser().UserID;
    if (m_tiles.isEmpty())
        return;
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    QSqlQuery update(db);
    update.prepare(QStringLiteral("update MNG_DESK_LIST set POS_X = ?, POS_Y = ? where USER_NAME = ? and DESK_NUM = ?"));
    db.transaction();
    for (int i = 0; i < m_tiles.size(); ++i) {
        update.addBindValue(m_tiles.at(i)->gridX());
        update.addBindValue(m_tiles.at(i)->gridY());
        update.addBindValue(userId);
        update.addBindValue(i);
        // A failed row stops the loop, but the rows updated before it are still committed below.
        if (!update.exec()) {
            qDebug("error");
            break;
        }
    }
    db.commit();
}
