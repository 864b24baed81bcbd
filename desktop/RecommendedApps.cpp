/*
 * Keeps one user's rows in MNG_APPS_LIST in step with the cloud's recommendations, where a
 * REC_FLAG that reads as 0 means recommended and any other number means installed. ensureColumns
 * has to come first, because the later passes read or write APP_NUM and REC_FLAG. numberRows then
 * fills in missing numbers and returns a TableState, which applyChoice takes together with a list
 * such as choiceOf builds by filtering the reply through isSafe. dropPass needs no such state: it
 * reads the rows afresh.
 */
#include "desktop/RecommendedApps.h"

#include "desktop/AppGrid.h"
#include "download/DownloadRules.h"
#include "main/ProgramGlobals.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace {

bool recommendedAppsRun(QSqlDatabase db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(statement))
        return false;
    // Values bind to the question marks by position, so a caller's list must follow the order of
    // its statement.
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

bool recommendedAppsHasColumn(QSqlDatabase db, const QString &column)
{
    // The select fails when the column is missing, so its success alone is the answer and no row
    // is fetched.
    QSqlQuery probe(db);
    return probe.exec(QStringLiteral("select %1 from MNG_APPS_LIST").arg(column));
}

struct RecommendedAppsRow
{
    QString id;
    QString appNum;
    QString recFlag;
};

// The rows are copied out before a caller writes, so no update or delete runs under this open
// select. The order by ID decides which place an unnumbered row gets. A failed select yields an
// empty list, from which numberRows returns next = 1.
QList<RecommendedAppsRow> recommendedAppsRows(QSqlDatabase db, const QString &user)
{
    QList<RecommendedAppsRow> rows;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select APP_ID, APP_NUM, REC_FLAG from MNG_APPS_LIST where USER_NAME = ? order by ID"));
    query.addBindValue(user);
    if (!query.exec())
        return rows;
    while (query.next()) {
        if (query.value(0).toString() != ClientAppId)
            rows << RecommendedAppsRow{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
    }
    return rows;
}

}

namespace RecommendedApps {

void ensureColumns(QSqlDatabase db)
{
    // SQLite adds one column per statement.
    if (!recommendedAppsHasColumn(db, QStringLiteral("APP_NUM")))
        recommendedAppsRun(db, QStringLiteral("alter table MNG_APPS_LIST add column APP_NUM varchar(50) null"), {});
    if (!recommendedAppsHasColumn(db, QStringLiteral("REC_FLAG")))
        recommendedAppsRun(db, QStringLiteral("alter table MNG_APPS_LIST add column REC_FLAG char(1) null"), {});
}

TableState numberRows(QSqlDatabase db, const QString &user)
{
    TableState state;
    const QList<RecommendedAppsRow> rows = recommendedAppsRows(db, user);
    db.transaction();
    for (const RecommendedAppsRow &row : rows) {
        bool installed = row.recFlag.toInt() != 0;
        // A row without APP_NUM counts as installed whatever its flag says, and takes its place in
        // the list: the second of three rows gets "2". Rows that have a number keep it, but still
        // move next on by one.
        if (row.appNum.isEmpty()) {
            installed = true;
            recommendedAppsRun(db,
                               QStringLiteral("update MNG_APPS_LIST set APP_NUM = ?, REC_FLAG = ?, CUR_PAGE = ?"
                                              " where USER_NAME = ? and APP_ID = ?"),
                               {QString::number(state.next), QStringLiteral("1"), AppGrid::pageOf(state.next), user,
                                row.id});
        }
        state.present << row.id;
        if (!installed)
            state.oldRecommended << row.id;
        ++state.next;
    }
    if (!db.commit())
        db.rollback();
    return state;
}

bool isSafe(const APPLICATION &app)
{
    if (!DownloadRules::isPlainName(app.application_name))
        return false;
    const QString program = app.main_program;
    // The cloud speaks Windows paths: a drive letter makes a program absolute too.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // The drive pattern needs no slash after the colon, so "C:tool.exe" is refused like
    // "C:\tool.exe".
    if (program.startsWith(QLatin1Char('/')) || program.startsWith(QLatin1Char('\\')) || drive.match(program).hasMatch())
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Whole path parts are compared, so "a\..\b" is refused while "a..b" passes.
    return !program.split(separators).contains(QStringLiteral(".."));
}

QList<APPLICATION> choiceOf(const QList<APPLICATION> &reply)
{
    QList<APPLICATION> choice;
    // Record 0 is the head, so records 1 to 5 are looked at. An empty reply, or one with the head
    // alone, gives an empty choice.
    for (const APPLICATION &app : reply.mid(1, MaxRecommended)) {
        if (app.application_id != ClientAppId && isSafe(app))
            choice << app;
    }
    return choice;
}

void applyChoice(QSqlDatabase db, const QString &user, TableState state, const QList<APPLICATION> &choice)
{
    QList<APPLICATION> fresh;
    // What the cloud still names leaves oldRecommended, so only stale rows remain there for the
    // count and the rewriting below. The state is this method's own copy, and the caller's lists
    // stay as they were.
    for (const APPLICATION &app : choice) {
        if (state.present.contains(app.application_id))
            state.oldRecommended.removeAll(app.application_id);
        else
            fresh << app;
    }
    // The stale recommendations: rows the cloud no longer names take the new ones once
    // five would stand.
    const int free = MaxRecommended - state.oldRecommended.size();
    int rewritten = 0;
    db.transaction();
    // With A, B and C recommended and a choice of B, D, E, F and G, the stale rows are A and C and
    // free is 3: D, E and F are inserted, and G takes over A's row. C stays, as no fresh entry is
    // left for it.
    for (int j = 0; j < fresh.size(); ++j) {
        const APPLICATION &r = fresh.at(j);
        const QString icon = r.application_name + QLatin1Char('/') + r.application_pic1;
        const QString webIcon = r.application_picUrl + r.application_pic1;
        const QString program = DownloadRules::jarProgramPath(r);
        if (j < free) {
            const int i = state.next++;
            // cellAfter is given the position before the new one: for i = 1 it is asked with 0.
            const QPoint pos = AppGrid::cellAfter(i - 1).pos;
            recommendedAppsRun(db,
                               QStringLiteral("insert into MNG_APPS_LIST(APP_ID, USER_NAME, APP_NAME, APP_DESC, VERSION,"
                                              " ICON_PATH, HICON_PATH, CUR_PAGE, POS_X, POS_Y, DLL_NAME, DLL_FUNC, FLAG,"
                                              " ISCODE, APP_NUM, REC_FLAG) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                               {r.application_id, user, r.application_name, r.application_info, r.application_number,
                                icon, webIcon, AppGrid::pageOf(i), pos.x(), pos.y(), program,
                                r.application_pararneters, 1, r.application_encryption, QString::number(i),
                                QStringLiteral("0")});
        } else if (rewritten < state.oldRecommended.size()) {
            const QString stale = state.oldRecommended.at(rewritten++);
            // APP_NUM, REC_FLAG, CUR_PAGE and the POS columns are left out of the update, so the
            // new application stands where the stale one stood and still counts as recommended.
            recommendedAppsRun(db,
                               QStringLiteral("update MNG_APPS_LIST set APP_ID = ?, APP_NAME = ?, APP_DESC = ?, VERSION = ?,"
                                              " ICON_PATH = ?, HICON_PATH = ?, DLL_NAME = ?, DLL_FUNC = ?, ISCODE = ?"
                                              " where APP_ID = ? and USER_NAME = ?"),
                               {r.application_id, r.application_name, r.application_info, r.application_number, icon,
                                webIcon, program, r.application_pararneters, r.application_encryption, stale, user});
        }
    }
    if (!db.commit())
        db.rollback();
}

bool dropPass(QSqlDatabase db, const QString &user)
{
    const QList<RecommendedAppsRow> rows = recommendedAppsRows(db, user);
    QList<int> droppedNums;
    for (const RecommendedAppsRow &row : rows) {
        // An empty flag also reads as 0, so numberRows has to run before this pass; otherwise rows
        // it would mark as installed are deleted here.
        if (row.recFlag.toInt() == 0)
            droppedNums << row.appNum.toInt();
    }
    if (droppedNums.isEmpty())
        return false;
    bool deleted = false;
    db.transaction();
    for (const RecommendedAppsRow &row : rows) {
        if (row.recFlag.toInt() != 0)
            continue;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("delete from MNG_APPS_LIST where USER_NAME = ? and APP_ID = ?"));
        query.addBindValue(user);
        query.addBindValue(row.id);
        // The delete stands to the left of the ||, so it still runs once deleted is true.
        deleted = (query.exec() && query.numRowsAffected() > 0) || deleted;
    }
    for (const RecommendedAppsRow &row : rows) {
        if (row.recFlag.toInt() == 0)
            continue;
        int num = row.appNum.toInt();
        const int own = num;
        // Dropped numbers are compared with own, not with the shrinking num. With 2 and 4 dropped,
        // 5 becomes 4 and then 3; compared with num, it would stop at 4.
        for (int dropped : qAsConst(droppedNums))
            num -= dropped < own ? 1 : 0;
        // The page follows from the number, so both are written together.
        recommendedAppsRun(db, QStringLiteral("update MNG_APPS_LIST set APP_NUM = ?, CUR_PAGE = ? where USER_NAME = ? and APP_ID = ?"),
                           {QString::number(num), AppGrid::pageOf(num), user, row.id});
    }
    if (!db.commit())
        db.rollback();
    // A pass that could delete nothing would find the same rows again: stop there.
    return deleted;
}

}
