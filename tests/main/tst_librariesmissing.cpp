/*
 * Drives the cipher, sound, key, handwriting and recognition code while the settings name library
 * files that do not exist, and expects ordinary failure results. The settings are written once,
 * before the first test, with paths inside a test folder that is kept until the last test is done.
 * Most tests go through the features' own calls. The closing data-driven test asks the loaders for
 * their failure text and searches the process's memory map for a library that came in after all.
 */
#include "cloud/NettleLibrary.h"
#include "cloud/desBlockCipher.h"
#include "cloud/desStringCipher.h"
#include "items/EquationWidget.h"
#include "items/GraphScript.h"
#include "items/RecognitionEngineLibrary.h"
#include "main/ProgramGlobals.h"
#include "platform/AlsaLibrary.h"
#include "platform/AlsaPcmSource.h"
#include "platform/InstallSettings.h"
#include "platform/KeySender.h"
#include "platform/PcmInput.h"
#include "platform/PcmOutput.h"
#include "platform/XTestLibrary.h"
#include "recognition/ZinniaLibrary.h"
#include "recognition/voim.h"
#include "tests/board/BoardRoad.h"
#include "tests/recognition/EquationWriting.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QFile>
#include <QSettings>

#include <memory>

namespace {

QByteArray librariesMissingMaps()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

QByteArray librariesMissingConf(const char *name)
{
    return QFile::encodeName(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/conf/")
                             + QLatin1String(name));
}

// Each name serves twice, as the key under Libraries/ and within the file name, as in
// libnettle.so.
const char *const LibrariesMissingKeys[] = {"nettle", "asound", "Xtst", "zinnia", "MyScriptEngine"};

}

// An installation whose C libraries loaded on first use are not where its settings say:
// nettle, ALSA, X's test extension, zinnia and the recognition engine. Each first use
// fails the way its callers already handle a refusal, and says which file is missing;
// no library is found by its name instead. On a real X server, where keys could be sent.
class tst_librariesmissing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void ciphersRefuse();
    void soundDevicesDoNotOpen();
    void keysAreNotSent();
    void handwritingHasNoModel();
    void recognitionsDoNotStart();
    void eachSaysWhichFileIsMissing_data();
    void eachSaysWhichFileIsMissing();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void tst_librariesmissing::initTestCase()
{
    // The folder comes first because the paths stored below are built from it.
    m_dir = std::make_unique<TestAppDir>();
    QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
    for (const char *name : LibrariesMissingKeys)
        settings.setValue(QStringLiteral("Libraries/") + QLatin1String(name),
                          m_dir->file(QStringLiteral("lib%1.so").arg(QLatin1String(name))));
    // Written out now, so that code opening the settings file for itself finds these paths at the
    // first use of a library.
    settings.sync();
}

void tst_librariesmissing::cleanupTestCase()
{
    m_dir.reset();
}

void tst_librariesmissing::ciphersRefuse()
{
    const QByteArray key("wqmv5937");
    const QByteArray plain("8 bytes!");
    // A refusal returns 0 and leaves the output alone; the x bytes would give away a partial
    // write.
    QByteArray out(8, 'x');
    QCOMPARE(desBlockCipher(false, DesEcb, reinterpret_cast<const quint8 *>(plain.constData()), 8,
                            reinterpret_cast<const quint8 *>(key.constData()), 8,
                            reinterpret_cast<quint8 *>(out.data()), 8, nullptr),
             0);
    QCOMPARE(out, QByteArray(8, 'x'));
    // No remembered password is written.
    QByteArray text("left over");
    QVERIFY(desStringCipher(0, "secret", key.constData(), text) != DesDone);
    // The old content must be gone as well, or a caller ignoring the result would store "left
    // over" as the ciphered text.
    QVERIFY(text.isEmpty());
}

void tst_librariesmissing::soundDevicesDoNotOpen()
{
    // ALSA's null device needs no sound card, so a failed open here points to the library and not
    // to the machine.
    PcmOutput output(QStringLiteral("null"));
    QVERIFY(!output.open(2, 44100));
    QVERIFY(!output.isOpen());
    // Calls on an output that did not open have to be harmless, since callers may still pause, ask
    // for space or close.
    QVERIFY(!output.pause());
    QCOMPARE(output.freeBytes(), 0);
    output.close();

    PcmInput input(QStringLiteral("null"));
    QVERIFY(!input.open(1, 16000));
    QCOMPARE(input.pendingBytes(), 0);

    // The recorder's source tells why in its error text.
    AlsaPcmSource source(QStringLiteral("null"));
    QString error;
    QVERIFY(!source.open(&error));
    // The text has to name both the device asked for and the library file that could not be
    // loaded.
    QVERIFY2(error.startsWith(QStringLiteral("null: ")) && error.contains(QStringLiteral("libasound.so")),
             qPrintable(error));
    QCOMPARE(source.read(nullptr, 0), -1);
}

void tst_librariesmissing::keysAreNotSent()
{
    // Checked first, because on another platform sendKey could fail for want of an X server and
    // the test would prove nothing.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(!KeySender::sendKey(KeySender::PageDown));
}

void tst_librariesmissing::handwritingHasNoModel()
{
    // A pair of null pointers ends the property list, so it must stay last.
    voim_Property lang[2] = {{const_cast<char *>("lang"), const_cast<char *>("zh-CN")}, {nullptr, nullptr}};
    voim_Engine *engine = voim_createEngine(librariesMissingConf("Engine.properties"), lang);
    QVERIFY(engine);
    voim_LanguageManager *manager
        = voim_createLanguageManager(engine, librariesMissingConf("LanguageManager.properties"), 0);
    voim_Recognizer *recognizer
        = voim_createRecognizer(engine, manager, librariesMissingConf("Recognizer.properties"), 0);
    QVERIFY(recognizer);
    voim_refreshLanguageList(engine, manager);
    // Engine and recognizer are made even without zinnia; its absence first shows when a mode is
    // set, as an I/O failure.
    QVERIFY(!voim_setMode(engine, recognizer, "zh-CN", "text"));
    QCOMPARE(voim_getError(engine), int(VOIM_IO_FAILURE));
    // The engine goes last because destroying the other two still takes it as an argument.
    voim_destroyRecognizer(engine, recognizer);
    voim_destroyLanguageManager(engine, manager);
    voim_destroyEngine(engine);
}

void tst_librariesmissing::recognitionsDoNotStart()
{
    ScreenWidth = 800;
    ScreenHeight = 600;
    PenStyle style;
    style.penWidth = 3;
    GraphScript pen(style, 10, 10);
    QVERIFY(!pen.setupEngine());

    // The teacher writes "1+2=3" and asks for it: a message, and no formula.
    ScriptedPrompts prompts;
    // The prompts object is made before the widget, so it is in place when recognition asks for
    // its message.
    EquationWidget w(nullptr);
    eqink::Hand hand;
    drawStrokes(w, EquationWriting::points(EquationWriting::cases()[0].write(hand)));
    w.RecogSlot();
    QVERIFY(w.pictures().isEmpty());
    // One message exactly: a second would mean that two layers report the same failure.
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().text, RecognitionEngineLibrary::missingText());
}

void tst_librariesmissing::eachSaysWhichFileIsMissing_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("file");
    const auto row = [this](const char *key, bool loaded, const QString &failure) {
        QTest::newRow(key) << loaded << failure << m_dir->file(QStringLiteral("lib%1.so").arg(QLatin1String(key)));
    };
    // entries() gives a pointer that converts to the bool column, so null counts as not loaded.
    row("nettle", NettleLibrary::entries(), NettleLibrary::failure());
    row("asound", AlsaLibrary::entries(), AlsaLibrary::failure());
    row("Xtst", XTestLibrary::entries(), XTestLibrary::failure());
    row("zinnia", ZinniaLibrary::entries(), ZinniaLibrary::failure());
    row("MyScriptEngine", RecognitionEngineLibrary::entries(), RecognitionEngineLibrary::failure());
}

void tst_librariesmissing::eachSaysWhichFileIsMissing()
{
    QFETCH(bool, loaded);
    QFETCH(QString, failure);
    QFETCH(QString, file);
    QVERIFY(!loaded);
    QVERIFY2(failure.contains(file), qPrintable(failure));
    // The row's tag rebuilds the file name, so tags must stay equal to the settings keys. A
    // versioned file such as libasound.so.2 contains the same text and would be caught too.
    const QByteArray library = "/lib" + QByteArray(QTest::currentDataTag()) + ".so";
    QVERIFY2(!librariesMissingMaps().contains(library), library.constData());
}

KOVA_TEST_MAIN(tst_librariesmissing)
#include "tst_librariesmissing.moc"
