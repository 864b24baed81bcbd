#include "desktop/WebexWindows.h"
#include "platform/TopLevelWindows.h"
#include "tests/support/KovaTest.h"

#include <QDialog>
#include <QProcess>
#include <QWidget>

#include <memory>

// Conference windows among the real top-level windows of an X display: Qt windows of
// this test, once under openbox, whose client list is then read, and once with nobody
// managing the windows.
class tst_webexwindows : public QObject
{
    Q_OBJECT
private slots:
    void underOpenbox();
    void withoutWindowManager();

private:
    void checkTitles();
    bool found();
    bool listed(const QWidget &window);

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

bool tst_webexwindows::listed(const QWidget &window)
{
    bool seen = false;
    m_enumerator.enumWindows([&seen, &window](const TopLevelWindow &top, qintptr) {
        seen = top.handle() == window.winId() && top.isValid();
        return !seen;
    });
    return seen;
}

void tst_webexwindows::checkTitles()
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("Notes"));
    other.resize(200, 100);
    other.show();
    QTRY_VERIFY(listed(other));
    QVERIFY(!found());

    for (const QString &title : ConferenceTitles) {
        // A tool window and a dialog owned by another window do not count.
        QWidget tool(nullptr, Qt::Tool);
        tool.setWindowTitle(title);
        tool.resize(120, 80);
        tool.show();
        QDialog owned(&other);
        owned.setWindowTitle(title);
        owned.show();
        // Both are among the top-level windows, shown, and still not taken.
        QTRY_VERIFY(listed(tool) && listed(owned));
        QVERIFY2(!found(), qPrintable(title));
        tool.hide();
        owned.hide();

        auto conference = std::make_unique<QWidget>();
        conference->setWindowTitle(title);
        conference->resize(300, 200);
        conference->show();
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
    manager.setProcessChannelMode(QProcess::ForwardedChannels);
    manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QVERIFY2(manager.waitForStarted(), "openbox is not installed");
    QTRY_VERIFY_WITH_TIMEOUT((found(), m_enumerator.usedClientList()), 10000);
    checkTitles();
    QVERIFY(m_enumerator.usedClientList());
    manager.terminate();
    QVERIFY(manager.waitForFinished(5000));
    // Gone, the manager leaves its list behind; the root's children count again.
    QTRY_VERIFY((found(), !m_enumerator.usedClientList()));
}

KOVA_TEST_MAIN(tst_webexwindows)
#include "tst_webexwindows.moc"
