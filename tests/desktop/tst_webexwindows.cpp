#include "desktop/WebexWindows.h"
#include "platform/TopLevelWindows.h"
#include "tests/support/KovaTest.h"

#include <QDialog>
#include <QProcess>
#include <QWidget>

#include <memory>

// Conference windows among the real top-level windows of an X display: Qt windows of
// this test, once with nobody managing the windows and once under openbox, whose client
// list is then read.
class tst_webexwindows : public QObject
{
    Q_OBJECT
private slots:
    void withoutWindowManager();
    void underOpenbox();

private:
    void checkTitles();
    bool found();

    X11WindowEnumerator m_enumerator;
};

namespace {
const QStringList ConferenceTitles{QStringLiteral("Cisco WebEx Meeting Center"),
                                   QStringLiteral("Lesson 3 - Cisco WebEx Training Center"),
                                   QStringLiteral("Cisco WebEx Event Center 会议")};
}

bool tst_webexwindows::found()
{
    WebexFound = false;
    m_enumerator.enumWindows(findWebexWindow);
    return WebexFound;
}

void tst_webexwindows::checkTitles()
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("Notes"));
    other.resize(200, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QVERIFY(!found());

    for (const QString &title : ConferenceTitles) {
        // A tool window and a dialog owned by another window do not count.
        QWidget tool(nullptr, Qt::Tool);
        tool.setWindowTitle(title);
        tool.resize(120, 80);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        QDialog owned(&other);
        owned.setWindowTitle(title);
        owned.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owned));
        QTest::qWait(200);
        QVERIFY2(!found(), qPrintable(title));
        tool.hide();
        owned.hide();

        auto conference = std::make_unique<QWidget>();
        conference->setWindowTitle(title);
        conference->resize(300, 200);
        conference->show();
        QVERIFY(QTest::qWaitForWindowExposed(conference.get()));
        QTRY_VERIFY2(found(), qPrintable(title));
        // Closing it ends the find at once, also while its native window lives on hidden.
        conference->close();
        QTRY_VERIFY2(!found(), qPrintable(title));
    }
}

void tst_webexwindows::withoutWindowManager()
{
    checkTitles();
    QVERIFY(!m_enumerator.usedClientList());
}

void tst_webexwindows::underOpenbox()
{
    QProcess manager;
    manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QVERIFY2(manager.waitForStarted(), "openbox is not installed");
    QTRY_VERIFY_WITH_TIMEOUT((found(), m_enumerator.usedClientList()), 10000);
    checkTitles();
    QVERIFY(m_enumerator.usedClientList());
    manager.terminate();
    manager.waitForFinished(5000);
}

KOVA_TEST_MAIN(tst_webexwindows)
#include "tst_webexwindows.moc"
