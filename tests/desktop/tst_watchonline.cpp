/*
 * Each test builds a single card from a made-up resource, or finds one in the store's list, clicks
 * its button, and compares the card's state with the requests the cloud counted. A paid card takes
 * two presses: the first sends checkResDownloaded and shows the price, the second sends
 * updateScore and opens the preview. Free cards open on the first press. The desk and its cloud
 * are shared by the whole run, so init() must reset the cloud before each test or data row, and
 * cleanup() removes the settings file that decides whether a video player is known.
 */
#include "platform/InstallSettings.h"
#include "tests/desktop/CardDesk.h"
#include "tests/support/KovaTest.h"
#include "tests/support/UrlCatcher.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWebFrame>

#include <memory>

// The "Watch online" card against localcloud: what a press asks the cloud, what the
// button shows, what it charges and which page the preview window opens.
class tst_watchonline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void viewableSuffixes_data();
    void viewableSuffixes();
    void freeOpensAtOnce();
    void pointsAreShownThenCharged();
    void refusedChargeKeepsThePrice_data();
    void refusedChargeKeepsThePrice();
    void unreachableCloudOpensWithoutCharge();
    void videoWithoutPlayerOffersIt();
    void videoWithPlayer();
    void virtualLab();
    void previewLayout_data();
    void previewLayout();
    void closingForgetsTheWindow();
    void storeRowRoad();

private:
    QStringList asked() const;

    // Built once in initTestCase() and used by every test. The cards made from it are owned by the
    // tests through their own unique_ptr.
    std::unique_ptr<CardDesk> m_desk;
    QTemporaryDir m_settingsDir;
    // Number of prompt texts already logged when the current test began; asked() skips that many.
    int m_askedBefore = 0;
};

void tst_watchonline::initTestCase()
{
    m_desk = std::make_unique<CardDesk>();
    // Points the settings at a temporary folder before any test runs, so the player entry is
    // neither read from nor written to a real installation.
    InstallSettings::setFilePath(m_settingsDir.filePath(QStringLiteral("TZDesk.conf")));
}

void tst_watchonline::init()
{
    // Qt Test calls init() before every data row too, so a row can expect exactly one updateScore
    // whatever the previous rows sent. If the reset fails, the test function is not run.
    QVERIFY(m_desk->desk.place.cloud.reset());
    m_askedBefore = m_desk->desk.place.askedTexts().size();
}

// Prompt texts logged since init(). With 2 texts logged before the test and 3 now, mid(2) leaves
// just the third.
QStringList tst_watchonline::asked() const
{
    return m_desk->desk.place.askedTexts().mid(m_askedBefore);
}

void tst_watchonline::cleanup()
{
    // Drops the player entry that videoWithPlayer() writes; left in place, it would make
    // videoWithoutPlayerOffersIt() depend on the order of the tests. Most tests create no file, so
    // the result of the removal is ignored.
    QFile::remove(InstallSettings::filePath());
}

void tst_watchonline::viewableSuffixes_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("isVideo");
    QTest::addColumn<QString>("isLab");
    QTest::addColumn<bool>("enabled");

    for (const char *suffix : {".csv", ".cvs", ".doc", ".docx", ".gif", ".jpg", ".jpeg", ".ppt", ".pptx", ".pdf",
                               ".png", ".swf", ".txt", ".text", ".xls", ".xlsx", ".bmp"})
        QTest::newRow(suffix) << suffix << "0" << "0" << true;
    // The suffix match is exact: ".pdf" passes above, while the same letters in capitals or
    // without the dot leave the button disabled.
    QTest::newRow(".PDF in capitals") << ".PDF" << "0" << "0" << false;
    QTest::newRow("pdf without its dot") << "pdf" << "0" << "0" << false;
    QTest::newRow(".mp3") << ".mp3" << "0" << "0" << false;
    QTest::newRow("empty") << "" << "0" << "0" << false;
    // The video and lab flags enable the button whatever the suffix: ".PDF" is refused two ways
    // above the flag and accepted with it, and ".zip" is not in the list at all.
    QTest::newRow(".PDF of a video") << ".PDF" << "1" << "0" << true;
    QTest::newRow(".zip of a lab") << ".zip" << "0" << "1" << true;
}

void tst_watchonline::viewableSuffixes()
{
    QFETCH(QString, suffix);
    QFETCH(QString, isVideo);
    QFETCH(QString, isLab);
    QFETCH(bool, enabled);

    // The static check knows only the suffix, so it can be compared with the expected state only
    // where neither flag is set. For ".PDF" of a video it would say false although the button is
    // enabled.
    if (isVideo == QLatin1String("0") && isLab == QLatin1String("0"))
        QCOMPARE(PlayResBtnWin::isViewableSuffix(suffix), enabled);
    RESOURCES_INFO res = CardDesk::resource(QStringLiteral("w0001"), suffix, QStringLiteral("4"),
                                            QStringLiteral("basis"), QStringLiteral("0"));
    res.isVideo = isVideo;
    res.isLab = isLab;
    std::unique_ptr<PlayResBtnWin> card(m_desk->card(res));
    QCOMPARE(card->playButton()->isEnabled(), enabled);
    QCOMPARE(card->playButton()->text(), PlayResBtnWin::tr("Watch online"));
    // The geometry is the same for enabled and disabled cards, so a refused suffix must not move
    // or hide the button.
    QCOMPARE(card->playButton()->geometry(), QRect(0, 23, 82, 23));
}

void tst_watchonline::freeOpensAtOnce()
{
    // The arguments are id, suffix, category, kind of price and price. "basis" with "0" makes the
    // resource free, which is why a single press is enough here.
    std::unique_ptr<PlayResBtnWin> card(m_desk->card(CardDesk::resource(
        QStringLiteral("w0001"), QStringLiteral(".pdf"), QStringLiteral("4"), QStringLiteral("basis"),
        QStringLiteral("0"))));
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    PreviewResWin *preview = card->preview();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->objectName(), QStringLiteral("m_preview"));
    QCOMPARE(preview->address(), m_desk->portal() + QStringLiteral("/resource/play.php?id=w0001"));
    // Category "4" gives a window of 643 x 470, as in previewLayout_data(), and the window is
    // centred on the screen by that size.
    QCOMPARE(preview->pos(), QPoint((ScreenWidth - 643) / 2, (ScreenHeight - 470) / 2));
    // No question about paying; only the page addresses.
    QCOMPARE(m_desk->count(QStringLiteral("checkResDownloaded")), 0);
    QCOMPARE(m_desk->count(QStringLiteral("updateScore")), 0);
    QCOMPARE(m_desk->count(QStringLiteral("getWebLinks")), 1);
    // These are the action names a card sends: viewAction() goes with checkResDownloaded and
    // showAction() with updateScore, as the next test reads back from the requests. A free card
    // sends neither, so they are read from the card itself.
    QCOMPARE(card->viewAction(), QStringLiteral("view_res"));
    QCOMPARE(card->showAction(), QStringLiteral("show_res"));
}

void tst_watchonline::pointsAreShownThenCharged()
{
    std::unique_ptr<PlayResBtnWin> card(m_desk->card(CardDesk::resource(
        QStringLiteral("w0002"), QStringLiteral(".doc"), QStringLiteral("4"), QStringLiteral("integral"),
        QStringLiteral("5"))));
    QPushButton *button = card->playButton();

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QStringLiteral("5") + PlayResBtnWin::tr("integral"));
    // Pins the Chinese translation. The comparison before it would also pass with no translation
    // loaded, since both sides would then read "5integral".
    QCOMPARE(button->text(), QStringLiteral("5积分"));
    QCOMPARE(button->styleSheet(), QStringLiteral("border-image:url(:/images/wealthorscorebk.png)"));
    // The first press only tells the price: the cloud was asked once, nothing was charged and no
    // page address was fetched.
    QVERIFY(!card->preview());
    QCOMPARE(m_desk->count(QStringLiteral("checkResDownloaded")), 1);
    QCOMPARE(m_desk->count(QStringLiteral("updateScore")), 0);
    QCOMPARE(m_desk->count(QStringLiteral("getWebLinks")), 0);
    QCOMPARE(m_desk->desk.values(QStringLiteral("checkResDownloaded"), QStringLiteral("action")),
             QStringList{QStringLiteral("view_res")});

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(card->preview());
    // A successful charge puts back the normal caption and picture, so the price no longer stands
    // on the button.
    QCOMPARE(button->text(), PlayResBtnWin::tr("Watch online"));
    QCOMPARE(button->styleSheet(), QStringLiteral("border-image:url(:/images/play.png)"));
    QCOMPARE(m_desk->count(QStringLiteral("updateScore")), 1);
    QCOMPARE(m_desk->desk.values(QStringLiteral("updateScore"), QStringLiteral("action")),
             QStringList{QStringLiteral("show_res")});
    QCOMPARE(m_desk->desk.values(QStringLiteral("updateScore"), QStringLiteral("id")),
             QStringList{QStringLiteral("w0002")});
    // The price on the button is the only warning before the charge; no prompt appears on the way.
    QVERIFY(asked().isEmpty());

    // Paid: a later press asks again and only brings the same window back.
    PreviewResWin *preview = card->preview();
    // Hidden first, so that the visibility check below can only pass if the press itself shows the
    // window again.
    preview->hide();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(card->preview(), preview);
    QVERIFY(preview->isVisible());
    // One request came from the first press and two more from the second and third. The charge
    // count stays at 1, so the third press was recognised as already paid.
    QCOMPARE(m_desk->count(QStringLiteral("checkResDownloaded")), 3);
    QCOMPARE(m_desk->count(QStringLiteral("updateScore")), 1);
}

void tst_watchonline::refusedChargeKeepsThePrice_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("viewType");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");

    QTest::newRow("1005 no points") << "10060" << "w0002" << "integral" << "5积分"
                                    << "\n\nSorry, your integral value!\n";
    QTest::newRow("1004 no cloud currency") << "10060" << "w0003" << "pay" << "3云币"
                                            << "\n\nI'm sorry, your cloud currency shortage!\n";
    // Differs from the first row only in the user and the message, so the text has to follow the
    // cloud's answer and not the resource.
    QTest::newRow("1007 unknown user") << "99999" << "w0002" << "integral" << "5积分"
                                       << "\n\nI'm sorry, this resource does not exist!\n";
}

void tst_watchonline::refusedChargeKeepsThePrice()
{
    QFETCH(QString, user);
    QFETCH(QString, id);
    QFETCH(QString, viewType);
    QFETCH(QString, price);
    QFETCH(QString, message);

    // Takes the number from the caption: "5积分" gives "5" and "3云币" gives "3". This works for
    // one-digit prices only; a row with a longer price would need its own column.
    const QString value = price.left(1);
    std::unique_ptr<PlayResBtnWin> card(m_desk->card(
        CardDesk::resource(id, QStringLiteral(".doc"), QStringLiteral("4"), viewType, value), user));
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    QCOMPARE(card->playButton()->text(), price);
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    // The charge was really attempted and turned down. The card then stays in its price state,
    // without a preview, so the user can press again.
    QCOMPARE(m_desk->count(QStringLiteral("updateScore")), 1);
    QVERIFY(!card->preview());
    QCOMPARE(card->playButton()->text(), price);
    QCOMPARE(card->playButton()->styleSheet(), QStringLiteral("border-image:url(:/images/wealthorscorebk.png)"));
    // The message is looked up in the DeskTopWidget translation context, so the rows must hold the
    // source text exactly, line breaks included. Comparing the whole list also proves that no
    // other prompt came up.
    QCOMPARE(asked(), QStringList{DeskTopWidget::tr(qPrintable(message))});
}

void tst_watchonline::unreachableCloudOpensWithoutCharge()
{
    LocalCloud &cloud = m_desk->desk.place.cloud;
    // Both answers are spoilt: the first leaves the card without a verdict on payment, the second
    // without the page paths.
    QVERIFY(cloud.setFault(QStringLiteral("checkResDownloaded"), QStringLiteral("malformed")));
    QVERIFY(cloud.setFault(QStringLiteral("getWebLinks"), QStringLiteral("malformed")));
    std::unique_ptr<PlayResBtnWin> card(m_desk->card(CardDesk::resource(
        QStringLiteral("w0002"), QStringLiteral(".doc"), QStringLiteral("4"), QStringLiteral("integral"),
        QStringLiteral("5"))));
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    // One press opens the preview although the resource costs 5 points: with no usable answer the
    // card neither shows the price nor charges.
    QVERIFY(card->preview());
    // Without a path from getWebLinks, the expected address is just the portal followed directly
    // by the id.
    QCOMPARE(card->preview()->address(), m_desk->portal() + QStringLiteral("w0002"));
    QCOMPARE(m_desk->count(QStringLiteral("updateScore")), 0);
}

void tst_watchonline::videoWithoutPlayerOffersIt()
{
    // Has to exist before the first press, since the test reads the addresses the card opens from
    // it.
    UrlCatcher urls;
    RESOURCES_INFO video = CardDesk::resource(QStringLiteral("w0004"), QStringLiteral(".flv"), QStringLiteral("34"),
                                              QStringLiteral("basis"), QStringLiteral("0"));
    video.isVideo = QStringLiteral("1");
    video.v_id = QStringLiteral("wv0004");
    std::unique_ptr<PlayResBtnWin> card(m_desk->card(video));

    // Cancelled: nothing opens.
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    QVERIFY(!card->preview());
    // No settings file exists at this point, so no player is known and the press leads to one
    // prompt about the video player.
    QCOMPARE(asked().size(), 1);
    QVERIFY(asked().at(0).contains(QStringLiteral("视频播放器")));
    QVERIFY(urls.opened.isEmpty());

    // Sure: the player's download address.
    m_desk->desk.place.prompts.queue(int(QDialog::Accepted));
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    QVERIFY(!card->preview());
    QCOMPARE(urls.opened.size(), 1);
    // Compared after percent-decoding, so the result does not depend on which characters of the
    // file name, such as the brackets, were encoded.
    QCOMPARE(QUrl::fromPercentEncoding(urls.opened.at(0).toEncoded()),
             m_desk->portal() + QStringLiteral("/static/js/video/web/plugins/flv/ForcePlayerWmvFlv2.0.3.2(2011-5-14).exe"));
    QCOMPARE(card->viewAction(), QStringLiteral("view_video"));
    QCOMPARE(card->showAction(), QStringLiteral("show_video"));
}

void tst_watchonline::videoWithPlayer()
{
    {
        // The inner scope destroys the QSettings object, which writes the entry to disk before the
        // card looks for it.
        QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
        // The test program's own path serves as the player because that file is certain to exist.
        settings.setValue(QStringLiteral("VideoPlayerProgram"), QCoreApplication::applicationFilePath());
    }
    RESOURCES_INFO video = CardDesk::resource(QStringLiteral("w0004"), QStringLiteral(".flv"), QStringLiteral("34"),
                                              QStringLiteral("integral"), QStringLiteral("2"));
    video.isVideo = QStringLiteral("1");
    video.v_id = QStringLiteral("wv0004");
    std::unique_ptr<PlayResBtnWin> card(m_desk->card(video));
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    // A video is identified to the cloud by v_id, "wv0004", not by the resource id "w0004". The
    // same id appears as vid in the page address below.
    QCOMPARE(m_desk->desk.values(QStringLiteral("checkResDownloaded"), QStringLiteral("id")),
             QStringList{QStringLiteral("wv0004")});
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    QCOMPARE(m_desk->desk.values(QStringLiteral("updateScore"), QStringLiteral("action")),
             QStringList{QStringLiteral("show_video")});
    QVERIFY(card->preview());
    QCOMPARE(card->preview()->address(),
             m_desk->portal() + QStringLiteral("/video/play.php?size=700,410&vid=wv0004&install=0"));
    QCOMPARE(card->preview()->size(), QSize(763, 475));
}

void tst_watchonline::virtualLab()
{
    RESOURCES_INFO lab = CardDesk::resource(QStringLiteral("w0005"), QStringLiteral(".zip"), QStringLiteral("39"),
                                            QStringLiteral("basis"), QStringLiteral("0"));
    lab.isLab = QStringLiteral("1");
    lab.LabType = QStringLiteral("虚拟");
    std::unique_ptr<PlayResBtnWin> card(m_desk->card(lab));
    // A virtual lab has its own button picture, and the second check after the press makes sure
    // opening the preview does not replace it with the ordinary one.
    QCOMPARE(card->playButton()->styleSheet(), QStringLiteral("border-image:url(:/images/onlyplay.png)"));
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    QVERIFY(card->preview());
    QCOMPARE(card->preview()->address(), m_desk->portal() + QStringLiteral("/lab/play.php?id=w0005"));
    QCOMPARE(card->playButton()->styleSheet(), QStringLiteral("border-image:url(:/images/onlyplay.png)"));
    QCOMPARE(card->viewAction(), QStringLiteral("view_software"));
    QCOMPARE(card->showAction(), QStringLiteral("show_virtual_lab"));
}

void tst_watchonline::previewLayout_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("shownTitle");

    const QString title37 = QString(37, QChar(0x6587));
    // One Latin letter in front of 37 Chinese ones makes 38 characters, one more than the longest
    // title shown whole.
    const QString title38 = QStringLiteral("a") + title37;
    QTest::newRow("3, title of 37") << "3" << title37 << QSize(645, 780) << QStringLiteral("—— ") + title37;
    // A title of 38 is cut to its first 36 characters, here "a" and 35 Chinese ones, and ".." is
    // added. The shortened title is thus again 38 long, not counting the dash prefix.
    QTest::newRow("3, title of 38") << "3" << title38 << QSize(645, 780)
                                    << QStringLiteral("—— ") + title38.left(36) + QStringLiteral("..");
    QTest::newRow("video") << "video" << "t" << QSize(763, 475) << "—— t";
    QTest::newRow("26") << "26" << "t" << QSize(763, 475) << "—— t";
    QTest::newRow("HAH006") << "HAH006" << "t" << QSize(756, 505) << "—— t";
    QTest::newRow("4") << "4" << "t" << QSize(643, 470) << "—— t";
}

void tst_watchonline::previewLayout()
{
    QFETCH(QString, category);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QString, shownTitle);

    RESOURCES_INFO res = CardDesk::resource(QStringLiteral("w0001"), QStringLiteral(".pdf"), category,
                                            QStringLiteral("basis"), QStringLiteral("0"));
    res.main_title = title;
    std::unique_ptr<PlayResBtnWin> card(m_desk->card(res));
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    PreviewResWin *preview = card->preview();
    QVERIFY(preview);
    QCOMPARE(preview->size(), size);
    // The inner parts follow the window size. For 645 x 780 the browser is 635 x 737, the top bar
    // 632 x 25, and the close button starts at x = 610.
    QCOMPARE(preview->browser()->size(), QSize(size.width() - 10, size.height() - 43));
    QCOMPARE(preview->browser()->objectName(), QStringLiteral("WebBrowser"));
    QCOMPARE(preview->topBar()->size(), QSize(size.width() - 13, 25));
    QCOMPARE(preview->titleLabel()->text(), shownTitle);
    QCOMPARE(preview->closeButton()->geometry(), QRect(size.width() - 35, 3, 22, 22));
    QVERIFY(!preview->browser()->settings()->testAttribute(QWebSettings::PluginsEnabled));
}

// Closing stops the page at once; the card builds a new window at the next press.
void tst_watchonline::closingForgetsTheWindow()
{
    std::unique_ptr<PlayResBtnWin> card(m_desk->card(CardDesk::resource(
        QStringLiteral("w0001"), QStringLiteral(".pdf"), QStringLiteral("4"), QStringLiteral("basis"),
        QStringLiteral("0"))));
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    // QPointer turns null when its object is destroyed, so the test can watch the deletion without
    // touching freed memory.
    QPointer<PreviewResWin> first = card->preview();
    QPointer<QWebView> browser = first->browser();
    // Connected before the click, because a spy records only signals sent after it was made.
    QSignalSpy closed(first.data(), &PreviewResWin::previewClose);
    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    // The browser must be gone as soon as the click returns, without the event loop running again.
    QVERIFY(!browser);
    QCOMPARE(closed.size(), 1);
    QVERIFY(!card->preview());
    // The card drops its pointer at once, but the window itself may be deleted later, so this
    // check lets the event loop run.
    QTRY_VERIFY(!first);
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    QVERIFY(card->preview());
    QVERIFY(card->preview()->browser());
}

// A teacher's road: the resource store's list, a row's "Watch online" and its
// detail button.
void tst_watchonline::storeRowRoad()
{
    DeskTopWidget *desk = m_desk->desk.desk();
    desk->openResList();
    CloudStore *store = desk->resStore();
    QVERIFY(store);
    // Waits until no first load is pending and the loader has stopped, as the tables are filled
    // from the cloud while the event loop runs.
    QTRY_VERIFY_WITH_TIMEOUT(store->firstLoadKind().isEmpty() && !store->loader()->isRunning(), 20000);
    // The teacher's collected list holds a free virtual lab: its tab, then its row.
    QTRY_VERIFY_WITH_TIMEOUT(store->m_stowResTable->rowCount() > 0, 20000);
    QTabWidget *tabs = store->tabWidget();
    int tab = 0;
    // Finds the tab by the table it contains, so the test does not depend on the order of the
    // tabs. If none matches, the loop ends at count() and the check below fails.
    while (tab < tabs->count() && !tabs->widget(tab)->isAncestorOf(store->m_stowResTable))
        ++tab;
    QVERIFY(tab < tabs->count());
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
    QCOMPARE(tabs->currentIndex(), tab);
    PlayResBtnWin *card = nullptr;
    for (PlayResBtnWin *found : store->m_stowResTable->findChildren<PlayResBtnWin *>()) {
        // Picks the card by its resource id, because the row's position depends on the list the
        // cloud returns.
        if (found->resource().id == QLatin1String("r0015"))
            card = found;
    }
    QVERIFY(card);
    QTRY_VERIFY(card->playButton()->isVisible());
    QVERIFY(card->playButton()->isEnabled());
    const QString id = card->resource().id;
    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    QVERIFY(card->preview());
    QVERIFY(card->preview()->isVisible());
    QCOMPARE(card->preview()->address(), m_desk->portal() + QStringLiteral("/lab/play.php?id=") + id);

    manageInfoWin *details = nullptr;
    for (manageInfoWin *found : store->findChildren<manageInfoWin *>()) {
        // The store can hold several info panels, so the id alone is not enough: the panel must
        // also have a detail button and be visible, which leaves out those on tabs that are not in
        // front.
        if (found->cardId() == id && found->detailButton() && found->isVisible())
            details = found;
    }
    QVERIFY(details);
    QTest::mouseClick(details->detailButton(), Qt::LeftButton);
    QVERIFY(details->detailWindow());
    QVERIFY(details->detailWindow()->isVisible());
    // Only the end of the address is compared, so the check covers the page and its id but not the
    // portal or folder before them.
    QVERIFY(details->detailWindow()->address().endsWith(QStringLiteral("/preview.php?id=") + id));
    // The desk lives on after this test, so the store window opened here is closed again.
    store->close();
}

KOVA_TEST_MAIN(tst_watchonline)
#include "tst_watchonline.moc"
