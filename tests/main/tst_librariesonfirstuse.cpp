/*
 * Runs one small real task per feature and checks that its C library is absent from the process's
 * memory map before and present after. A table pairs each task with the library it should bring
 * in, and the data-driven test walks the table by index. The task runs on a worker thread, while
 * the checks stay on the test's own thread. The rows share one process, so a task that also mapped
 * a later row's library would make that row fail its first check.
 */
#include "cloud/NettleLibrary.h"
#include "cloud/desBlockCipher.h"
#include "items/RecognitionEngineLibrary.h"
#include "platform/AlsaLibrary.h"
#include "platform/PcmOutput.h"
#include "platform/XTestLibrary.h"
#include "recognition/ZinniaLibrary.h"
#include "recognition/voim.h"
#include "tests/support/KovaTest.h"

#include <QFile>

#include <functional>
#include <thread>
#include <vector>

namespace {

// Looks for the text anywhere in the map, so a versioned file name matches as well. An unreadable
// map counts as not mapped, which makes the check after the use fail.
bool firstUseMapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

QByteArray firstUseConf(const char *name)
{
    return QFile::encodeName(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/conf/")
                             + QLatin1String(name));
}

// FIPS 46's worked example, there and back.
bool firstUseCipher()
{
    const QByteArray key = QByteArray::fromHex("133457799bbcdff1");
    const QByteArray plain = QByteArray::fromHex("0123456789abcdef");
    QByteArray out(8, '\0');
    QByteArray back(8, '\0');
    const auto bytes = [](const QByteArray &b) { return reinterpret_cast<const quint8 *>(b.constData()); };
    // The first argument is false to encrypt and true to decrypt. Comparing with the published
    // result as well as the round trip catches a cipher that merely undoes its own mistake.
    return desBlockCipher(false, DesEcb, bytes(plain), 8, bytes(key), 8, reinterpret_cast<quint8 *>(out.data()), 8, nullptr)
        && out == QByteArray::fromHex("85e813540f0ab405")
        && desBlockCipher(true, DesEcb, bytes(out), 8, bytes(key), 8, reinterpret_cast<quint8 *>(back.data()), 8, nullptr)
        && back == plain;
}

// A tenth of a second of silence into the device that discards it.
bool firstUseSound()
{
    PcmOutput output(QStringLiteral("null"));
    if (!output.open(2, 44100, 4096, 2))
        return false;
    // 8820 samples over 2 channels are 4410 frames, 0.1 s at 44100 a second; write() is given the
    // count of samples, not of bytes.
    const std::vector<int16_t> silence(8820, 0);
    const bool written = output.write(silence.data(), int(silence.size()));
    output.close();
    return written;
}

// Without an X server only the entry points can be asked for; keys are sent on one in
// tst_pagekeys.
bool firstUseKeys()
{
    return XTestLibrary::entries() && XTestLibrary::failure().isEmpty();
}

bool firstUseHandwriting()
{
    voim_Property lang[2] = {{const_cast<char *>("lang"), const_cast<char *>("zh-CN")}, {nullptr, nullptr}};
    voim_Engine *engine = voim_createEngine(firstUseConf("Engine.properties"), lang);
    voim_LanguageManager *manager = voim_createLanguageManager(engine, firstUseConf("LanguageManager.properties"), 0);
    voim_Recognizer *recognizer = voim_createRecognizer(engine, manager, firstUseConf("Recognizer.properties"), 0);
    voim_refreshLanguageList(engine, manager);
    // Setting the mode is the step that needs zinnia, so creating the objects alone would not
    // prove that it loaded. The result is kept while they are destroyed, the engine last.
    const bool ready = recognizer && voim_setMode(engine, recognizer, "zh-CN", "text");
    voim_destroyRecognizer(engine, recognizer);
    voim_destroyLanguageManager(engine, manager);
    voim_destroyEngine(engine);
    return ready;
}

bool firstUseRecognition()
{
    const RecognitionEngineLibrary::Entries *vo = RecognitionEngineLibrary::entries();
    if (!vo)
        return false;
    voEngine engine = vo->createEngine(VO_ENGINE_VERSION);
    const voReference recognizer = engine ? vo->createObject(engine, VO_ShapeRecognizer) : nullptr;
    const bool made = recognizer && vo->getType(engine, recognizer) == VO_ShapeRecognizer
                      && vo->releaseObject(engine, recognizer);
    // The handle is used once more after the engine is destroyed, to see that the library no
    // longer knows it.
    return made && vo->destroyEngine(engine) && vo->getError(engine) == VO_NO_SUCH_ENGINE;
}

// One row: the tag shown in results, the text to look for in the memory map, and the task. The
// leading slash in the text ties the match to the start of a file name.
struct FirstUse
{
    const char *name;
    const char *library;
    std::function<bool()> use;
};

const FirstUse FirstUses[] = {
    {"cipher", "/libnettle.so", firstUseCipher},
    {"sound", "/libasound.so", firstUseSound},
    {"keys", "/libXtst.so", firstUseKeys},
    {"handwriting", "/libzinnia.so", firstUseHandwriting},
    {"recognition", "/libMyScriptEngine.so", firstUseRecognition},
};

}

// The core links none of these C libraries: each is mapped by its feature's first use,
// made here on a worker thread, and then works as a linked one did.
class tst_librariesonfirstuse : public QObject
{
    Q_OBJECT
private slots:
    void firstUseLoadsTheLibrary_data();
    void firstUseLoadsTheLibrary();
};

void tst_librariesonfirstuse::firstUseLoadsTheLibrary_data()
{
    QTest::addColumn<int>("row");
    // The index is passed instead of the struct, which would have to be declared as a metatype to
    // be a column.
    for (int i = 0; i < int(std::size(FirstUses)); ++i)
        QTest::newRow(FirstUses[i].name) << i;
}

void tst_librariesonfirstuse::firstUseLoadsTheLibrary()
{
    QFETCH(int, row);
    const FirstUse &first = FirstUses[row];
    // Must come before the worker starts; a library already mapped would make the check after it
    // meaningless.
    QVERIFY2(!firstUseMapped(first.library), first.library);
    bool worked = false;
    // The lambda writes to a local by reference, so join() has to come before both the reading of
    // worked and the end of this function.
    std::thread worker([&] { worked = first.use(); });
    worker.join();
    QVERIFY(worked);
    QVERIFY2(firstUseMapped(first.library), first.library);
}

KOVA_TEST_MAIN(tst_librariesonfirstuse)
#include "tst_librariesonfirstuse.moc"
