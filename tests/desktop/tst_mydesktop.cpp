/*
 * Tests the role desktop against the local cloud: which tiles a user type gets, where they stand,
 * what they open and how a drag moves them. Most slots skip the login: load() sets a user, asks
 * for the page and waits for the answer, and the slot then compares titles, addresses and
 * positions. The database helpers look at MNG_DESK_LIST from the side, so the stored places are
 * checked apart from the shown ones. Places come in rows of three, 58 by 80 pixels each, starting
 * at 25, 0.
 */
#include "cloud/dataBaseConn.h"
#include "desktop/DeskGrid.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/myDeskButton.h"
#include "desktop/myDesktop.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/UrlCatcher.h"

#include <QDrag>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

// The role desktop against localcloud: the page of each user type, the loader's
// requests, the stored tile places, the tiles' badge, caption and opening, and the
// rearrangement by drag and drop.
class tst_mydesktop : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pagesByUserType_data();
    void pagesByUserType();
    void schoolManagerPage();
    void typeWithoutAPageKeepsWaiting();
    void requestDuringALoadRunsAfterIt();

    void firstLayoutStoresTheDefaults();
    void storedPlacesAreUsedAndRewrittenWhenTheCountChanges();
    void olderRowsAreRewrittenOnce();
    void fewerRowsThanTilesFallBackToTheDefaults();

    void badge_data();
    void badge();
    void captionShowsFourCharacters();
    void openingATile_data();
    void openingATile();

    void dropMovesTilesAndTheyAreSavedAtTheEnd();
    void originSurvivesLeavingAndEndsWithTheDrag();

private:
    // Valid only between init() and cleanup(), while m_place exists.
    DeskTopWidget *desk() const { return m_place->desk(); }
    myDesktop *page() const { return desk()->myDesktopPage(); }
    // Loads the page of a user and waits for the loader's answer.
    void load(const QString &type, const QString &id);
    QStringList titles() const;
    QStringList addresses() const;

    // Made anew for each test and each data row, so that rows, replies and prompts of one do not
    // reach the next.
    std::unique_ptr<LoginPlace> m_place;
};

namespace {

// Goes into the user record as it stands, and the portal addresses are expected to carry it
// unchanged after "password=".
const QString Md5Password = QStringLiteral("e14fcd72fc01736928c70c08a0328de5");

// clear() comes first so that the fields not set here have a defined value.
USERINFO someone(const QString &type, const QString &id)
{
    USERINFO user;
    user.clear();
    user.UserID = id;
    user.UserPwd = Md5Password;
    user.UserType = type;
    return user;
}

// Sorted by DESK_NUM, so index i of the list is the place of tile i. A user without rows gives an
// empty list.
QList<QPoint> rowsOf(const QString &user)
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    query.prepare(QStringLiteral("select POS_X,POS_Y from MNG_DESK_LIST where USER_NAME = ? order by DESK_NUM"));
    query.addBindValue(user);
    query.exec();
    QList<QPoint> rows;
    while (query.next())
        rows << QPoint(query.value(0).toInt(), query.value(1).toInt());
    return rows;
}

// Writes rows as if an earlier run had stored them, numbered from 0 in list order. They must be in
// place before load() for the layout to find them.
void insertRows(const QString &user, const QList<QPoint> &places)
{
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    for (int i = 0; i < places.size(); ++i) {
        query.prepare(QStringLiteral("insert into MNG_DESK_LIST(USER_NAME,DESK_NUM,DESK_NAME,POS_X,POS_Y) values(?,?,?,?,?)"));
        for (const QVariant &v : QVariantList{user, i, QStringLiteral("t"), places.at(i).x(), places.at(i).y()})
            query.addBindValue(v);
        QVERIFY(query.exec());
    }
}

QList<QPoint> shown(const QList<myDeskButton *> &tiles)
{
    QList<QPoint> places;
    for (const myDeskButton *tile : tiles) {
        places << tile->pos();
        // An extra point for a tile that is hidden or off its grid place makes the list longer
        // than expected. One comparison thus checks position, grid place and visibility together.
        if (tile->pos() != tile->gridPos() || !tile->isVisible())
            places << QPoint(-1, -1);
    }
    return places;
}

// Cut to n, so that cells of the grid beyond the last tile do not disturb the comparison. For 11
// tiles the last place is index 10: column 1, row 3, so 83, 240.
QList<QPoint> defaults(int n)
{
    return deskDefaultGrid(n).mid(0, n);
}

// Delivers one drag event at once, without a system drag. A leave event has neither position nor
// data, so both are ignored for it; any type not named in the branches is sent as a move.
void sendDrag(QWidget *target, QEvent::Type type, const QPoint &at, const QString &format = QStringLiteral("image/app-pic"))
{
    QMimeData data;
    data.setData(format, QByteArray("x"));
    if (type == QEvent::DragLeave) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
    } else if (type == QEvent::Drop) {
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    } else if (type == QEvent::DragEnter) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
    } else {
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
}

}

void tst_mydesktop::init()
{
    m_place = std::make_unique<LoginPlace>();
    QVERIFY2(m_place->cloud.isRunning(), qPrintable(m_place->cloud.errorText()));
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    m_place->openDesk();
    QTRY_VERIFY(desk()->isVisible());
    // Offline is the starting state, in which the message tile has no badge. badge() switches the
    // state for each of its rows.
    desk()->setNetworkOnline(false);
}

// Also runs after a failed test, which may have left a drag runner behind with references to
// locals that are gone. The runner is therefore removed before the desk goes.
void tst_mydesktop::cleanup()
{
    myDeskButton::setDragRunner(nullptr);
    m_place.reset();
}

// Does what a login would lead to, without the login. The user is set and the old page cleared
// before the request. It suits only types that have a page: for others the wait label stays and
// the last wait fails.
void tst_mydesktop::load(const QString &type, const QString &id)
{
    const USERINFO user = someone(type, id);
    desk()->setCurrentUser(user);
    page()->resetDesk();
    page()->loadDesk(type, user);
    // The end of loading and the hidden label are awaited one after the other, since tiles may be
    // compared only when both have come.
    QTRY_VERIFY(!page()->isLoading());
    QTRY_VERIFY(page()->waitLabel()->isHidden());
}

QStringList tst_mydesktop::titles() const
{
    QStringList list;
    for (const myDeskButton *tile : page()->tiles())
        list << tile->title();
    return list;
}

QStringList tst_mydesktop::addresses() const
{
    QStringList list;
    for (const myDeskButton *tile : page()->tiles())
        list << tile->address();
    return list;
}

// Each row gives the tiles in page order. The addresses are short codes, which pagesByUserType()
// expands. The page is 224 wide, that is 3 * 58 with 25 on either side.
void tst_mydesktop::pagesByUserType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("addresses");   // "<page>" stands for a portal page of that type
    QTest::addColumn<QSize>("size");

    const QString s = QStringLiteral("S");   // placeholders filled in the test
    QTest::newRow("teacher")
        << "2" << "10002"
        << QStringList{"my space", "The message center", "my good friend", "my class", "The curriculum ",
                       "My lessons", "Preview before class", "My classroom", "Homework after class", "my school",
                       "J class"}
        << QStringList{"soft", "user_notice", "mypals", "class", "syllabus", "t_lesson", "before", "t_classroom",
                       "t_job", "/school/S01/", "t_attention_video"}
        << QSize(224, 347);
    QTest::newRow("student")
        << "1" << "10001"
        << QStringList{"my space", "The message center", "My teacher", "my good friend", "The curriculum ",
                       "Preview before class", "The sky class", "Homework after class", "J class", "my class",
                       "my school"}
        << QStringList{"soft", "user_notice", "s_teacher", "mypals", "syllabus", "s_before", "s_classroom",
                       "s_homework", "s_fameteacher", "class", "/school/S01/"}
        << QSize(224, 347);
    // Differs from the first teacher in one address: without a school the tile keeps its place and
    // carries the word noschool.
    QTest::newRow("teacher without a school")
        << "2" << "10040"
        << QStringList{"my space", "The message center", "my good friend", "my class", "The curriculum ",
                       "My lessons", "Preview before class", "My classroom", "Homework after class", "my school",
                       "J class"}
        << QStringList{"soft", "user_notice", "mypals", "class", "syllabus", "t_lesson", "before", "t_classroom",
                       "t_job", "noschool", "t_attention_video"}
        << QSize(224, 347);
    // Four common tiles, then three for each child, then one for each school. Two children in the
    // same school share its tile: 4 + 2 * 3 + 1 = 11. The child without a class keeps all three
    // tiles, two of them with a word in place of an address.
    QTest::newRow("parent of two in one school, one in no class")
        << "3" << "10020"
        << QStringList{"my space", "The message center", "my good friend", "J class", "周明", "四年级一班",
                       "周明teacher", "周亮", "Not to join the class", "周亮teacher", "城南小学"}
        << QStringList{"soft", "user_notice", "mypals", "p_video", "home=10021", "c_class=C0501",
                       "c_class_teacher=C0501", "home=10022", "noclass", "noteacher", "/school/S05/"}
        << QSize(224, 347);
    QStringList fiveTitles{"my space", "The message center", "my good friend", "J class"};
    QStringList fiveAddresses{"soft", "user_notice", "mypals", "p_video"};
    const QStringList names{"吴一", "吴二", "吴三", "吴四", "吴五"};
    // Child i has the id 10031 + i and the class C06 followed by i + 1, so the last one is 10035
    // in C065.
    for (int i = 0; i < 5; ++i) {
        fiveTitles << names.at(i) << QStringLiteral("%1年级一班").arg(i + 1) << names.at(i) + "teacher";
        fiveAddresses << QStringLiteral("home=%1").arg(10031 + i) << QStringLiteral("c_class=C06%1").arg(i + 1)
                      << QStringLiteral("c_class_teacher=C06%1").arg(i + 1);
    }
    fiveTitles << "实验小学" << "第二实验小学" << "阳光幼儿园" << "城南小学" << "城北小学";
    fiveAddresses << "/school/S01/" << "/school/S02/" << "/school/S04/" << "/school/S05/" << "/school/S06/";
    // 4 + 5 * 3 + 5 = 24 tiles in 8 rows: 8 * 80 = 640, and the page grows to 667, the same 27
    // more than the rows as with 11 tiles.
    QTest::newRow("parent of five in five schools") << "3" << "10030" << fiveTitles << fiveAddresses
                                                    << QSize(224, 667);
    Q_UNUSED(s);
}

void tst_mydesktop::pagesByUserType()
{
    QFETCH(QString, type);
    QFETCH(QString, id);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, addresses);
    QFETCH(QSize, size);

    load(type, id);
    // The locals hide the methods of the same name, hence this->.
    QCOMPARE(this->titles(), titles);
    QCOMPARE(page()->size(), size);
    // No places are stored for this user yet, so the default grid must appear.
    QCOMPARE(shown(page()->tiles()), defaults(titles.size()));

    const QString base = PortalBaseUrl;
    const QString login = base + QStringLiteral("/user/login/cloud_login.php?");
    const QString who = QStringLiteral("user_id=%1&password=%2").arg(id, Md5Password);
    const QStringList got = this->addresses();
    // Turns each code into the full address. The whole string is compared, so the order of the
    // parameters counts, and it differs between pages. "home=" must be tested before the general
    // "=" branch: home=10021 ends in home_id=10021, while c_class=C0501 becomes type=c_class with
    // class_info_id=C0501. School paths are joined to the cloud's own address.
    for (int i = 0; i < addresses.size(); ++i) {
        const QString kind = addresses.at(i);
        QString expected;
        if (kind == QLatin1String("soft"))
            expected = login + QStringLiteral("action=soft_login&") + who;
        else if (kind == QLatin1String("user_notice"))
            expected = login + QStringLiteral("action=soft_login&type=user_notice&") + who;
        else if (kind == QLatin1String("syllabus"))
            expected = login + QStringLiteral("type=syllabus&") + who;
        else if (kind == QLatin1String("t_lesson"))
            expected = login + who + QStringLiteral("&version=2&type=t_lesson");
        else if (kind == QLatin1String("mypals"))
            expected = login + QStringLiteral("action=soft_login&") + who + QStringLiteral("&type=mypals");
        else if (kind.startsWith(QLatin1String("home=")))
            expected = login + QStringLiteral("action=soft_login&") + who + QStringLiteral("&type=home&version=2&home_id=")
                       + kind.mid(5);
        else if (kind.contains(QLatin1Char('=')))
            expected = login + QStringLiteral("action=soft_login&") + who + QStringLiteral("&type=")
                       + kind.section(QLatin1Char('='), 0, 0) + QStringLiteral("&version=2&class_info_id=")
                       + kind.section(QLatin1Char('='), 1);
        else if (kind.startsWith(QLatin1Char('/')))
            expected = m_place->cloud.url() + kind;
        else if (kind == QLatin1String("noschool") || kind == QLatin1String("noclass") || kind == QLatin1String("noteacher"))
            expected = kind;
        else
            expected = login + QStringLiteral("action=soft_login&") + who + QStringLiteral("&type=") + kind
                       + QStringLiteral("&version=2");
        QCOMPARE(got.at(i), expected);
    }
}

void tst_mydesktop::schoolManagerPage()
{
    // The cloud's links without the "info" page.
    const LocalCloud::Reply links = m_place->cloud.request("POST", QStringLiteral("/wsapi/getWebLinks"));
    QByteArray body = links.body;
    body.replace(QRegularExpression(QStringLiteral("<manage_info>[^<]*</manage_info>")).pattern().toUtf8(), "");
    QString text = QString::fromUtf8(links.body);
    text.remove(QRegularExpression(QStringLiteral("<manage_info>[^<]*</manage_info>")));
    QVERIFY(text.size() < links.body.size());
    // From here on the cloud answers getWebLinks with the shortened text; this has to be set
    // before load() asks.
    QVERIFY(m_place->cloud.setFault(QStringLiteral("getWebLinks"), QStringLiteral("reply"), QUrlQuery(), text.toUtf8()));

    load(QStringLiteral("7"), QStringLiteral("10007"));
    // The "info" tile stays on the page although its link is gone; only its address is empty, as
    // the loop below checks.
    QCOMPARE(titles(), (QStringList{"news", "archival", "quality", "level", "resource analysis", "info", "inte"}));
    const QString who = QStringLiteral("user_id=10007&password=") + Md5Password;
    const QStringList pages{"news", "archival", "quality", "level", "resource_ana", "", "inte"};
    for (int i = 0; i < pages.size(); ++i) {
        const QString expected = pages.at(i).isEmpty() ? QString()
                                                       : QString(PortalBaseUrl) + QStringLiteral("/school/manage/")
                                                             + pages.at(i) + QStringLiteral(".php?") + who;
        QCOMPARE(addresses().at(i), expected);
    }
    QCOMPARE(shown(page()->tiles()), defaults(7));
    // Seven tiles fill only 3 rows, yet the height is the same as for 11: 347 is the least a page
    // gets.
    QCOMPARE(page()->size(), QSize(224, 347));
}

void tst_mydesktop::typeWithoutAPageKeepsWaiting()
{
    const USERINFO visitor = someone(QStringLiteral("4"), QStringLiteral("10040"));
    // load() cannot be used here, because it waits for the label to go away, which this type does
    // not bring about.
    desk()->setCurrentUser(visitor);
    page()->resetDesk();
    // Clears what was recorded before, so that the empty list at the end speaks for this request
    // alone.
    m_place->cloud.reset();
    page()->loadDesk(QStringLiteral("4"), visitor);
    QTRY_VERIFY(!page()->isLoading());
    // Lets waiting events reach the page first; otherwise the checks could pass merely because
    // they came too early.
    QCoreApplication::processEvents();
    QVERIFY(page()->waitLabel()->isVisible());
    QVERIFY(page()->tiles().isEmpty());
    QVERIFY(m_place->functions().isEmpty());

    // The same loader takes the next request.
    load(QStringLiteral("2"), QStringLiteral("10002"));
    QCOMPARE(page()->tiles().size(), 11);
}

void tst_mydesktop::requestDuringALoadRunsAfterIt()
{
    // The school's portal arrives before the first answer: the page ends on it.
    const USERINFO teacher = someone(QStringLiteral("2"), QStringLiteral("10002"));
    desk()->setCurrentUser(teacher);
    page()->loadDesk(QStringLiteral("2"), teacher);
    // The first load must still be running here, or the two requests below would not have to wait.
    QVERIFY(page()->isLoading());
    // Changed in the middle of the first load. The final page carries this address, so a waiting
    // request picks up the value in force when it runs.
    PortalBaseUrl = QStringLiteral("http://school.example");
    page()->loadDesk(QStringLiteral("2"), teacher);
    const USERINFO student = someone(QStringLiteral("1"), QStringLiteral("10001"));
    page()->loadDesk(QStringLiteral("1"), student);   // the latest wins
    QTRY_VERIFY(!page()->isLoading());
    // Teacher and student both have 11 tiles, so the count cannot tell them apart. The third title
    // can: "My teacher" belongs to the student's page.
    QTRY_COMPARE(page()->tiles().size(), 11);
    QCOMPARE(titles().at(2), QStringLiteral("My teacher"));
    QVERIFY(addresses().first().startsWith(QStringLiteral("http://school.example/user/login/")));
    // One call for the first load and one for the student. A third would mean that the replaced
    // teacher request ran after all.
    QCOMPARE(m_place->cloud.log(QStringLiteral("getSchoolInfo")).size(), 2);
}

void tst_mydesktop::firstLayoutStoresTheDefaults()
{
    // Places of another user, which the layout for 10002 has to leave alone.
    insertRows(QStringLiteral("999"), {QPoint(141, 0), QPoint(25, 0)});
    load(QStringLiteral("2"), QStringLiteral("10002"));
    QCOMPARE(rowsOf(QStringLiteral("10002")), defaults(11));
    QCOMPARE(rowsOf(QStringLiteral("10002")).first(), QPoint(25, 0));
    QCOMPARE(rowsOf(QStringLiteral("10002")).last(), QPoint(83, 240));
    QCOMPARE(rowsOf(QStringLiteral("999")), (QList<QPoint>{QPoint(141, 0), QPoint(25, 0)}));
    dataBaseConn conn;
    QSqlQuery names(conn.database());
    // DESK_NUM counts from 0, so 4 is the fifth tile of the teacher's page. Its title ends in a
    // blank, which is stored as well.
    QVERIFY(names.exec(QStringLiteral("select DESK_NAME from MNG_DESK_LIST where USER_NAME='10002' and DESK_NUM=4")));
    QVERIFY(names.next());
    QCOMPARE(names.value(0).toString(), QStringLiteral("The curriculum "));
}

void tst_mydesktop::storedPlacesAreUsedAndRewrittenWhenTheCountChanges()
{
    QList<QPoint> swapped = defaults(11);
    // First and last change places, so the stored order cannot be mistaken for the default grid.
    std::swap(swapped[0], swapped[10]);
    insertRows(QStringLiteral("10002"), swapped);
    load(QStringLiteral("2"), QStringLiteral("10002"));
    QCOMPARE(shown(page()->tiles()), swapped);
    QCOMPARE(rowsOf(QStringLiteral("10002")), swapped);

    // Seven stored rows for a page of 11: laid out afresh.
    {
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        // Removes numbers 7 to 10 and leaves 0 to 6. The block ends the connection object before
        // the next load.
        QVERIFY(query.exec(QStringLiteral("delete from MNG_DESK_LIST where DESK_NUM > 6")));
    }
    load(QStringLiteral("2"), QStringLiteral("10002"));
    QCOMPARE(shown(page()->tiles()), defaults(11));
    // The fresh layout is also written back, so the table has its 11 rows again.
    QCOMPARE(rowsOf(QStringLiteral("10002")), defaults(11));
}

void tst_mydesktop::olderRowsAreRewrittenOnce()
{
    QList<QPoint> moved = defaults(11);
    std::swap(moved[0], moved[1]);
    insertRows(QStringLiteral("10002"), moved);
    insertRows(QStringLiteral("999"), moved);
    {
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        // The column marks a table of the older form. Places found in such a table are replaced by
        // the defaults, even if their number fits.
        QVERIFY(query.exec(QStringLiteral("alter table MNG_DESK_LIST add column UPDATE_FLAG char(1)")));
    }
    load(QStringLiteral("2"), QStringLiteral("10002"));
    QCOMPARE(rowsOf(QStringLiteral("10002")), defaults(11));
    QCOMPARE(shown(page()->tiles()), defaults(11));
    // Only the rows of the loaded user are rewritten; the other user keeps the swapped places.
    QCOMPARE(rowsOf(QStringLiteral("999")), moved);
    {
        dataBaseConn conn;
        // The first layout has dropped the column, and with it the mark that would call for
        // another rewrite.
        QVERIFY(!conn.database().record(QStringLiteral("MNG_DESK_LIST")).contains(QStringLiteral("UPDATE_FLAG")));
        QSqlQuery query(conn.database());
        // Swaps tile 0 at 25, 0 with tile 2 at 141, 0 directly in the table. If the next layout
        // still took the rows for old ones, the defaults would come back.
        QVERIFY(query.exec(QStringLiteral("update MNG_DESK_LIST set POS_X=141 where USER_NAME='10002' and DESK_NUM=0")));
        QVERIFY(query.exec(QStringLiteral("update MNG_DESK_LIST set POS_X=25 where USER_NAME='10002' and DESK_NUM=2")));
    }
    // Once: the next layout reads what is stored.
    load(QStringLiteral("2"), QStringLiteral("10002"));
    QCOMPARE(page()->tiles().first()->pos(), QPoint(141, 0));
    QCOMPARE(page()->tiles().at(2)->pos(), QPoint(25, 0));
}

void tst_mydesktop::fewerRowsThanTilesFallBackToTheDefaults()
{
    QList<QPoint> moved = defaults(11);
    std::swap(moved[0], moved[1]);
    insertRows(QStringLiteral("10002"), moved);
    load(QStringLiteral("2"), QStringLiteral("10002"));
    QCOMPARE(page()->positions(), moved);
    {
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        // Takes a row out of the middle, leaving 10 rows for 11 tiles.
        QVERIFY(query.exec(QStringLiteral("delete from MNG_DESK_LIST where DESK_NUM = 5")));
    }
    // Read directly, not through load(), which would lay the page out afresh when the count does
    // not match. This way the reader's own fallback is tested: one missing row puts all places
    // back to the defaults.
    page()->readDeskPositions();
    QCOMPARE(page()->positions().mid(0, 11), defaults(11));
}

// The text column tells null from empty. Null means that no badge exists; empty means a badge
// without a number, which is what 100 gets, on a picture of its own. 99 is the highest number
// shown here.
void tst_mydesktop::badge_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("number");   // empty: the cloud's own count
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("text");     // null: no badge
    QTest::addColumn<QString>("style");
    QTest::newRow("none unread") << "10040" << "" << true << QString() << "";
    QTest::newRow("three") << "10002" << "" << true << "3" << "border-image: url(:/images/infoBtn.png);";
    QTest::newRow("99") << "10002" << "99" << true << "99" << "border-image: url(:/images/infoBtn.png);";
    QTest::newRow("100") << "10002" << "100" << true << "" << "border-image: url(:/images/infoBtn_h.png);";
    QTest::newRow("offline") << "10002" << "" << false << QString() << "";
}

void tst_mydesktop::badge()
{
    QFETCH(QString, id);
    QFETCH(QString, number);
    QFETCH(bool, online);
    QFETCH(QString, text);
    QFETCH(QString, style);
    // Fetches the real answer for user 10002, which holds the number 3, and puts the wanted number
    // in its place, so the rest of the reply keeps its form.
    if (!number.isEmpty()) {
        QString reply = QString::fromUtf8(
            m_place->cloud.request("POST", QStringLiteral("/wsapi/getUnreadableMsgCount"), "a1=10002").body);
        reply.replace(QStringLiteral("<number>3</number>"), QStringLiteral("<number>%1</number>").arg(number));
        QVERIFY(m_place->cloud.setFault(QStringLiteral("getUnreadableMsgCount"), QStringLiteral("reply"),
                                        QUrlQuery(), reply.toUtf8()));
    }
    // Set before the load, since the badge is decided while the page is being built.
    desk()->setNetworkOnline(online);
    load(QStringLiteral("2"), id);
    myDeskButton *messages = page()->tiles().at(1);
    QCOMPARE(messages->title(), QStringLiteral("The message center"));
    if (text.isNull()) {
        // Without unread messages the label is not even created, and the tooltip stays the plain
        // title.
        QVERIFY(!messages->findChild<QLabel *>(QStringLiteral("m_infoLabel")));
        QCOMPARE(messages->toolTip(), messages->title());
        return;
    }
    QLabel *badge = messages->findChild<QLabel *>(QStringLiteral("m_infoLabel"));
    QVERIFY(badge && badge->isVisible());
    QCOMPARE(badge->text(), text);
    QCOMPARE(badge->styleSheet(), style);
    QCOMPARE(badge->geometry(), QRect(35, 15, 20, 22));
    // An empty number column leaves the cloud's own count, 3. The tooltip gives the full number
    // even where the badge shows none.
    const int count = number.isEmpty() ? 3 : number.toInt();
    QCOMPARE(messages->toolTip(), QStringLiteral("You have %1 unread message, please click to view").arg(count));

    UrlCatcher browser;
    // The point lies left of and below the badge, which covers 35 to 54 across and 15 to 36 down,
    // so the tile itself is clicked.
    QTest::mouseClick(messages, Qt::LeftButton, Qt::NoModifier, QPoint(29, 40));
    QCOMPARE(browser.opened.size(), 1);
    // Opening the messages hides the badge at once, without asking the cloud again, and the
    // tooltip goes back to the title.
    QVERIFY(badge->isHidden());
    QCOMPARE(messages->toolTip(), messages->title());
}

void tst_mydesktop::captionShowsFourCharacters()
{
    const QPixmap icon(QStringLiteral(":/images/msg.png"));
    // Renders a tile and cuts out the lowest 20 of its 80 pixels, the strip with the caption.
    auto caption = [&](const QString &title) {
        myDeskButton tile(icon, icon, title, title, QStringLiteral("noschool"), page());
        return tile.grab().toImage().copy(0, 60, 58, 20);
    };
    // Five characters look like four, so the fifth is dropped. The next line is the counter-check:
    // three and four differ, so the strip really shows the text.
    QCOMPARE(caption(QStringLiteral("消息中心啊")), caption(QStringLiteral("消息中心")));
    QVERIFY(caption(QStringLiteral("消息中心")) != caption(QStringLiteral("消息中")));
    myDeskButton tile(icon, icon, QStringLiteral("消息中心啊"), QStringLiteral("消息中心啊"), QString(), page());
    QCOMPARE(tile.toolTip(), QStringLiteral("消息中心啊"));

    // The pointer over the tile lays the hover frame on its picture.
    QVERIFY(!QPixmap(QStringLiteral(":images/deskBtn_h.png")).isNull());
    const QImage plain = tile.grab().toImage();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&tile, &enter);
    const QImage hovered = tile.grab().toImage();
    // The frame covers 48 by 48 pixels from 5, 17 and so ends above y 65. The caption below,
    // compared from y 66, must not change.
    QVERIFY(hovered.copy(5, 17, 48, 48) != plain.copy(5, 17, 48, 48));
    QCOMPARE(hovered.copy(0, 66, 58, 14), plain.copy(0, 66, 58, 14));
}

// "asked" holds the texts of the prompts the click raises. A web address opens and asks nothing,
// the three words ask and open nothing, and the right button does neither.
void tst_mydesktop::openingATile_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fromCloud");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("asked");
    const QString web = QStringLiteral("http://school.example/S01/");
    QTest::newRow("a web address") << web << true << int(Qt::LeftButton) << web << QStringList();
    QTest::newRow("right button") << web << true << int(Qt::RightButton) << QString() << QStringList();
    QTest::newRow("no school") << "noschool" << true << int(Qt::LeftButton) << QString()
                               << QStringList{"\n\n   You don't have to join the school.\n"};
    QTest::newRow("no class") << "noclass" << false << int(Qt::LeftButton) << QString()
                              << QStringList{"\n\nYour child not join the class.\n"};
    QTest::newRow("no teacher") << "noteacher" << false << int(Qt::LeftButton) << QString()
                                << QStringList{"\n\nYour child not join the class.\n"};
    // An address from the cloud that is not a web address is neither opened nor reported to the
    // user.
    QTest::newRow("cloud address of another scheme") << "file:///etc/passwd" << true << int(Qt::LeftButton) << QString()
                                                     << QStringList();
    // With no address the tile shows a prompt and starts the system's browser command, so the url
    // catcher sees nothing.
    QTest::newRow("empty address") << "" << true << int(Qt::LeftButton) << QString()
                                   << QStringList{"\n\nPlease choose the appropriate browser.\n"};
}

void tst_mydesktop::openingATile()
{
    QFETCH(QString, address);
    QFETCH(bool, fromCloud);
    QFETCH(int, button);
    QFETCH(QString, opened);
    QFETCH(QStringList, asked);
    // The browser Debian would choose, recording that it ran.
    const QString record = m_place->dir.file(QStringLiteral("browser-ran"));
    // A small script that creates the record file when it runs. It needs the execute right set
    // below to be started.
    QVERIFY(m_place->dir.write(QStringLiteral("sensible-browser"), "#!/bin/sh\ntouch '" + record.toUtf8() + "'\n"));
    QFile::setPermissions(m_place->dir.file(QStringLiteral("sensible-browser")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    UrlCatcher browser;
    const QPixmap icon(QStringLiteral(":/images/school.png"));
    myDeskButton tile(icon, icon, QStringLiteral("my school"), QStringLiteral("my school"), address, page());
    tile.setCloudAddress(fromCloud);
    tile.show();
    QTest::mouseClick(&tile, Qt::MouseButton(button), Qt::NoModifier, QPoint(29, 40));
    // A click opens one address or none; a second opening would fail here too.
    QCOMPARE(browser.opened.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(browser.opened.first().toString(), opened);
    QCOMPARE(m_place->askedTexts(), asked);
    // The script runs as a process of its own, so its file may appear some time after the click
    // has returned.
    if (address.isEmpty())
        QTRY_VERIFY(QFile::exists(record));
}

void tst_mydesktop::dropMovesTilesAndTheyAreSavedAtTheEnd()
{
    desk()->show();
    load(QStringLiteral("2"), QStringLiteral("10002"));
    // 40, 20 lies in the cell of tile 0. The page remembers the corner of that cell as the origin,
    // not the pointer's position.
    sendDrag(page(), QEvent::DragEnter, QPoint(40, 20));
    QVERIFY(page()->isDragOriginCaptured());
    QCOMPARE(page()->dragOrigin(), QPoint(25, 0));
    sendDrag(page(), QEvent::DragMove, QPoint(100, 100));
    // 100, 100 falls into column 1, row 1, and the whole cell is marked.
    QCOMPARE(page()->highlight(), QRect(83, 80, 58, 80));
    sendDrag(page(), QEvent::Drop, QPoint(100, 100));
    QVERIFY(!page()->isDragOriginCaptured());
    QVERIFY(page()->highlight().isNull());

    // Tile 0 goes from index 0 to index 4, and tiles 1 to 4 each move back one place. Tiles 5 to
    // 10 lie behind the target and stay.
    QList<QPoint> expected = defaults(11);
    expected[0] = QPoint(83, 80);
    expected[1] = QPoint(25, 0);
    expected[2] = QPoint(83, 0);
    expected[3] = QPoint(141, 0);
    expected[4] = QPoint(25, 80);
    QCOMPARE(shown(page()->tiles()), expected);
    // Another kind of data moves nothing.
    sendDrag(page(), QEvent::DragMove, QPoint(40, 20), QStringLiteral("text/plain"));
    QVERIFY(page()->highlight().isNull());
    sendDrag(page(), QEvent::Drop, QPoint(40, 20), QStringLiteral("text/plain"));
    QCOMPARE(shown(page()->tiles()), expected);

    // A drop changes only the page. The table keeps the old places until the panel announces the
    // end of the program.
    QCOMPARE(rowsOf(QStringLiteral("10002")), defaults(11));
    emit desk()->exitMainWin();
    QCOMPARE(rowsOf(QStringLiteral("10002")), expected);
}

void tst_mydesktop::originSurvivesLeavingAndEndsWithTheDrag()
{
    desk()->show();
    load(QStringLiteral("2"), QStringLiteral("10002"));
    myDeskButton *last = page()->tiles().last();
    QCOMPARE(last->pos(), QPoint(83, 240));
    int opened = 0;
    UrlCatcher browser;
    // A drag that leaves the desktop, comes back and ends outside it.
    myDeskButton::setDragRunner([&](QDrag *drag) {
        [&] { QVERIFY(drag->mimeData()->hasFormat(QStringLiteral("image/app-pic"))); }();
        sendDrag(page(), QEvent::DragEnter, QPoint(100, 250));
        sendDrag(page(), QEvent::DragLeave, QPoint());
        sendDrag(page(), QEvent::DragEnter, QPoint(30, 10));
        sendDrag(page(), QEvent::DragMove, QPoint(40, 20));
        // The page was entered a second time over tile 0, yet the origin must still be the last
        // tile's place. The result is kept for later: 1 is right, -1 is wrong, and 0 means that
        // the runner was not called.
        opened = page()->isDragOriginCaptured() && page()->dragOrigin() == QPoint(83, 240) ? 1 : -1;
        return Qt::IgnoreAction;
    });
    QTest::mousePress(last, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QMouseEvent move(QEvent::MouseMove, QPoint(24, 24), last->mapToGlobal(QPoint(24, 24)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(last, &move);
    QTest::mouseRelease(last, Qt::LeftButton, Qt::NoModifier, QPoint(24, 24));
    QCOMPARE(opened, 1);
    // No drop reached the page, so the origin has to be cleared by the end of the drag itself.
    QVERIFY(!page()->isDragOriginCaptured());
    QVERIFY(browser.opened.isEmpty());   // the release after a drag opens nothing
    QCOMPARE(last->pos(), QPoint(83, 240));

    // The next drag starts from its own tile.
    sendDrag(page(), QEvent::DragEnter, QPoint(30, 10));
    sendDrag(page(), QEvent::DragMove, QPoint(150, 100));
    sendDrag(page(), QEvent::Drop, QPoint(150, 100));
    // Tile 0 takes the place at index 5. Had the old origin been kept, the last tile would have
    // moved instead.
    QCOMPARE(page()->tiles().first()->pos(), QPoint(141, 80));
}

KOVA_TEST_MAIN(tst_mydesktop)
#include "tst_mydesktop.moc"
