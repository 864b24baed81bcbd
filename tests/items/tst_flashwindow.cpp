#include "platform/WindowRaiser.h"
#include "tests/support/KovaTest.h"

#include <QProcess>
#include <QTemporaryDir>

// Bringing the Flash player's window forward on a real X display.
class tst_flashwindow : public QObject
{
    Q_OBJECT
private slots:
    void thePlayerWindowIsFoundByItsTitle();
};

void tst_flashwindow::thePlayerWindowIsFoundByItsTitle()
{
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("stroke order.swf"));
    QFile file(movie);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("FWS");
    file.close();
    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVA_FLASH_STANDIN_MS"), QStringLiteral("20000"));
    player.setProcessEnvironment(env);
    player.start(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/standin-flashplay"), {movie});
    QVERIFY(player.waitForStarted());
    // The process runs before its window appears, so the search is repeated for up to 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(raiseWindowByTitle(QStringLiteral("stroke order.swf")), 15000);
    // Asked only once the window is known to exist, so a missing window cannot explain the false.
    QVERIFY(!raiseWindowByTitle(QStringLiteral("stroke order")));
    QVERIFY(!raiseWindowByTitle(QString()));
    player.kill();
    player.waitForFinished();
}

KOVA_TEST_MAIN(tst_flashwindow)
#include "tst_flashwindow.moc"
