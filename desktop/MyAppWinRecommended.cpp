/*
 * Keeps the user's recommended rows in step with the cloud's reply, or removes them, leaving the
 * table work to RecommendedApps.
 */
#include "desktop/MyAppWin.h"

#include "cloud/CloudApiApps.h"
#include "cloud/dataBaseConn.h"
#include "desktop/RecommendedApps.h"

void MyAppWin::syncRecommendedApps()
{
    const QString user = userId();
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    RecommendedApps::ensureColumns(db);
    // The state returned by the numbering is handed to applyChoice below, so nothing should change
    // the user's rows in between.
    const RecommendedApps::TableState state = RecommendedApps::numberRows(db, user);
    const QList<APPLICATION> reply = CloudApi::getAppList(QString(), QString(), tr("Laboratory"), QStringLiteral("subject"),
                                                          0, RecommendedApps::MaxRecommended);
    RecommendedApps::applyChoice(db, user, state, RecommendedApps::choiceOf(reply));
}

void MyAppWin::dropRecommendedRows()
{
    const QString user = userId();
    dataBaseConn conn;
    // Passes repeat until one returns false.
    while (RecommendedApps::dropPass(conn.database(), user)) {
    }
}
