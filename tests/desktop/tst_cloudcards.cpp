/*
 * Checks the windows behind an information card: the size and address that each kind gives its
 * detail window, how that window is dragged and closed, and when the card shows its attribute
 * line. The download pop-up is checked for its whole-number progress and its close request.
 * Methods ending in _data supply the rows that the method of the same name fetches. One CardDesk
 * lives for the whole run, while the local cloud is reset before each row, so call counts start
 * from nothing every time.
 */
#include "desktop/downloadMsgBar.h"
#include "tests/desktop/CardDesk.h"
#include "tests/support/KovaTest.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QTextEdit>
#include <QUrlQuery>
#include <QWebFrame>

#include <memory>

namespace {

// Delivers one mouse event straight to the window for a position on the screen. "button" is the
// one that caused the event and "held" the ones down during it, so a move has no button of its
// own. The local position is worked out from where the window stands at that moment, which changes
// during a drag. Delivery is synchronous, so the result can be checked on the next line.
void cloudCardsMouse(QWidget *window, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
                     Qt::MouseButtons held)
{
    QMouseEvent event(type, window->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

}

// The information cards and their detail windows against localcloud's page addresses,
// and the download progress pop-up.
class tst_cloudcards : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void detailWindowByKind_data();
    void detailWindowByKind();
    void updateShowsItsText();
    void openingTwiceLeavesOneWindow();
    void addressWithoutPageAddresses();
    void idCannotChangeTheQuery();
    void attributeLine_data();
    void attributeLine();
    void dragStopsAboveTheWorkArea();

    void progressDropsTheFraction_data();
    void progressDropsTheFraction();
    void closeButtonAsksWithItsId();
    void hiddenCloseButtonStaysOnTop();

private:
    std::unique_ptr<CardDesk> m_desk;
};

void tst_cloudcards::initTestCase()
{
    m_desk = std::make_unique<CardDesk>();
}

void tst_cloudcards::init()
{
    QVERIFY(m_desk->desk.place.cloud.reset());
}

// Each row gives a kind, the window size, the left edge of the close button and the page path up
// to "id=". The close button's left edge is the window's width less 40 in every row: 625 gives
// 585, 685 gives 645, 760 gives 720 and 630 gives 590.
void tst_cloudcards::detailWindowByKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("closeLeft");
    QTest::addColumn<QString>("page");

    QTest::newRow("HAH006") << "HAH006" << QSize(625, 531) << 585 << "/lab/preview.php?id=";
    QTest::newRow("HAH005") << "HAH005" << QSize(625, 531) << 585 << "/lab/preview.php?id=";
    QTest::newRow("lab") << "lab" << QSize(685, 490) << 645 << "/lab/preview.php?id=";
    QTest::newRow("usual application") << "usualApp" << QSize(760, 300) << 720 << "/app/detail.php?id=";
    QTest::newRow("subject application") << "subjectApp" << QSize(760, 300) << 720 << "/app/detail.php?id=";
    QTest::newRow("video") << "video" << QSize(630, 525) << 590 << "/video/preview.php?id=";
    // These numeric kinds get the same window and page as "video".
    for (const char *code : {"34", "33", "32", "37", "39", "31", "26"})
        QTest::newRow(code) << code << QSize(630, 525) << 590 << "/video/preview.php?id=";
    // Same page as the other resources, but in a lower window: 425 instead of 490.
    QTest::newRow("3") << "3" << QSize(685, 425) << 645 << "/resource/preview.php?id=";
    QTest::newRow("res") << "res" << QSize(685, 490) << 645 << "/resource/preview.php?id=";
    // A kind outside the known ones falls back to the window and page of a resource, although this
    // one looks like the two lab codes above.
    QTest::newRow("unknown kind") << "HAH007" << QSize(685, 490) << 645 << "/resource/preview.php?id=";
}

// The road of a store row: a press on the detail button opens the page in the
// middle of the screen.
void tst_cloudcards::detailWindowByKind()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(int, closeLeft);
    QFETCH(QString, page);

    manageInfoWin card(0, QStringLiteral("x123"), kind, QStringLiteral("名称"), m_desk->store.get());
    card.show();
    QTest::mouseClick(card.detailButton(), Qt::LeftButton);
    showDetailWin *window = card.detailWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->size(), size);
    // Integer division cuts the half pixel: on a screen 1280 wide, a window of 625 would stand at
    // (1280 - 625) / 2 = 327.
    QCOMPARE(window->pos(), QPoint((ScreenWidth - size.width()) / 2, (ScreenHeight - size.height()) / 2));
    QCOMPARE(window->closeButton()->geometry(), QRect(closeLeft, 2, 22, 22));
    // The id is appended to the path, so a lab card ends in "/lab/preview.php?id=x123".
    QCOMPARE(window->address(), m_desk->portal() + page + QStringLiteral("x123"));
    // The window has both a web view and a text field, and shows just one of them. isVisibleTo
    // asks for that choice within the window.
    QCOMPARE(window->webView()->isVisibleTo(window), true);
    QCOMPARE(window->textEdit()->isVisibleTo(window), false);
    // Opening one window asks the cloud for the page addresses exactly once.
    QCOMPARE(m_desk->count(QStringLiteral("getWebLinks")), 1);

    const bool video = page.startsWith(QLatin1String("/video/"));
    // Works in both directions: video windows must have a strip of 630 by 27, and the others must
    // not.
    QCOMPARE(window->titleStrip()->size() == QSize(630, 27), video);

    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(card.detailWindow(), window);   // only hidden: the card deletes it later
}

void tst_cloudcards::updateShowsItsText()
{
    const QString details = QStringLiteral("<b>新版本</b><br/>修正了若干问题");
    manageInfoWin card(0, QStringLiteral("app1"), QStringLiteral("updateApp"), QStringLiteral("app"),
                       QStringLiteral("应用"), QString(), details, m_desk->store.get());
    // Opens the window by the direct call, without showing the card or pressing a button.
    card.openDetailView();
    showDetailWin *window = card.detailWindow();
    QVERIFY(window);
    QCOMPARE(window->size(), QSize(360, 330));
    QCOMPARE(window->closeButton()->geometry().left(), 320);
    QVERIFY(window->textEdit()->isVisibleTo(window));
    QVERIFY(!window->webView()->isVisibleTo(window));
    // The plain text has lost the markup: the bold tags vanish and the line break becomes a
    // newline.
    QCOMPARE(window->textEdit()->toPlainText(), QStringLiteral("新版本\n修正了若干问题"));
    QVERIFY(window->textEdit()->isReadOnly());
    // The page is still loaded, only not shown.
    QCOMPARE(window->webView()->page()->mainFrame()->requestedUrl().toString(),
             m_desk->portal() + QStringLiteral("/resource/preview.php?id=app1"));
}

// Two presses leave one window; a video page gets its size in every place the address asks.
void tst_cloudcards::openingTwiceLeavesOneWindow()
{
    manageInfoWin card(0, QStringLiteral("v1"), QStringLiteral("video"), QStringLiteral("视频"),
                       m_desk->store.get());
    // Replaces the cloud's answer with one whose video path holds "width,height" twice. The XML's
    // "&amp;" is read as "&", each placeholder becomes "625,510", and the id goes at the end,
    // which gives "/v.php?a=625,510&b=625,510&id=v1".
    QVERIFY(m_desk->desk.place.cloud.setFault(QStringLiteral("getWebLinks"), QStringLiteral("reply"), QUrlQuery(),
                                             "<?xml version=\"1.0\"?><data><code>2002</code>"
                                             "<pre_video>/v.php?a=width,height&amp;b=width,height&amp;id=</pre_video>"
                                             "</data>"));
    // Detail windows are children of the store, which the tests share, so the check compares
    // against the number found now instead of expecting one.
    const int before = m_desk->store->findChildren<showDetailWin *>().size();
    QTest::mouseClick(card.detailButton(), Qt::LeftButton);
    // A QPointer turns null when its object is deleted. The check after the second press therefore
    // proves that the old window was destroyed during that press, not merely hidden.
    QPointer<showDetailWin> first = card.detailWindow();
    QVERIFY(first);
    QCOMPARE(first->address(), m_desk->portal() + QStringLiteral("/v.php?a=625,510&b=625,510&id=v1"));
    QTest::mouseClick(card.detailButton(), Qt::LeftButton);
    QVERIFY(!first);
    QVERIFY(card.detailWindow());
    QCOMPARE(m_desk->store->findChildren<showDetailWin *>().size(), before + 1);
}

void tst_cloudcards::addressWithoutPageAddresses()
{
    // With this fault the card gets no page addresses, so the id follows the portal's address
    // directly, with no path between them.
    QVERIFY(m_desk->desk.place.cloud.setFault(QStringLiteral("getWebLinks"), QStringLiteral("wrong-code")));
    manageInfoWin card(0, QStringLiteral("r0001"), QStringLiteral("res"), QStringLiteral("资源"),
                       m_desk->store.get());
    QTest::mouseClick(card.detailButton(), Qt::LeftButton);
    QCOMPARE(card.detailWindow()->address(), m_desk->portal() + QStringLiteral("r0001"));
}

void tst_cloudcards::idCannotChangeTheQuery()
{
    // Calls the address function on its own, with a hand-made table of pages. Put in as it is,
    // this id would add a second query item, "user", and a fragment, "y".
    const QString address = detailAddressOf(QStringLiteral("http://portal"),
                                            {{QStringLiteral("pre_res"), QStringLiteral("/p.php?id=")}},
                                            QStringLiteral("res"), QStringLiteral("a&user=x#y"));
    const QUrlQuery query(QUrl(address).query());
    QCOMPARE(query.queryItems().size(), 1);
    // Decoding gives the original id back, so the special characters were escaped and not dropped.
    QCOMPARE(query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded), QStringLiteral("a&user=x#y"));
    QVERIFY(QUrl(address).fragment().isEmpty());
}

// In the rows for the application store ("app"), the line is shown for a subject application and
// hidden for the other kinds. The resource store and the synchronisation form show it even for a
// usual application.
void tst_cloudcards::attributeLine_data()
{
    QTest::addColumn<bool>("syncForm");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("shown");

    QTest::newRow("usual application in the application store") << false << "usualApp" << "app" << false;
    QTest::newRow("usual application in the resource store") << false << "usualApp" << "res" << true;
    QTest::newRow("subject application") << false << "subjectApp" << "app" << true;
    QTest::newRow("resource kind in the application store") << false << "4" << "app" << false;
    QTest::newRow("synchronisation row") << true << "usualApp" << "app" << true;
}

void tst_cloudcards::attributeLine()
{
    QFETCH(bool, syncForm);
    QFETCH(QString, kind);
    QFETCH(QString, category);
    QFETCH(bool, shown);

    const QString name = QStringLiteral("名称");
    const QString attribute = QStringLiteral("[小学][语文]");
    // The first argument selects the constructor: a null pointer gives the synchronisation form,
    // the number 0 the store form. make_unique passes the 0 on as an int, so it cannot be taken
    // for a pointer. The last argument leaves the card without a parent, so the unique_ptr is its
    // only owner.
    std::unique_ptr<manageInfoWin> card =
        syncForm ? std::make_unique<manageInfoWin>(nullptr, QStringLiteral("id"), kind, category, name, attribute,
                                                   QString(), nullptr)
                 : std::make_unique<manageInfoWin>(0, QStringLiteral("id"), kind, category, name, attribute,
                                                   QString(), nullptr);
    card->show();
    QCOMPARE(card->nameLabel()->text(), name);
    QVERIFY(card->nameLabel()->isVisible());
    QCOMPARE(card->attributeLabel()->text(), attribute);
    QCOMPARE(card->attributeLabel()->isVisible(), shown);
    QCOMPARE(card->nameLabel()->size(), QSize(450, 30));
    QCOMPARE(card->attributeLabel()->size(), QSize(510, 30));
    QVERIFY(!card->detailButton());
}

void tst_cloudcards::dragStopsAboveTheWorkArea()
{
    manageInfoWin card(0, QStringLiteral("r1"), QStringLiteral("res"), QStringLiteral("资源"), m_desk->store.get());
    card.openDetailView();
    showDetailWin *window = card.detailWindow();
    window->move(100, 100);
    // A screen position inside the window, 200 to the right of its corner and 10 below it. The
    // move by (40, 50) then has to shift the corner from (100, 100) to (140, 150).
    const QPoint grip(300, 110);
    cloudCardsMouse(window, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    cloudCardsMouse(window, QEvent::MouseMove, grip + QPoint(40, 50), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window->pos(), QPoint(140, 150));

    // The top edge may reach the work area's height less 10, not one pixel more.
    const int lowest = ScreenAvailableHeight - 10;
    // Distances count from the press, not from the previous move. With an available height of 984,
    // "lowest" is 974 and the offset 874, so the top edge lands on 100 + 874 = 974.
    cloudCardsMouse(window, QEvent::MouseMove, grip + QPoint(0, lowest - 100), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window->pos(), QPoint(100, lowest));
    // One pixel further would put the top edge at lowest + 1. The whole move is refused, not just
    // its vertical part, so x stays at 100 and does not become 120.
    cloudCardsMouse(window, QEvent::MouseMove, grip + QPoint(20, lowest - 99), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window->pos(), QPoint(100, lowest));

    // Another button held, or after the release, the window stays.
    cloudCardsMouse(window, QEvent::MouseButtonRelease, grip + QPoint(0, lowest - 100), Qt::LeftButton,
                    Qt::NoButton);
    // This move still reports the left button as held, so it is the release that must have ended
    // the drag. A drag still going on would take the window back to (100, 100).
    cloudCardsMouse(window, QEvent::MouseMove, grip, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window->pos(), QPoint(100, lowest));
}

// The fraction is cut, not rounded: 99.9 must show 99, so that 100 appears only when the download
// is complete.
void tst_cloudcards::progressDropsTheFraction_data()
{
    QTest::addColumn<float>("progress");
    QTest::addColumn<int>("shown");

    QTest::newRow("99.9") << 99.9f << 99;
    QTest::newRow("100") << 100.0f << 100;
    QTest::newRow("0.99") << 0.99f << 0;
    QTest::newRow("42.5") << 42.5f << 42;
}

void tst_cloudcards::progressDropsTheFraction()
{
    QFETCH(float, progress);
    QFETCH(int, shown);
    downloadMsgBar bar(QStringLiteral("app7"), nullptr);
    bar.setProgressBar(progress);
    QCOMPARE(bar.progressBar()->value(), shown);
}

void tst_cloudcards::closeButtonAsksWithItsId()
{
    downloadMsgBar bar(QStringLiteral("9f3e-app"), nullptr);
    bar.show();
    QCOMPARE(bar.size(), QSize(320, 210));
    QVERIFY(bar.windowFlags() & Qt::FramelessWindowHint);
    // Without this attribute, closing the pop-up as the last window does not end the application.
    QVERIFY(!bar.testAttribute(Qt::WA_QuitOnClose));
    // The spy has to exist before the click, since it records only what is emitted after its
    // creation. The button must send one signal carrying the id given to the constructor.
    QSignalSpy asked(&bar, &downloadMsgBar::sigCloseBar);
    QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("9f3e-app"));
    // Its owner removes it, once the transfer has stopped.
    QVERIFY(bar.isVisible());
}

void tst_cloudcards::hiddenCloseButtonStaysOnTop()
{
    downloadMsgBar bar(ClientAppId, nullptr);
    bar.show();
    // Qt hides a window when its flags are changed through setWindowFlags, so the checks below
    // cover that the bar is still visible as well as the flags it carries.
    bar.hideCloseButton();
    QVERIFY(bar.isVisible());
    QVERIFY(!bar.closeButton()->isVisible());
    QVERIFY(bar.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(bar.windowFlags() & Qt::FramelessWindowHint);
    // The progress must still work after the button has gone; 12.7 shows as 12.
    bar.setProgressBar(12.7f);
    QCOMPARE(bar.progressBar()->value(), 12);
}

KOVA_TEST_MAIN(tst_cloudcards)
#include "tst_cloudcards.moc"
