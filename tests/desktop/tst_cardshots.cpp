/*
 * Opens the preview, detail and download windows on the real screen, keeps pictures of them and
 * checks their sizes. One CardDesk, built after the style sheet is applied, serves both tests and
 * supplies the store that the cards are given and the portal they load from. Pages load while the
 * event loop runs, so each page check first waits for the title and only then reads text or grabs
 * the window.
 */
#include "desktop/downloadMsgBar.h"
#include "main/Startup.h"
#include "tests/desktop/CardDesk.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/RealScreen.h"

#include <QProgressBar>
#include <QScreen>
#include <QWebFrame>

// The cards' windows as the X server shows them, styled as the program styles them;
// the pictures are kept as test output.
class tst_cardshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void previewShowsThePortalPage();
    void detailWindowAndDownloadPopUp();

private:
    std::unique_ptr<CardDesk> m_desk;
};

void tst_cardshots::initTestCase()
{
    applyAppStyleSheet();
    m_desk = std::make_unique<CardDesk>();
    takeRealScreen();
}

void tst_cardshots::previewShowsThePortalPage()
{
    RESOURCES_INFO res = CardDesk::resource(QStringLiteral("w0001"), QStringLiteral(".pdf"), QStringLiteral("4"),
                                            QStringLiteral("basis"), QStringLiteral("0"));
    res.main_title = QStringLiteral("在线 免费讲义");
    std::unique_ptr<PlayResBtnWin> card(m_desk->card(res));
    saveShot(*card, QStringLiteral("card-watch-online.png"));

    QTest::mouseClick(card->playButton(), Qt::LeftButton);
    PreviewResWin *preview = card->preview();
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QWebFrame *frame = preview->browser()->page()->mainFrame();
    // The title comes from the loaded document, so once it matches, the text below can be read.
    QTRY_COMPARE_WITH_TIMEOUT(frame->title(), QStringLiteral("KOVA cloud portal"), 15000);
    // The portal's page repeats the request in its text, so the path and the id show which address
    // the preview opened.
    QVERIFY(frame->toPlainText().contains(QStringLiteral("/resource/play.php")));
    QVERIFY(frame->toPlainText().contains(QStringLiteral("w0001")));
    QVERIFY(m_desk->desk.place.functions().contains(QStringLiteral("portal")));
    const QImage shot = grabScreenShot(preview->geometry(), QStringLiteral("preview-portal-page"));
    // The grab must cover the whole window, because the browser's area is cut out of it below at
    // the fixed offset of 5 and 25.
    QCOMPARE(shot.size(), QSize(643, 470));
    // The page is drawn: its dark heading shows in the browser's area.
    const QImage page = shot.copy(QRect(QPoint(5, 25), preview->browser()->size()));
    // Counts the pixels with a grey value under 80 in the top left 400 by 100 of the page. More
    // than 200 of these 40000, or half a percent, must be dark; a blank white page would give 0.
    int dark = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 400; ++x)
            dark += qGray(page.pixel(x, y)) < 80;
    }
    QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
    preview->close();
}

void tst_cardshots::detailWindowAndDownloadPopUp()
{
    // The card lives on the stack, so it goes away when the test returns.
    manageInfoWin card(0, QStringLiteral("r0002"), QStringLiteral("res"), QStringLiteral("静夜思"),
                       m_desk->store.get());
    card.show();
    QTest::mouseClick(card.detailButton(), Qt::LeftButton);
    showDetailWin *window = card.detailWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWebFrame *frame = window->webView()->page()->mainFrame();
    QTRY_COMPARE_WITH_TIMEOUT(frame->title(), QStringLiteral("KOVA cloud portal"), 15000);
    QCOMPARE(grabScreenShot(window->geometry(), QStringLiteral("detail-window")).size(), QSize(685, 490));
    window->close();

    manageInfoWin update(0, QStringLiteral("app1"), QStringLiteral("updateApp"), QStringLiteral("app"),
                         QStringLiteral("应用"), QString(),
                         QStringLiteral("<b>画板</b><br/><br/><b>升级详情：</b><br/>修正了若干问题"), m_desk->store.get());
    // This card is never shown itself; its detail window is opened by the direct call. The window
    // shows the text handed to the constructor instead of a page, so there is no title to wait for
    // before the grab.
    update.openDetailView();
    QVERIFY(QTest::qWaitForWindowExposed(update.detailWindow()));
    grabScreenShot(update.detailWindow()->geometry(), QStringLiteral("detail-window-update"));
    update.detailWindow()->close();

    downloadMsgBar bar(QStringLiteral("app1"), nullptr);
    bar.textLabel()->setText(QStringLiteral("画板"));
    // The bar drops the fraction, so the picture shows 42.
    bar.setProgressBar(42.7f);
    bar.move(200, 200);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCOMPARE(grabScreenShot(bar.geometry(), QStringLiteral("download-pop-up")).size(), QSize(320, 210));
}

KOVA_TEST_MAIN(tst_cardshots)
#include "tst_cardshots.moc"
