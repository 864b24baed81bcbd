#include "tests/support/KovaTest.h"

#include "board/Widget.h"
#include "main/ProgramGlobals.h"
#include "platform/GlobalHotKeys.h"
#include "recording/CloudUpLoad.h"
#include "tests/support/ProcessOutput.h"
#include "tests/support/ProgramSegments.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/HotKey.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

// Global hot keys on a real X server: keys pressed through XTest (xdotool) reach the
// program's board window as the hot-key message, whoever has the focus.
class tst_globalhotkeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void programTakesItsScreenCaptureKey();
    void grabsWorkUnderLocksAndGoWhenReleased();
    void recordKeyStartsTheRecording();
};

namespace {
struct Seen
{
    QList<qint64> wParams;
    QList<qint64> lParams;
};

bool press(const QString &keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

// "info.ini" with the given commands' shortcuts beside the defaults.
void writeShortcuts(const QString &file, const QMap<int, QString> &keys)
{
    QString list;
    for (int i = 0; i < HotKey::CommandCount; ++i)
        list += keys.value(i) + QLatin1Char('@');
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QStringLiteral("list"), list);
}
}

void tst_globalhotkeys::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "runs under xvfb-run");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void tst_globalhotkeys::programTakesItsScreenCaptureKey()
{
    QTemporaryDir work;
    writeShortcuts(work.filePath(QStringLiteral("info.ini")), {{HotKey::ScreenCap, "Ctrl+F7"}});
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVA_PROMPT_AUTO"), QStringLiteral("1"));
    const QString prefix = QStringLiteral("ghk%1_").arg(QCoreApplication::applicationPid());
    env.insert(QStringLiteral("KOVA_SHM_PREFIX"), prefix);
    const ProgramSegmentsRelease release(prefix);
    env.insert(QStringLiteral("KOVA_REGISTRY_ROOT"), work.filePath(QStringLiteral("registry")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(work.path());
    program.setProgram(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/TZDesk"));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start();
    QVERIFY(waitForProcessOutput(program, "[startup] ready"));

    // The key is the program's now: another client cannot take it, and does not crash.
    Seen seen;
    GlobalHotKeys other([&](quint32, qint64 w, qint64 l) { seen.wParams << w; seen.lParams << l; });
    QTest::ignoreMessage(QtWarningMsg, "[hotkey] virtual key 118 is held by another program");
    QVERIFY(!other.grab(1, 0x76, Qt::ControlModifier));
    QCOMPARE(other.grabbedCount(), 0);

    QVERIFY(press(QStringLiteral("ctrl+F7")));
    // 786 with F7's virtual-key code in the high word.
    QVERIFY(waitForProcessOutput(program, "[hotkey] 118"));
    QVERIFY(seen.wParams.isEmpty());

    program.terminate();
    QVERIFY(program.waitForFinished(20000));
}

void tst_globalhotkeys::grabsWorkUnderLocksAndGoWhenReleased()
{
    Seen seen;
    QList<quint32> messages;
    GlobalHotKeys keys([&](quint32 m, qint64 w, qint64 l) {
        messages << m;
        seen.wParams << w;
        seen.lParams << l;
    });
    QVERIFY(keys.grab(1, 0x76, Qt::ControlModifier));
    QVERIFY(keys.grab(2, 0x41, Qt::ControlModifier | Qt::ShiftModifier));
    QCOMPARE(keys.grabbedCount(), 2);

    QVERIFY(press(QStringLiteral("ctrl+F7")));
    QTRY_COMPARE(seen.wParams.size(), 1);
    QCOMPARE(messages.at(0), quint32(786));
    QCOMPARE(seen.wParams.at(0), 1);
    QCOMPARE(seen.lParams.at(0), qint64(0x76) << 16 | 0x2);

    // The same chord with Caps Lock on, and one with two modifiers.
    QVERIFY(press(QStringLiteral("Caps_Lock")));
    QVERIFY(press(QStringLiteral("ctrl+shift+a")));
    QTRY_COMPARE(seen.wParams.size(), 2);
    QCOMPARE(seen.lParams.at(1), qint64(0x41) << 16 | 0x6);
    QVERIFY(press(QStringLiteral("ctrl+F7")));
    QTRY_COMPARE(seen.wParams.size(), 3);
    QVERIFY(press(QStringLiteral("Caps_Lock")));

    // F7 without Ctrl is not the hot key.
    QVERIFY(press(QStringLiteral("F7")));
    // Released keys are free again: another grab takes them, and the old one hears nothing.
    keys.releaseAll();
    QCOMPARE(keys.grabbedCount(), 0);
    QList<qint64> later;
    GlobalHotKeys next([&](quint32, qint64, qint64 l) { later << l; });
    QVERIFY(next.grab(5, 0x76, Qt::ControlModifier));
    QVERIFY(press(QStringLiteral("ctrl+F7")));
    QTRY_COMPARE(later.size(), 1);
    QCOMPARE(seen.wParams.size(), 3);
}

void tst_globalhotkeys::recordKeyStartsTheRecording()
{
    TestAppDir dir;
    ScreenWidth = 800;
    ScreenHeight = 600;
    writeShortcuts(QStringLiteral("info.ini"), {{HotKey::RecordS, "Ctrl+F8"}});
    ScriptedPrompts prompts;
    {
        Widget window;
        window.setQuitAction([] {});
        QCOMPARE(window.hotKey()->recordSKey, 0x77);
        QCOMPARE(window.globalHotKeys()->grabbedCount(), 1);
        QVERIFY(!window.upLoad()->startTimer.isActive());
        QVERIFY(press(QStringLiteral("ctrl+F8")));
        QTRY_VERIFY(window.upLoad()->startTimer.isActive());

        // "default" renews the grabs from the keys it works out.
        window.hotKey()->on_default_btn_clicked();
        QCOMPARE(window.globalHotKeys()->grabbedCount(), 1);
    }
    // The board window let its keys go at its end.
    GlobalHotKeys after([](quint32, qint64, qint64) {});
    QVERIFY(after.grab(1, 0x77, Qt::ControlModifier));
}

KOVA_TEST_MAIN(tst_globalhotkeys)
#include "tst_globalhotkeys.moc"
