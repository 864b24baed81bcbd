/*
 * Checks what happens to the rows of MNG_APPS_LIST, and to the tiles made from them, when the
 * application page reloads. Rows are put in, a test may set the cloud's reply, reload runs, and
 * the rows are read back as id=number pairs. Numbers are expected to run from 1 without a gap in
 * row order, while the client's own row keeps its values and takes no number. The order of seeding
 * matters, because it decides the order of the rows.
 */
#include "desktop/RecommendedApps.h"
#include "tests/desktop/AppPageDesk.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/KovaTest.h"

#include <QJsonObject>
#include <QPushButton>

// The upkeep of MNG_APPS_LIST before the application page loads: numbering, the
// cloud's recommendations (localcloud answers the list) and the offline clean-up.
class tst_recommendedapps : public QObject
{
    Q_OBJECT
private slots:
    void missingColumnsAdded();
    void oldTableIsNumbered();
    void fiveNamedTwoPresent();
    void staleRecommendations_data();
    void staleRecommendations();
    void unsafeRecommendations_data();
    void unsafeRecommendations();
    void offlineDropsRecommendedRows();
};

using CloudCalls::named;
using CloudCalls::okReply;

namespace {

// The table without APP_NUM and REC_FLAG. It has sixteen columns, so the two added ones make the
// 18 that missingColumnsAdded counts.
const char *OldAppsTable =
    "create table MNG_APPS_LIST(ID integer not null primary key autoincrement,"
    "APP_ID varchar(255) collate nocase not null,USER_NAME varchar(255) collate nocase,"
    "APP_NAME varchar(255) collate nocase,APP_DESC text collate nocase,"
    "VERSION varchar(255) collate nocase,ICON_PATH varchar(255) collate nocase,"
    "HICON_PATH varchar(255) collate nocase,CUR_PAGE integer,POS_X integer,POS_Y integer,"
    "DLL_NAME varchar(255) collate nocase,DLL_FUNC varchar(255) collate nocase,"
    "FLAG char(1) collate nocase,ISCODE char(1) collate nocase,UPDATE_FLAG char(1) collate nocase)";

// One application of the cloud's list: program "<id>.exe" unless given.
QByteArray cloudApp(const QString &id, const QString &name = QString(), const QString &program = QString())
{
    const QString n = name.isEmpty() ? id : name;
    // A null string asks for the default, while an empty one is passed on as it is. The name above
    // is treated differently: empty also falls back to the id.
    const QString p = program.isNull() ? id + QStringLiteral(".exe") : program;
    // Name and program are percent-encoded, so slashes and backslashes travel in the reply as
    // plain text. The three values go into one arg call, which fills the places in a single pass;
    // in a chain of calls the "%2" of an encoded slash, "%2F", would be taken for a place.
    return QStringLiteral("<dataItem><application_id>%1</application_id><application_name>%2</application_name>"
                          "<application_info>%2 info</application_info><application_number>2.%1</application_number>"
                          "<application_pic1>%1.png</application_pic1><application_picUrl>http://pics.test/</application_picUrl>"
                          "<main_program>%3</main_program><application_pararneters>-a,-b</application_pararneters>"
                          "<application_encryption>1</application_encryption></dataItem>")
        .arg(id, QString::fromLatin1(QUrl::toPercentEncoding(n)), QString::fromLatin1(QUrl::toPercentEncoding(p)))
        .toUtf8();
}

QByteArray cloudList(const QStringList &ids)
{
    QByteArray items;
    for (const QString &id : ids)
        items += cloudApp(id);
    return okReply("<pagecount>1</pagecount>" + items);
}

// The client's own row, with values the upkeep must never change.
void seedClientRow()
{
    // Flag 0 is that of a recommended row and the number is missing, so it is the id alone that
    // must keep this row from being numbered, rewritten or dropped.
    AppPageDesk::seed(ClientAppId, {{"APP_NUM", QString()}, {"REC_FLAG", "0"}, {"CUR_PAGE", 0}, {"POS_X", 9}});
}

QVariantMap clientRow()
{
    for (const QVariantMap &row : AppPageDesk::rows()) {
        if (row.value("APP_ID").toString() == ClientAppId)
            return row;
    }
    return QVariantMap();
}

// rows() without a name gives the rows of the test's user, so a row stored for somebody else is
// not found here. A missing row comes back as an empty map, which the tests use to prove absence.
QVariantMap rowOf(const QString &id)
{
    for (const QVariantMap &row : AppPageDesk::rows()) {
        if (row.value("APP_ID").toString() == id)
            return row;
    }
    return QVariantMap();
}

// The pairs keep the order in which rows() gives the rows, so one comparison covers order, numbers
// and missing or surplus rows. The client's row is left out.
QStringList idsAndNumbers()
{
    QStringList pairs;
    for (const QVariantMap &row : AppPageDesk::rows()) {
        if (row.value("APP_ID").toString() != ClientAppId)
            pairs << row.value("APP_ID").toString() + QLatin1Char('=') + row.value("APP_NUM").toString();
    }
    return pairs;
}

}

void tst_recommendedapps::missingColumnsAdded()
{
    TestAppDir dir;
    const QString name = QStringLiteral("old-table");
    {
        // The block ends the life of db and query before removeDatabase below; Qt warns when a
        // connection is removed while it is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir.file(QStringLiteral("old.db")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QLatin1String(OldAppsTable)));
        QVERIFY(query.exec(QStringLiteral("insert into MNG_APPS_LIST(APP_ID, USER_NAME) values('a', 'u')")));
        QVERIFY(query.exec(QStringLiteral("insert into MNG_APPS_LIST(APP_ID, USER_NAME) values('b', 'u')")));
        RecommendedApps::ensureColumns(db);
        QVERIFY(db.record(QStringLiteral("MNG_APPS_LIST")).contains(QStringLiteral("APP_NUM")));
        QVERIFY(db.record(QStringLiteral("MNG_APPS_LIST")).contains(QStringLiteral("REC_FLAG")));
        // Run again on the current form: nothing fails, nothing is rebuilt.
        RecommendedApps::ensureColumns(db);
        QVERIFY(query.exec(QStringLiteral("select ID, APP_ID, APP_NUM, REC_FLAG from MNG_APPS_LIST order by ID")));
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString() + query.value(1).toString() + query.value(2).toString() + query.value(3).toString();
        // ID and APP_ID are followed by two empty texts: the added columns hold no value in old
        // rows, and the rows have kept their IDs.
        QCOMPARE(rows, (QStringList{"1a", "2b"}));
        QCOMPARE(db.record(QStringLiteral("MNG_APPS_LIST")).count(), 18);
    }
    QSqlDatabase::removeDatabase(name);
}

void tst_recommendedapps::oldTableIsNumbered()
{
    AppPageDesk place;
    {
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        QVERIFY(query.exec(QStringLiteral("drop table MNG_APPS_LIST")));
        QVERIFY(query.exec(QLatin1String(OldAppsTable)));
        query.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID, USER_NAME, APP_NAME, CUR_PAGE, FLAG) values(?, ?, ?, 1, '1')"));
        for (int n = 1; n <= 22; ++n) {
            // Row 4 is the client's and row 7 belongs to another user. Neither takes a number, so
            // 20 of the 22 are numbered and the later ones move up: old5=4, old6=5, old8=6.
            const QString id = n == 4 ? ClientAppId : QStringLiteral("old%1").arg(n);
            query.addBindValue(id);
            query.addBindValue(n == 7 ? QStringLiteral("someone") : AppPageDesk::user());
            query.addBindValue(id);
            QVERIFY(query.exec());
        }
    }
    place.reload();
    QStringList expected;
    QStringList pages;
    int i = 1;
    for (int n = 1; n <= 22; ++n) {
        if (n == 4 || n == 7)
            continue;
        expected << QStringLiteral("old%1=%2").arg(n).arg(i);
        // A page holds 18 tiles. Numbers 19 and 20, which are old21 and old22, therefore go to
        // page 2, although the rows were stored with page 1.
        pages << (i <= 18 ? QStringLiteral("1") : QStringLiteral("2"));
        ++i;
    }
    QCOMPARE(idsAndNumbers(), expected);
    QList<QVariantMap> rows = AppPageDesk::rows();
    rows.removeAt(3);   // the client's
    QCOMPARE(AppPageDesk::column(rows, "CUR_PAGE"), pages);
    // Rows from before the flag existed are expected to count as installed, which is what keeps a
    // row in the table when the page loads offline.
    QStringList installed;
    for (int n = 0; n < 20; ++n)
        installed << QStringLiteral("1");
    QCOMPARE(AppPageDesk::column(rows, "REC_FLAG"), installed);
    QVERIFY(clientRow().value("APP_NUM").isNull());
    QVERIFY(rowOf(QStringLiteral("old7")).isEmpty());
    QVERIFY(AppPageDesk::rows(QStringLiteral("someone")).first().value("APP_NUM").isNull());
    // The numbered rows are tiles: page 1 full, the last two on page 2.
    QCOMPARE(place.tile(QStringLiteral("old22"))->page(), 2);
    // The second cell of a page: columns start at 25 and are 58 apart, rows start at 6 and are 80
    // apart.
    QCOMPARE(place.tile(QStringLiteral("old22"))->pos(), QPoint(83, 6));
    QVERIFY(place.tile(QStringLiteral("old1"))->isInstalled());
    QCOMPARE(place.page()->pageButton()->text(), QStringLiteral("1/2"));
}

void tst_recommendedapps::fiveNamedTwoPresent()
{
    AppPageDesk place;
    AppPageDesk::seed(QStringLiteral("A1"), {{"APP_NUM", "1"}});
    // Stored between A1 and A2, so a numbering that counted this row would give A2 the number 3.
    seedClientRow();
    AppPageDesk::seed(QStringLiteral("A2"), {{"APP_NUM", "2"}});
    AppPageDesk::seed(QStringLiteral("B"), {{"APP_NUM", "3"}});
    const QVariantMap client = clientRow();
    // Six named: only the first five count.
    QVERIFY(place.cloud.setFault(QStringLiteral("getAppList"), QStringLiteral("reply"), QUrlQuery(),
                                 cloudList({"A1", "N1", "A2", "N2", "N3", "N4"})));
    place.reload();

    // A1, A2 and B keep their numbers, and N1 to N3 follow behind the last. N4 is sixth in the
    // reply and gets no row.
    QCOMPARE(idsAndNumbers(), (QStringList{"A1=1", "A2=2", "B=3", "N1=4", "N2=5", "N3=6"}));
    const QVariantMap n1 = rowOf(QStringLiteral("N1"));
    // N1 is number 4. With three tiles to a row it opens the second one, at 25 and 6 + 80 = 86.
    // HICON_PATH is the picture's address with its file name added, while ICON_PATH is a relative
    // path below the id.
    const QVariantMap expected = {{"APP_NAME", "N1"},
                                  {"APP_DESC", "N1 info"},
                                  {"VERSION", "2.N1"},
                                  {"ICON_PATH", "N1/N1.png"},
                                  {"HICON_PATH", "http://pics.test/N1.png"},
                                  {"CUR_PAGE", "1"},
                                  {"POS_X", "25"},
                                  {"POS_Y", "86"},
                                  {"DLL_NAME", "N1/N1/N1.exe"},
                                  {"DLL_FUNC", "-a,-b"},
                                  {"FLAG", "1"},
                                  {"ISCODE", "1"},
                                  {"REC_FLAG", "0"}};
    // Compared as text, so numbers match whichever type the database gives them back in.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(n1.value(it.key()).toString(), it.value().toString());
    QCOMPARE(rowOf(QStringLiteral("N3")).value("POS_X").toInt(), 141);
    QCOMPARE(clientRow(), client);

    // What was asked: the laboratory subject list, five from the start.
    const QStringList asked = named(place.cloud.log(QStringLiteral("getAppList")).first().toObject());
    // Each pair is looked for on its own, so the order of the parameters does not matter. The
    // first two must be sent even though they are empty.
    for (const char *pair : {"stage=", "subject=", "keyword=Laboratory", "type=subject", "start=0", "size=5"})
        QVERIFY2(asked.contains(QLatin1String(pair)), pair);
    // The new rows are recommended tiles in their cells, with their cloud records.
    MenuButton *tile = place.tile(QStringLiteral("N2"));
    QVERIFY(tile && !tile->isInstalled());
    QCOMPARE(tile->pos(), QPoint(83, 86));
    // The cloud named A1 and A2 as well, but they were here before and do not appear among the
    // recommendations.
    QCOMPARE(QStringList(place.page()->recommendedApps().keys()), (QStringList{"N1", "N2", "N3"}));
    // Six tiles fill two rows, so the add tile opens the third, at 6 + 2 * 80 = 166.
    QCOMPARE(place.addTile()->pos(), QPoint(25, 166));
}

void tst_recommendedapps::staleRecommendations_data()
{
    QTest::addColumn<int>("stale");
    QTest::addColumn<QStringList>("after");
    // One stale row: four free places, the new one goes after the last row.
    QTest::newRow("one stale, one new") << 1 << QStringList{"I1=1", "S1=2", "N1=3"};
    // Five stale rows: no free place, the first stale row takes the new one.
    QTest::newRow("five stale, one new") << 5 << QStringList{"I1=1", "N1=2", "S2=3", "S3=4", "S4=5", "S5=6"};
}

void tst_recommendedapps::staleRecommendations()
{
    QFETCH(int, stale);
    QFETCH(QStringList, after);
    AppPageDesk place;
    AppPageDesk::seed(QStringLiteral("I1"), {{"APP_NUM", "1"}});
    for (int s = 1; s <= stale; ++s) {
        // 77 and 88 fit no cell of the tile grid. Finding 77 again later proves that the old row
        // was rewritten and not laid out anew.
        AppPageDesk::seed(QStringLiteral("S%1").arg(s), {{"APP_NUM", QString::number(s + 1)}, {"REC_FLAG", "0"},
                                                          {"POS_X", 77}, {"POS_Y", 88}});
    }
    seedClientRow();
    const QVariantMap client = clientRow();
    QVERIFY(place.cloud.setFault(QStringLiteral("getAppList"), QStringLiteral("reply"), QUrlQuery(), cloudList({"N1"})));
    place.reload();
    QCOMPARE(idsAndNumbers(), after);
    QCOMPARE(clientRow(), client);
    if (stale == 5) {
        // Rewritten in place: the new application's texts, the old row's cell and flags.
        const QVariantMap n1 = rowOf(QStringLiteral("N1"));
        // I1 was stored first and S1 second, so ID 2 is the row of S1. An insert would have taken
        // a new ID.
        QCOMPARE(n1.value("ID").toInt(), 2);
        QCOMPARE(n1.value("APP_NAME").toString(), QStringLiteral("N1"));
        QCOMPARE(n1.value("DLL_NAME").toString(), QStringLiteral("N1/N1/N1.exe"));
        QCOMPARE(n1.value("ICON_PATH").toString(), QStringLiteral("N1/N1.png"));
        QCOMPARE(n1.value("POS_X").toInt(), 77);
        QCOMPARE(n1.value("REC_FLAG").toString(), QStringLiteral("0"));
        QVERIFY(place.tile(QStringLiteral("N1")));
        QVERIFY(!place.tile(QStringLiteral("S1")));
    }
}

void tst_recommendedapps::unsafeRecommendations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("kept");
    QTest::newRow("plain") << QStringLiteral("Geo") << QStringLiteral("geo.exe") << true;
    // Going down into a sub-folder is allowed. The refused rows have a separator or two dots in
    // the name, or a program path that is absolute, begins with a drive or climbs upwards.
    QTest::newRow("program in a sub-folder") << QStringLiteral("Geo") << QStringLiteral("bin\\geo.exe") << true;
    QTest::newRow("name with a separator") << QStringLiteral("a/b") << QStringLiteral("geo.exe") << false;
    QTest::newRow("name going up") << QStringLiteral("..") << QStringLiteral("geo.exe") << false;
    QTest::newRow("absolute program") << QStringLiteral("Geo") << QStringLiteral("/bin/sh") << false;
    QTest::newRow("drive program") << QStringLiteral("Geo") << QStringLiteral("C:\\evil.exe") << false;
    QTest::newRow("program going up") << QStringLiteral("Geo") << QStringLiteral("..\\..\\evil.exe") << false;
}

void tst_recommendedapps::unsafeRecommendations()
{
    QFETCH(QString, name);
    QFETCH(QString, program);
    QFETCH(bool, kept);
    APPLICATION app;
    app.clear();
    app.application_id = QStringLiteral("X1");
    app.application_name = name;
    app.main_program = program;
    // The rule is asked directly first; the page below then has to come to the same decision from
    // the cloud's reply.
    QCOMPARE(RecommendedApps::isSafe(app), kept);

    AppPageDesk place;
    // X2 follows X1 in the same reply. A refused X1 must not end the reading of the list and must
    // use up no number, so X2 becomes 1 and not 2.
    QVERIFY(place.cloud.setFault(QStringLiteral("getAppList"), QStringLiteral("reply"), QUrlQuery(),
                                 okReply("<pagecount>1</pagecount>" + cloudApp(QStringLiteral("X1"), name, program)
                                         + cloudApp(QStringLiteral("X2")))));
    place.reload();
    QCOMPARE(idsAndNumbers(), kept ? (QStringList{"X1=1", "X2=2"}) : (QStringList{"X2=1"}));
}

void tst_recommendedapps::offlineDropsRecommendedRows()
{
    AppPageDesk place(false);
    for (int n = 1; n <= 7; ++n) {
        // Position 5's flag is empty, which counts as recommended too.
        const QString flag = n == 3 ? QStringLiteral("0") : n == 5 ? QString() : QStringLiteral("1");
        AppPageDesk::seed(QStringLiteral("r%1").arg(n), {{"APP_NUM", QString::number(n)}, {"REC_FLAG", flag},
                                                          {"CUR_PAGE", n == 7 ? 2 : 1}});
        // Puts the client's row among the others, between r4 and r5, so both the dropping and the
        // renumbering have to pass over it.
        if (n == 4)
            seedClientRow();
    }
    const QVariantMap client = clientRow();
    place.reload();
    // r3 and r5 are gone and the rest close up: r4 goes from 4 to 3, r6 from 6 to 4 and r7 from 7
    // to 5.
    QCOMPARE(idsAndNumbers(), (QStringList{"r1=1", "r2=2", "r4=3", "r6=4", "r7=5"}));
    QList<QVariantMap> rows = AppPageDesk::rows();
    // The 0 is the client's row, fourth in order and unchanged. r7 was stored on page 2 and comes
    // to page 1, because its page follows from its new number, 5.
    QCOMPARE(AppPageDesk::column(rows, "CUR_PAGE"), (QStringList{"1", "1", "1", "0", "1", "1"}));
    QCOMPARE(clientRow(), client);
    // Number 5 is the second cell of the second row, 25 + 58 and 6 + 80. The add tile takes the
    // cell after it, at 141.
    QCOMPARE(place.tile(QStringLiteral("r7"))->pos(), QPoint(83, 86));
    QCOMPARE(place.addTile()->pos(), QPoint(141, 86));
}

KOVA_TEST_MAIN(tst_recommendedapps)
#include "tst_recommendedapps.moc"
