/*
 * Checks how the user card and the user popup turn a USERINFO record into labels, pictures, a web
 * link and panel calls, and that the loading animation decodes. The widget tests build on a
 * FakeDeskPanel, pass in a record from user() with a few fields changed, then read the result back
 * through accessors or object names. Texts are driven by data tables, while the wealth test talks
 * to a local cloud so that fetched figures can be told from those in the record. PortalBaseUrl and
 * the cloud domain name outlive a single test, so a test that depends on one sets it before
 * building its widgets.
 */
#include "cloud/CloudApi.h"
#include "cloud/DeskPanel.h"
#include "cloud/GoldButton.h"
#include "cloud/UserIconWidget.h"
#include "cloud/UserInfoWin.h"
#include "cloud/UserWidget.h"
#include "main/ProgramGlobals.h"
#include "tests/support/FakeDeskPanel.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/TestAppDir.h"

#include <QDesktopServices>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QUrlQuery>
#include <QWebSettings>

// Qt Test runs the private slots in the order declared and pairs a slot with the one of the same
// name plus "_data", calling it once per table row. There is no init or cleanup slot, so the tests
// build their own panel and widgets.
class tst_userwidget : public QObject
{
    Q_OBJECT
private slots:
    void cardTexts_data();
    void cardTexts();
    void popupTexts_data();
    void popupTexts();
    void pictures();
    void wealth();
    void buttonsReachThePanel();
    void loadingMovieHasItsFrames();
};

namespace {

// Base record for the widget tests; callers override just the fields they examine. UserIco is a
// relative path on purpose, so pictures() can show it being joined to the portal address, and
// clear() runs first so that fields not set here start from a known state.
USERINFO user(const QString &type)
{
    USERINFO u;
    u.clear();
    u.UserID = QStringLiteral("10001");
    u.UserType = type;
    u.UserRealname = QStringLiteral("李小明");
    u.School = QStringLiteral("实验小学");
    u.Province = QStringLiteral("广东");
    u.City = QStringLiteral("深圳");
    u.Wealth = QStringLiteral("50");
    u.Integral = QStringLiteral("120");
    u.UserIco = QStringLiteral("files/users/10001.png");
    u.UserPwd = QStringLiteral("e10adc3949ba59abbe56e057f20f883e");
    return u;
}

}

// The place column depends on the type: 1, 2 and 7 show the school, 3 shows province and city, and
// 5 shows neither. An empty school or city gives "unknown".
void tst_userwidget::cardTexts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("place");

    QTest::newRow("student") << "1" << "实验小学" << "深圳" << "student" << "school:实验小学";
    QTest::newRow("teacher without school") << "2" << "" << "深圳" << "teacher" << "school:unknown";
    // The school name has 13 characters; the card keeps the first 10 and adds "..".
    QTest::newRow("school leader") << "7" << "第二实验小学附属中学分校区" << "深圳" << "school leader"
                                   << "school:第二实验小学附属中学..";
    QTest::newRow("parent") << "3" << "" << "深圳" << "parent" << "region:广东深圳";
    // The province is still set in this row, so a missing city alone is enough to give "unknown".
    QTest::newRow("parent without city") << "3" << "实验小学" << "" << "parent" << "region:unknown";
    // "before" is the marker text cardTexts() puts in the label, so finding it again means this
    // type leaves the label untouched.
    QTest::newRow("other type keeps the place") << "5" << "实验小学" << "深圳" << "" << "before";
}

void tst_userwidget::cardTexts()
{
    QFETCH(QString, type);
    QFETCH(QString, school);
    QFETCH(QString, city);
    QFETCH(QString, role);
    QFETCH(QString, place);

    FakeDeskPanel panel;
    USERINFO u = user(type);
    u.School = school;
    u.City = city;
    u.UserRealname = QStringLiteral("欧阳小明同学们大家好");
    UserWidget card(&panel, &panel, u);
    // The marker has to be set after construction and before setUserInfo(), otherwise a label that
    // was skipped could not be told from one that was written.
    card.schoolLabel()->setText(QStringLiteral("before"));
    card.setUserInfo(u, false);

    QCOMPARE(card.roleLabel()->text(), role);
    QCOMPARE(card.schoolLabel()->text(), place);
    auto *name = card.findChild<QLabel *>(QStringLiteral("m_usernameLabel"));
    // The name limit is shorter than the one for schools: 10 characters become the first 8 plus
    // "..". The tooltip keeps the full name.
    QCOMPARE(name->text(), QStringLiteral("欧阳小明同学们大.."));
    QCOMPARE(name->toolTip(), u.UserRealname);
    QCOMPARE(card.wealthLabel()->text(),
             QStringLiteral("<font color=#000000>Cloud currency</font>:   <font color=#004e98>50</font>"));
    QCOMPARE(card.integralLabel()->text(),
             QStringLiteral("<font color=#000000>integral</font>:  <font color=#004e98>120</font>"));
}

// The popup picks its place button by type: 2 and 7 use m_myClassBtn, 3 uses m_mySchoolBtn. Type 7
// has an empty role here, although the card calls the same type "school leader".
void tst_userwidget::popupTexts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("city");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("place");

    QTest::newRow("teacher") << "2" << "深圳" << false << "teacher" << "m_myClassBtn" << "[实验小学]";
    // Same record as the row above; being offline is enough to hide the known school behind
    // "unknown".
    QTest::newRow("teacher offline") << "2" << "深圳" << true << "teacher" << "m_myClassBtn" << "unknown";
    QTest::newRow("school leader has no role") << "7" << "深圳" << false << "" << "m_myClassBtn" << "[实验小学]";
    QTest::newRow("parent") << "3" << "深圳" << false << "parent" << "m_mySchoolBtn" << "[广东深圳]";
    QTest::newRow("parent without city") << "3" << "" << false << "parent" << "m_mySchoolBtn" << "unknown";
}

void tst_userwidget::popupTexts()
{
    QFETCH(QString, type);
    QFETCH(QString, city);
    QFETCH(bool, offline);
    QFETCH(QString, role);
    QFETCH(QString, button);
    QFETCH(QString, place);

    FakeDeskPanel panel;
    USERINFO u = user(type);
    u.City = city;
    UserInfoWin win(&panel, u, offline);
    QCOMPARE(win.findChild<QLabel *>(QStringLiteral("m_myRoleLabel"))->text(), role);
    QCOMPARE(win.findChild<QLabel *>(QStringLiteral("m_myNameLabel"))->text(), u.UserRealname);
    QCOMPARE(win.placeButton()->objectName(), button);
    QCOMPARE(win.placeButton()->text(), place);
    QCOMPARE(win.size(), QSize(299, 134));
}

void tst_userwidget::pictures()
{
    TestAppDir dir;
    PortalBaseUrl = QStringLiteral("http://portal.test");
    FakeDeskPanel panel;
    const USERINFO relative = user(QStringLiteral("2"));
    USERINFO absolute = relative;
    absolute.UserIco = QStringLiteral("http://pictures.test/a.png");

    UserWidget card(&panel, &panel, relative);
    card.setUserInfo(relative, false);
    // The address is polled because it may not be set as soon as setUserInfo() returns. Online the
    // picture lives in the web view, so the button's own icon shrinks to 0 by 0.
    QTRY_COMPARE(card.pictureView()->url(), QUrl(QStringLiteral("http://portal.test/files/users/10001.png")));
    QCOMPARE(card.pictureButton()->iconSize(), QSize(0, 0));
    QCOMPARE(card.pictureButton()->objectName(), QStringLiteral("m_iconWin"));
    // The view just displays a picture: it takes no input and runs neither scripts nor plugins
    // from the address it loads.
    QVERIFY(!card.pictureView()->isEnabled());
    QVERIFY(!card.pictureView()->settings()->testAttribute(QWebSettings::JavascriptEnabled));
    QVERIFY(!card.pictureView()->settings()->testAttribute(QWebSettings::PluginsEnabled));

    // The QPointer turns null once the view is destroyed. No event loop runs before the check, so
    // the old view must be gone when setUserInfo() returns, and a pointer from pictureView() must
    // not be kept across that call.
    QPointer<QWebView> previous = card.pictureView();
    card.setUserInfo(absolute, false);
    QVERIFY(previous.isNull());
    QTRY_COMPARE(card.pictureView()->url(), QUrl(absolute.UserIco));

    // Offline the roles swap: the button shows a 41 by 41 icon and the view has no address, even
    // though the record holds an absolute one.
    card.setUserInfo(absolute, true);
    QCOMPARE(card.pictureButton()->iconSize(), QSize(41, 41));
    QVERIFY(card.pictureView()->url().isEmpty());

    // picture() returns a different widget type by mode, a QWebView online and a QLabel with a
    // pixmap offline, both showing 70 by 70. The casts below tell them apart.
    UserInfoWin online(&panel, relative, false);
    auto *view = qobject_cast<QWebView *>(online.picture());
    QVERIFY(view);
    QCOMPARE(view->url(), QUrl(QStringLiteral("http://portal.testfiles/users/10001.png")));
    QCOMPARE(view->size(), QSize(70, 70));
    UserInfoWin onlineAbsolute(&panel, absolute, false);
    QCOMPARE(qobject_cast<QWebView *>(onlineAbsolute.picture())->url(), QUrl(absolute.UserIco));
    UserInfoWin offline(&panel, relative, true);
    auto *label = qobject_cast<QLabel *>(offline.picture());
    QVERIFY(label);
    QCOMPARE(label->pixmap()->size(), QSize(70, 70));
}

void tst_userwidget::wealth()
{
    TestAppDir dir;
    LocalCloud cloud;
    // Stops early with the server's own error text, since the figures expected further down come
    // from it.
    QVERIFY2(cloud.isRunning(), qPrintable(cloud.errorText()));
    CloudApi::setDomainName(cloud.url());
    FakeDeskPanel panel;
    USERINFO u = user(QStringLiteral("1"));
    // Chosen to differ from the 50 and 120 the cloud answers, so a label or tooltip reveals which
    // source it used.
    u.Wealth = QStringLiteral("1");
    u.Integral = QStringLiteral("2");
    UserWidget card(&panel, &panel, u);
    card.setUserInfo(u, false);
    const QString role = card.roleLabel()->text();

    // Offline the tooltip falls back to zeros instead of the record's 1 and 2. The empty log also
    // proves that building and filling the card made no cloud call.
    panel.online = false;
    card.showUserWealth();
    QCOMPARE(card.goldButton()->toolTip(), QStringLiteral("Cloud currency: 0  n integral value: 0  n Experience:0"));
    QVERIFY(cloud.log().isEmpty());

    panel.online = true;
    card.showUserWealth();
    QCOMPARE(card.goldButton()->toolTip(), QStringLiteral("Cloud currency: 50  n integral value: 120  n Experience:30"));

    // The card listens to the panel's signal and rewrites both labels from the cloud before emit
    // returns. The role label stays, and shownUser() still holds the old 1, so the fetched figures
    // reach the labels but not the stored record.
    emit panel.sigRefreshIntegral();
    QCOMPARE(card.wealthLabel()->text(), UserWidget::wealthText(QStringLiteral("50")));
    QCOMPARE(card.integralLabel()->text(), UserWidget::integralText(QStringLiteral("120")));
    QCOMPARE(card.roleLabel()->text(), role);
    QCOMPARE(card.shownUser().Wealth, QStringLiteral("1"));

    // An unknown user answers nothing usable: the labels stay.
    QVERIFY(cloud.setFault(QStringLiteral("getUserWealth"), QStringLiteral("malformed")));
    card.sltRefreshIntegral();
    // The malformed answer replaces the 50 shown before with 0.
    QCOMPARE(card.wealthLabel()->text(), UserWidget::wealthText(QStringLiteral("0")));
}

void tst_userwidget::buttonsReachThePanel()
{
    TestAppDir dir;
    PortalBaseUrl = QStringLiteral("http://portal.test");
    MessageCapture capture;
    UrlCatcher urls;
    FakeDeskPanel panel;
    panel.user = user(QStringLiteral("2"));
    // The characters &, = and space would break an unescaped query: "password=a&b=c d" would read
    // as password "a" plus an extra item "b".
    panel.user.UserPwd = QStringLiteral("a&b=c d");
    UserWidget card(&panel, &panel, panel.user);
    card.setUserInfo(panel.user, false);
    card.show();

    QTest::mouseClick(card.pictureButton(), Qt::LeftButton);
    QTest::mouseClick(card.findChild<QPushButton *>(QStringLiteral("m_logoutBtn")), Qt::LeftButton);
    QTest::mouseClick(card.findChild<QPushButton *>(QStringLiteral("m_setupBtn")), Qt::LeftButton);
    // The fake records calls in click order, so this list checks both the target of each button
    // and that one click makes one call.
    QCOMPARE(panel.calls, (QStringList{QStringLiteral("LookUserInfo"), QStringLiteral("UserLogout"),
                                       QStringLiteral("openPersonalRoom")}));

    // Unlike the three buttons above, this one opens a web page, which UrlCatcher receives in
    // place of a browser.
    QTest::mouseClick(card.goldButton(), Qt::LeftButton);
    QCOMPARE(urls.opened.size(), 1);
    const QUrl page = urls.opened.first();
    QCOMPARE(page.path(), QStringLiteral("/user/login/cloud_login.php"));
    const QUrlQuery query(page);
    QCOMPARE(query.queryItemValue(QStringLiteral("type")), QStringLiteral("pay_details"));
    QCOMPARE(query.queryItemValue(QStringLiteral("user_id")), QStringLiteral("10001"));
    // FullyDecoded turns the percent codes back into characters; the default form may leave some
    // of them encoded and the comparison would fail.
    QCOMPARE(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), panel.user.UserPwd);
    for (const QString &line : capture.lines())
        QVERIFY2(!line.contains(QStringLiteral("a&b")), qPrintable(line));

    // Cleared so that the popup's calls are compared on their own.
    panel.calls.clear();
    UserInfoWin win(&panel, panel.user, false);
    win.show();
    QTest::mouseClick(win.placeButton(), Qt::LeftButton);
    // Despite its object name, this button leads to openPersonalRoom, as m_setupBtn does on the
    // card.
    QTest::mouseClick(win.findChild<QPushButton *>(QStringLiteral("logoutBtn")), Qt::LeftButton);
    QCOMPARE(panel.calls, (QStringList{QStringLiteral("openMyschool"), QStringLiteral("openPersonalRoom")}));
}

void tst_userwidget::loadingMovieHasItsFrames()
{
    QMovie movie(QStringLiteral(":/images/loading.gif"));
    QVERIFY(movie.isValid());
    QCOMPARE(movie.frameCount(), 8);
    QImageReader reader(QStringLiteral(":/images/loading.gif"));
    QList<QImage> frames;
    // The reader hands out the next frame with each call and a null image after the last one,
    // which ends the loop.
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        frames << frame;
    QCOMPARE(frames.size(), 8);
    QCOMPARE(frames.at(3).size(), QSize(130, 74));
    // Two neighbouring frames must differ, so a file repeating one still picture would not pass.
    // The clear corner pixel below shows that transparency survives decoding.
    QVERIFY(frames.at(3) != frames.at(4));
    QCOMPARE(frames.at(0).pixelColor(0, 0).alpha(), 0);
}

// The test class is declared in this .cpp, so its moc file has to be included here as well;
// without it the Q_OBJECT members have no definition.
KOVA_TEST_MAIN(tst_userwidget)
#include "tst_userwidget.moc"
