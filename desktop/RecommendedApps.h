#ifndef RECOMMENDEDAPPS_H
#define RECOMMENDEDAPPS_H

#include "cloud/APPLICATION.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The upkeep of the application desktop's rows in MNG_APPS_LIST: numbering rows that
// have no position yet, keeping the cloud's recommended applications as rows with
// REC_FLAG "0", and removing those rows when the cloud cannot be reached. The client's
// own row is never touched.
namespace RecommendedApps {

const int MaxRecommended = 5;

// What the numbering pass found of a user's rows.
struct TableState
{
    QStringList present;          // every APP_ID, installed or recommended
    QStringList oldRecommended;   // the recommended ones, in table order
    int next = 1;                 // the position after the last row
};

// Adds APP_NUM and REC_FLAG to a table from before them, one statement each; a failed
// statement leaves the table as it is.
void ensureColumns(QSqlDatabase db);
// Numbers the user's rows without APP_NUM by their place in the table, as installed.
TableState numberRows(QSqlDatabase db, const QString &user);
// Whether a recommendation can stand on the desktop: its name is a plain folder name and
// its program stays inside that folder, so the tile never starts anything outside it.
bool isSafe(const APPLICATION &app);
// The cloud's reply without its head record: the first five usable recommendations.
QList<APPLICATION> choiceOf(const QList<APPLICATION> &reply);
// Inserts the new recommendations at the next positions while fewer than five stale
// ones stand, and rewrites stale rows in place beyond that.
void applyChoice(QSqlDatabase db, const QString &user, TableState state, const QList<APPLICATION> &choice);
// One offline pass: deletes the recommended rows and closes up the numbering of the
// others. False when it deleted nothing.
bool dropPass(QSqlDatabase db, const QString &user);

}

#endif
