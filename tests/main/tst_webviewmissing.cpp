/*
 * Points the web module setting at a file that does not exist, then opens a table of page-showing
 * windows and checks what stands in the page's place. Qt Test runs initTestCase() ahead of the
 * test slot, so the setting is written before a window can ask for the module. The table's lambdas
 * hide how each window is built and asked for its view, which lets one loop make the same checks
 * on all of them. The process's memory map is read before and after, to show that no WebKit
 * library came in on the way.
 */
#include "cloud/DeskPanel.h"
#include "cloud/UserInfoWin.h"
#include "cloud/UserWidget.h"
#include "desktop/PreviewResWin.h"
#include "desktop/showDetailWin.h"
#include "items/axWidget.h"
#include "main/WebViewLibrary.h"
#include "platform/InstallSettings.h"
#include "store/Sysnc.h"
#include "tests/support/FakeDeskPanel.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

QByteArray webViewMissingMaps()
{
    // Linux lists the files mapped into the process here, so a loaded shared library shows up by
    // its path.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

}

// An installation without the web module: every window that shows a page opens with a
// message in the page's place, hands out no view, and goes on working.
class tst_webviewmissing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowsSayWhyThereIsNoPage();

private:
    // Nothing is written into it, so the module path built from it names no file.
    QTemporaryDir m_dir;
};

void tst_webviewmissing::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The setting names a module that is not there; nothing else finds one by its name.
    QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Libraries/WebEntry"), m_dir.filePath(QStringLiteral("libWebEntry.so")));
    // Writes the value out at once, so whoever opens the settings file next finds it there.
    settings.sync();
    // Were WebKit already linked into the test program, the same check at the end would say
    // nothing about the windows.
    QVERIFY(!webViewMissingMaps().contains("libQt5WebKit"));
}

void tst_webviewmissing::windowsSayWhyThereIsNoPage()
{
    // Declared ahead of the windows that are handed its address, so it outlives them.
    FakeDeskPanel panel;
    USERINFO user;
    user.clear();
    user.UserID = QStringLiteral("10001");
    user.UserType = QStringLiteral("2");
    user.UserRealname = QStringLiteral("李小明");
    user.UserIco = QStringLiteral("files/users/10001.png");
    panel.user = user;

    struct Case
    {
        // Shown when a check fails, and also part of the screenshot's file name.
        const char *name;
        // Makes the window; returns what its accessor hands out as its view.
        std::function<QWidget *(std::unique_ptr<QWidget> &window)> open;
        // A default QSize() is invalid and leaves the size unchecked for that case.
        QSize pageSize;   // where the page would be; the message shows in words when large
    };
    const QList<Case> cases = {
        {"watch online",
         [](std::unique_ptr<QWidget> &window) {
             auto *preview = new PreviewResWin(QStringLiteral("http://127.0.0.1:9/play"), QStringLiteral("4"),
                                               QStringLiteral("讲义"), nullptr);
             window.reset(preview);
             return static_cast<QWidget *>(preview->browser());
         },
         QSize(633, 427)},
        {"details",
         [](std::unique_ptr<QWidget> &window) {
             auto *details = new showDetailWin(QStringLiteral("http://127.0.0.1:9/detail"), QString(), QString(),
                                               QStringLiteral("res"), nullptr);
             window.reset(details);
             return static_cast<QWidget *>(details->webView());
         },
         QSize()},
        {"item's web window",
         [](std::unique_ptr<QWidget> &window) {
             auto *browser = new axWidget;
             browser->resize(400, 300);
             // Both calls are made with no page behind them and must come back without one.
             browser->Navigate(QStringLiteral("http://127.0.0.1:9/page"));
             browser->Quit();
             window.reset(browser);
             return static_cast<QWidget *>(browser->view());
         },
         QSize()},
        {"pop-up picture",
         [&panel, user](std::unique_ptr<QWidget> &window) {
             auto *popup = new UserInfoWin(&panel, user, false);
             window.reset(popup);
             return WebViewLibrary::viewOf(popup->picture()) ? popup->picture() : nullptr;
         },
         QSize(70, 70)},
        {"card picture",
         [&panel, user](std::unique_ptr<QWidget> &window) {
             auto *card = new UserWidget(nullptr, &panel, user);
             card->setUserInfo(user, false);
             window.reset(card);
             return static_cast<QWidget *>(card->pictureView());
         },
         QSize(52, 52)},
        {"sync row thumbnail",
         [](std::unique_ptr<QWidget> &window) {
             // The thumbnail is no window itself, so a plain one holds it; the label search below
             // reaches it through that parent.
             window = std::make_unique<QWidget>();
             QWidget *thumbnail = sysncThumbnailView(window.get(), QStringLiteral("http://127.0.0.1:9/t.png"));
             return WebViewLibrary::viewOf(thumbnail) ? thumbnail : nullptr;
         },
         QSize(48, 48)},
    };

    for (const Case &c : cases) {
        // Owns the window for one round, so it is also deleted when a failed check returns early.
        std::unique_ptr<QWidget> window;
        QWidget *view = c.open(window);
        QVERIFY2(!view, c.name);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(0);   // the card sets its address a turn later
        // Labels are picked by tooltip because a small one has no text to know it by.
        QList<QLabel *> stand;
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->toolTip() == WebViewLibrary::missingText())
                stand << label;
        }
        // None would mean an unexplained gap, two a message shown twice.
        QVERIFY2(stand.size() == 1, c.name);
        QLabel *label = stand.first();
        QVERIFY2(label->isVisible(), c.name);
        if (c.pageSize.isValid())
            QCOMPARE(label->size(), c.pageSize);
        // A 633 wide label must carry the message as text, while those 70, 52 and 48 wide must
        // have empty text and leave the words to the tooltip. Cases without a page size go by the
        // width their label got.
        const bool roomForWords = label->width() >= 120;
        QCOMPARE(label->text(), roomForWords ? WebViewLibrary::missingText() : QString());
        saveShot(*window, QStringLiteral("webview-missing-%1.png").arg(QString::fromLatin1(c.name).replace(' ', '-')));
        window->close();
    }
    // Asked last, when each window has had its chance to bring the module in.
    QVERIFY(!WebViewLibrary::available());
    QVERIFY(!webViewMissingMaps().contains("libQt5WebKit"));
}

KOVA_TEST_MAIN(tst_webviewmissing)
#include "tst_webviewmissing.moc"
