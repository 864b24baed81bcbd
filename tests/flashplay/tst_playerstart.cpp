// What the player decides before its page runs: the web engine's switches, how its frames
// are shown, and which of the emulator's modules the page loads and compiles while the
// emulator starts.
#include "flashplay/EngineFlags.h"
#include "flashplay/PlayerFiles.h"
#include "tests/support/KovaTest.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

// Encodes n as unsigned LEB128, the form wasm uses for sizes and counts: seven bits a byte, lowest
// first, with the top bit set while more follow. 300 comes out as ac 02. The do loop runs once
// even for 0, which still needs its one zero byte.
QByteArray leb(quint32 n)
{
    QByteArray out;
    do {
        quint8 byte = n & 0x7f;
        n >>= 7;
        out += char(n ? byte | 0x80 : byte);
    } while (n);
    return out;
}

// The size written counts the payload alone, not the id or the size bytes themselves, so a reader
// can step over a section by moving that many bytes on.
QByteArray section(int id, const QByteArray &payload)
{
    return char(id) + leb(payload.size()) + payload;
}

QByteArray named(const QByteArray &name)
{
    // The length is counted in bytes and no terminator follows, so a reader depends on this number
    // to find the end of the name.
    return leb(name.size()) + name;
}

// A custom "target_features" section; each entry is its prefix and name, as "+simd128".
QByteArray featureSection(const QList<QByteArray> &entries)
{
    // After the section's own name comes the number of entries, then for each one a bare prefix
    // byte and a length-prefixed name: "+simd128" becomes '+', 7, "simd128".
    QByteArray payload = named("target_features") + leb(entries.size());
    for (const QByteArray &e : entries)
        payload += e.left(1) + named(e.mid(1));
    return section(0, payload);
}

// The wasm magic and version 1. The length has to be given because the text starts with a zero
// byte; taken as a C string it would be empty.
const QByteArray Header("\0asm\1\0\0\0", 8);
// A type section and a code-sized section the reader has to step over.
const QByteArray Body = section(1, QByteArray::fromHex("0160000000")) + section(10, QByteArray(300, '\x0b'));

// A short write counts as failure too. The file is closed when f goes out of scope, so its bytes
// are on disk before the caller lets anything read them.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Qt Test runs each test once for every row its _data partner adds. Apart from the page test,
// which writes module files into a temporary folder, the tests work on values in memory, and no
// web engine is started.
class tst_playerstart : public QObject
{
    Q_OBJECT
private slots:
    void engineFlags_data();
    void engineFlags();
    void audioServiceAtStart_data();
    void audioServiceAtStart();
    void rendering_data();
    void rendering();
    void moduleFeatures_data();
    void moduleFeatures();
    void pageNamesThePlainModule_data();
    void pageNamesThePlainModule();
};

void tst_playerstart::engineFlags_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("expected");
    // The two values are joined by a tab. A space would end the switch there and leave the second
    // value standing as a switch of its own.
    const QByteArray own = "--js-flags=--wasm-lazy-compilation\t--no-wasm-tier-up";
    QTest::newRow("nothing set") << QByteArray() << own;
    QTest::newRow("only spaces") << QByteArray("  ") << own;
    QTest::newRow("other switches kept") << QByteArray("--disable-gpu --lang=de")
                                         << "--disable-gpu --lang=de " + own;
    QTest::newRow("the user's js flags win") << QByteArray("--js-flags=--expose-gc") << QByteArray("--js-flags=--expose-gc");
    QTest::newRow("js flags among others") << QByteArray("--disable-gpu --js-flags=--stack-size=900 --lang=de")
                                           << QByteArray("--disable-gpu --js-flags=--stack-size=900 --lang=de");
    QTest::newRow("js flags without a value") << QByteArray("--js-flags") << QByteArray("--js-flags");
    // The name must match in full, up to its end or an equals sign. This longer name is somebody
    // else's switch, so the player's own is still added.
    QTest::newRow("a switch only named alike") << QByteArray("--js-flags-extra=1") << "--js-flags-extra=1 " + own;
}

void tst_playerstart::engineFlags()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, expected);
    const QByteArray flags = playerEngineFlags(user);
    QCOMPARE(flags, expected);
    // Split at spaces as the engine splits it: one JavaScript switch, and ours carries
    // both of its values.
    QByteArrayList jsFlags;
    // Splitting at the space character alone keeps the tab inside its word, so a tab turned into a
    // space by mistake would show up below as a missing second value.
    for (const QByteArray &word : flags.split(' ')) {
        if (word == "--js-flags" || word.startsWith("--js-flags="))
            jsFlags << word;
    }
    QCOMPARE(jsFlags.size(), 1);
    // Rows where the user gave the switch are left out, as their values are the user's. The 11
    // characters cut off are "--js-flags=", and simplified() turns the tab into a space for the
    // split.
    if (!user.contains("--js-flags=") && user != "--js-flags")
        QCOMPARE(jsFlags.first().mid(11).simplified().split(' '),
                 QByteArrayList({"--wasm-lazy-compilation", "--no-wasm-tier-up"}));
}

void tst_playerstart::audioServiceAtStart_data()
{
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray js = "--js-flags=--wasm-lazy-compilation\t--no-wasm-tier-up";
    QTest::newRow("nothing set") << QByteArray() << QByteArray("--enable-features=AudioServiceLaunchOnStartup");
    // The input is what playerEngineFlags gives when the user sets nothing, so this row covers the
    // two functions applied one after the other.
    QTest::newRow("after the player's own switches") << js << js + " --enable-features=AudioServiceLaunchOnStartup";
    QTest::newRow("joins the user's features")
        << QByteArray("--enable-features=A,B --lang=de")
        << QByteArray("--enable-features=A,B,AudioServiceLaunchOnStartup --lang=de");
    // Where a switch is repeated, the earlier one has no effect, so a feature added to the first
    // list would be lost. The first list must also come through unchanged.
    QTest::newRow("the last of repeated switches, which the engine reads")
        << QByteArray("--enable-features=A --enable-features=B")
        << QByteArray("--enable-features=A --enable-features=B,AudioServiceLaunchOnStartup");
    // Joining to an empty list must not leave a comma in front of the name.
    QTest::newRow("an empty feature list") << QByteArray("--enable-features=")
                                           << QByteArray("--enable-features=AudioServiceLaunchOnStartup");
    QTest::newRow("already there") << QByteArray("--enable-features=AudioServiceLaunchOnStartup,C")
                                   << QByteArray("--enable-features=AudioServiceLaunchOnStartup,C");
    // A feature the user disabled must not be enabled again, so the whole text comes back as it
    // was.
    QTest::newRow("the user turned it off") << QByteArray("--disable-features=X,AudioServiceLaunchOnStartup")
                                            << QByteArray("--disable-features=X,AudioServiceLaunchOnStartup");
    QTest::newRow("a switch only named alike")
        << QByteArray("--enable-features-extra=1")
        << QByteArray("--enable-features-extra=1 --enable-features=AudioServiceLaunchOnStartup");
}

void tst_playerstart::audioServiceAtStart()
{
    QFETCH(QByteArray, flags);
    QFETCH(QByteArray, expected);
    QCOMPARE(withAudioServiceAtStart(flags), expected);
}

// Sharing contexts follows the backend and not the integration: the last row names an integration
// but still draws in software, so share stays false. A value the user chose is passed on as it is,
// and the integration becomes "none" just where it was left open and the backend is software.
void tst_playerstart::rendering_data()
{
    QTest::addColumn<QByteArray>("quickBackend");
    QTest::addColumn<QByteArray>("glIntegration");
    QTest::addColumn<QByteArray>("expectedBackend");
    QTest::addColumn<QByteArray>("expectedIntegration");
    QTest::addColumn<bool>("share");
    QTest::newRow("nothing chosen: no OpenGL at all") << QByteArray() << QByteArray() << QByteArray("software")
                                                      << QByteArray("none") << false;
    QTest::newRow("software chosen") << QByteArray("software") << QByteArray() << QByteArray("software")
                                     << QByteArray("none") << false;
    QTest::newRow("OpenGL chosen: contexts shared, integration left alone")
        << QByteArray("opengl") << QByteArray() << QByteArray("opengl") << QByteArray() << true;
    QTest::newRow("both chosen") << QByteArray("rhi") << QByteArray("xcb_egl") << QByteArray("rhi")
                                 << QByteArray("xcb_egl") << true;
    QTest::newRow("only the integration chosen") << QByteArray() << QByteArray("xcb_glx") << QByteArray("software")
                                                 << QByteArray("xcb_glx") << false;
}

void tst_playerstart::rendering()
{
    QFETCH(QByteArray, quickBackend);
    QFETCH(QByteArray, glIntegration);
    QFETCH(QByteArray, expectedBackend);
    QFETCH(QByteArray, expectedIntegration);
    QFETCH(bool, share);
    const PlayerRendering r = playerRendering(quickBackend, glIntegration);
    QCOMPARE(r.quickBackend, expectedBackend);
    QCOMPARE(r.glIntegration, expectedIntegration);
    QCOMPARE(r.shareGlContexts, share);
}

// The rows below "not a module" and that one itself must give ok false and an empty list; a broken
// file may not yield the features read before the fault.
void tst_playerstart::moduleFeatures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("features");
    QTest::newRow("no feature section") << Header + Body << true << QStringList();
    QTest::newRow("used and required features")
        << Header + Body + featureSection({"+mutable-globals", "=sign-ext"}) << true
        << QStringList{"mutable-globals", "sign-ext"};
    // The minus prefix marks a feature the module must not be combined with, so its name is
    // dropped. This row also puts the feature section ahead of the others, since its place in the
    // file is not fixed.
    QTest::newRow("a disallowed feature is not one it has")
        << Header + featureSection({"+simd128", "-reference-types"}) + Body << true << QStringList{"simd128"};
    QTest::newRow("other custom sections stepped over")
        << Header + section(0, named("name") + QByteArray(50, 'x')) + Body + featureSection({"+bulk-memory"})
        << true << QStringList{"bulk-memory"};
    // The sections after the header are well formed, so the first eight bytes alone have to turn
    // this file away.
    QTest::newRow("not a module") << QByteArray("FWS\x0a\0\0\0\0", 8) + Body << false << QStringList();
    QTest::newRow("empty file") << QByteArray() << false << QStringList();
    // The size byte promises 30 bytes, but the cut at 20 leaves 18 after the id and size.
    QTest::newRow("a section longer than the file") << Header + section(10, QByteArray(30, '\0')).left(20) << false
                                                    << QStringList();
    // The name claims 40 bytes where its section has 4 left. Body adds 310 more bytes behind it,
    // so a check against the end of the file would pass; the bound has to be the end of the
    // section.
    QTest::newRow("a feature name past its section")
        << Header + section(0, named("target_features") + leb(1) + "+" + leb(40) + "simd") + Body << false
        << QStringList();
    // Every size byte has its top bit set. A 32-bit number takes at most five bytes, so the reader
    // must give up and not keep shifting.
    QTest::newRow("a size that never ends") << Header + QByteArray("\x0a\xff\xff\xff\xff\xff\xff", 7) << false
                                            << QStringList();
}

void tst_playerstart::moduleFeatures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QStringList, features);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // Starts as the opposite of the expected answer, so the comparison below fails if the function
    // forgets to set it.
    bool read = !ok;
    QCOMPARE(wasmEnabledFeatures(buffer, &read), features);
    QCOMPARE(read, ok);
}

// In these rows the module with the fewest features is the plain one, whichever they are: one
// beats four, none beats one, and one against one names nobody. A lone readable module is taken
// even with two features.
void tst_playerstart::pageNamesThePlainModule_data()
{
    QTest::addColumn<QStringList>("files");   // name=features, "+" parted; "bad": no module
    QTest::addColumn<QString>("plain");
    QTest::newRow("the one without extensions")
        << QStringList{"0a.wasm=mutable-globals+simd128+reference-types+bulk-memory", "9f.wasm=mutable-globals"}
        << "9f.wasm";
    QTest::newRow("order of names does not matter")
        << QStringList{"0a.wasm=mutable-globals", "9f.wasm=mutable-globals+simd128"} << "0a.wasm";
    QTest::newRow("a broken file is no candidate")
        << QStringList{"0a.wasm=bad", "9f.wasm=simd128+bulk-memory"} << "9f.wasm";
    QTest::newRow("a module without a feature section")
        << QStringList{"0a.wasm=", "9f.wasm=simd128"} << "0a.wasm";
    QTest::newRow("two alike: none stands out") << QStringList{"0a.wasm=sign-ext", "9f.wasm=simd128"}
                                                << "";
    // Both files get the bytes of a valid module, because nothing follows their equals sign. Their
    // names alone must rule them out.
    QTest::newRow("other files are not modules") << QStringList{"ruffle.js=", "0a.wasm.map="} << "";
    QTest::newRow("no modules") << QStringList() << "";
}

void tst_playerstart::pageNamesThePlainModule()
{
    QFETCH(QStringList, files);
    QFETCH(QString, plain);
    QTemporaryDir dir;
    for (const QString &f : files) {
        const QString name = f.section('=', 0, 0);
        const QString spec = f.section('=', 1);
        QList<QByteArray> entries;
        for (const QString &feature : spec.split('+', Qt::SkipEmptyParts))
            entries << "+" + feature.toLatin1();
        // An empty spec leaves the feature section out altogether, which is different from writing
        // one with no entries.
        const QByteArray bytes = spec == "bad" ? QByteArray("not a module")
                                               : Header + Body + (spec.isEmpty() ? QByteArray() : featureSection(entries));
        QVERIFY(writeFile(dir.filePath(name), bytes));
    }
    // Created after the files are written, so the folder is complete whenever it is looked at. The
    // underscore keeps the name apart from the fetched column.
    PlayerFiles files_(dir.path());
    QCOMPARE(files_.plainModule(), plain);
    // The folder is dropped and the file name kept. The space and the # must survive the query; a
    // bare # would begin the fragment and cut the name short.
    const QUrlQuery query(files_.pageFor("/lessons/My film #1.swf"));
    QCOMPARE(query.queryItemValue("movie", QUrl::FullyDecoded), QString("My film #1.swf"));
    // An absent item also reads as an empty string, so the value check below could not tell a
    // missing module item from an empty one.
    QCOMPARE(query.hasQueryItem("module"), !plain.isEmpty());
    QCOMPARE(query.queryItemValue("module", QUrl::FullyDecoded), plain);
    // The page asks for the module under the emulator's folder, and it is served.
    if (!plain.isEmpty()) {
        // The modules lie directly in the folder given to PlayerFiles, so the ruffle part of the
        // address stands for that folder and is not a subfolder of it.
        const PlayerFiles::Answer answer = files_.resolve(QUrl("tzflash://player/ruffle/" + plain));
        QVERIFY(answer.found);
        QCOMPARE(answer.mimeType, QByteArray("application/wasm"));
    }
}

KOVA_TEST_MAIN(tst_playerstart)
#include "tst_playerstart.moc"
