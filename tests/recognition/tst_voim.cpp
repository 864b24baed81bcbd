/*
 * Drives the handwriting library through its C-style calls: strokes go in, posted events are run
 * by hand, then the result is read for items, labels and stroke ranges. Library creates the
 * handles a test needs and destroys them at its end. The callback record() gathers notifications
 * in the file-wide s_notices, with s_inCall telling it whether a stroke call is still under way.
 * Order matters: a mode must be set through ready() before strokes are accepted, and
 * sendPostedEvents() must run before a result covers them.
 */
#include "recognition/voim.h"
#include "recognition/voim_segment.h"
#include "tests/support/HandwritingStrokes.h"
#include "tests/support/KovaTest.h"

#include <QThread>

#include <memory>

// The handwriting library over zinnia: characters written by hand, a line split into
// characters, and notifications delivered from the event loop of the engine's thread.
class tst_voim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eachCharacterComesOutFirst_data();
    void eachCharacterComesOutFirst();
    void aLineOfThreeGivesThreeItems();
    void notificationsComeFromTheEventLoop();
    void badCallsFailCleanly();
};

namespace {

// The circumstances of one notification, noted when it arrives so that the test can judge them
// afterwards.
struct Notice
{
    int code;
    bool inCall;
    bool guiThread;
};
QVector<Notice> s_notices;
// Raised by Library::write() around its stroke calls; a notice recorded meanwhile came from inside
// the call, not from the event loop.
bool s_inCall = false;

void record(voim_Engine *, voim_Recognizer *, int code, unsigned char *flag)
{
    // A failed check returns from this callback alone, so the notice is not recorded and the
    // counts in the test fail as well.
    QVERIFY(flag && *flag);
    s_notices.append({code, s_inCall, QThread::currentThread() == qApp->thread()});
}

QString confFile(const char *name)
{
    return qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/conf/") + QLatin1String(name);
}

// Engine, language manager and recogniser from the property files beside the program.
struct Library
{
    voim_Engine *engine = nullptr;
    voim_LanguageManager *manager = nullptr;
    voim_Recognizer *recognizer = nullptr;

    // Each step needs the handles of the steps before it. Nothing is checked here; ready() reports
    // a recogniser that could not be made.
    Library()
    {
        // The property list ends with a pair of null pointers.
        voim_Property lang[2] = {{const_cast<char *>("lang"), const_cast<char *>("zh-CN")},
                                 {nullptr, nullptr}};
        engine = voim_createEngine(QFile::encodeName(confFile("Engine.properties")), lang);
        manager = voim_createLanguageManager(
            engine, QFile::encodeName(confFile("LanguageManager.properties")), 0);
        recognizer = voim_createRecognizer(
            engine, manager, QFile::encodeName(confFile("Recognizer.properties")), 0);
        voim_refreshLanguageList(engine, manager);
        voim_setNotificationCallback(engine, recognizer, record, nullptr);
    }
    // Destroys in the reverse order of creation, since the recogniser was made from the manager
    // and the engine.
    ~Library()
    {
        voim_destroyRecognizer(engine, recognizer);
        voim_destroyLanguageManager(engine, manager);
        voim_destroyEngine(engine);
    }
    // Doubles as set-up: it chooses language and mode, without which strokes are refused. With no
    // recogniser the mode call is skipped.
    bool ready() { return recognizer && voim_setMode(engine, recognizer, "zh-CN", "text"); }

    void write(const HandwritingStrokes::Character &strokes)
    {
        s_inCall = true;
        for (const HandwritingStrokes::Stroke &s : strokes) {
            QVector<float> x, y;
            for (const QPoint &p : s) {
                x.append(p.x());
                y.append(p.y());
            }
            QVERIFY(voim_addStroke(engine, recognizer, x.constData(), 1, y.constData(), 1, s.size()));
        }
        s_inCall = false;
    }

    // Asks twice: a null buffer yields the size needed, then a buffer of that size is filled. A
    // size of zero or the error value -1 gives an empty string. Reading stops at the first zero
    // byte, so a terminator counted in the size stays out of the text.
    QString label(voim_Result *result, int item, int candidate)
    {
        const int size = voim_getItemCandidateLabel(engine, result, item, candidate, nullptr, 0, "UTF-8");
        if (size <= 0)
            return QString();
        QByteArray bytes(size, '\0');
        voim_getItemCandidateLabel(engine, result, item, candidate, bytes.data(), size_t(size), "UTF-8");
        return QString::fromUtf8(bytes.constData());
    }
};
}

void tst_voim::initTestCase()
{
    QVERIFY2(QFile::exists(confFile("Engine.properties")), "the property files lie beside the program");
    // Other tests look characters up with value(), which returns no strokes for a missing key, so
    // the set is checked up front. If this slot fails, Qt Test runs none of the others.
    QCOMPARE(HandwritingStrokes::load().size(), 8);
}

void tst_voim::eachCharacterComesOutFirst_data()
{
    QTest::addColumn<QString>("character");
    for (const QString &c : HandwritingStrokes::load().keys())
        QTest::newRow(c.toUtf8().constData()) << c;
}

void tst_voim::eachCharacterComesOutFirst()
{
    QFETCH(QString, character);
    Library lib;
    QVERIFY(lib.ready());
    const auto strokes = HandwritingStrokes::load().value(character);
    // Written anywhere on the screen, at the size a teacher writes.
    lib.write(HandwritingStrokes::placed(strokes, QPoint(350, 420)));
    // Runs the recognition that the strokes queued; the event loop itself is not running in this
    // test.
    QCoreApplication::sendPostedEvents();
    voim_Result *result = voim_getResult(lib.engine, lib.recognizer, 0, 1);
    QCOMPARE(voim_getItemCount(lib.engine, result), 1);
    QCOMPARE(lib.label(result, 0, 0), character);
    QVERIFY(voim_getItemCandidateCount(lib.engine, result, 0) <= 4);
    QCOMPARE(voim_getItemInkElementFirstStroke(lib.engine, result, 0, 0), 0);
    // The last stroke is an inclusive index: a character of two strokes covers 0 to 1.
    QCOMPARE(voim_getItemInkElementLastStroke(lib.engine, result, 0, 0), strokes.size() - 1);
}

void tst_voim::aLineOfThreeGivesThreeItems()
{
    Library lib;
    QVERIFY(lib.ready());
    const auto all = HandwritingStrokes::load();
    // The characters stand 220 apart and differ by up to 10 in height, as on an uneven handwritten
    // line.
    lib.write(HandwritingStrokes::placed(all.value(QStringLiteral("十")), QPoint(100, 300)));
    lib.write(HandwritingStrokes::placed(all.value(QStringLiteral("人")), QPoint(320, 305)));
    lib.write(HandwritingStrokes::placed(all.value(QStringLiteral("口")), QPoint(540, 295)));
    QCoreApplication::sendPostedEvents();
    voim_Result *result = voim_getResult(lib.engine, lib.recognizer, 0, 1);
    QCOMPARE(voim_getItemCount(lib.engine, result), 3);
    const QString expected[3] = {QStringLiteral("十"), QStringLiteral("人"), QStringLiteral("口")};
    // Stroke numbers run on across the line: two strokes, two strokes, then three, so the third
    // item covers 4 to 6.
    const int first[3] = {0, 2, 4};
    const int last[3] = {1, 3, 6};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lib.label(result, i, 0), expected[i]);
        QCOMPARE(voim_getItemInkElementFirstStroke(lib.engine, result, i, 0), first[i]);
        QCOMPARE(voim_getItemInkElementLastStroke(lib.engine, result, i, 0), last[i]);
    }
}

void tst_voim::notificationsComeFromTheEventLoop()
{
    Library lib;
    QVERIFY(lib.ready());
    // The list is shared by the whole file and may hold notices from earlier tests.
    s_notices.clear();
    const auto ten = HandwritingStrokes::load().value(QStringLiteral("十"));
    lib.write(ten);
    // Adding strokes must only queue the work; a notice at this point would mean the callback ran
    // inside the call.
    QVERIFY(s_notices.isEmpty());
    QCoreApplication::sendPostedEvents();
    // Two strokes given in one go are recognised once.
    QCOMPARE(s_notices.size(), 2);
    QCOMPARE(s_notices[0].code, int(VOIM_NOTIFY_RESULT));
    QCOMPARE(s_notices[1].code, int(VOIM_NOTIFY_IDLE));
    for (const Notice &n : s_notices)
        QVERIFY(!n.inCall && n.guiThread);

    // Work cancelled before it runs reports nothing; the strokes stay for the next one.
    s_notices.clear();
    lib.write({ten.first()});
    voim_cancel(lib.engine, lib.recognizer);
    QCoreApplication::sendPostedEvents();
    QVERIFY(s_notices.isEmpty());
    lib.write({ten.last()});
    QCoreApplication::sendPostedEvents();
    voim_Result *result = voim_getResult(lib.engine, lib.recognizer, 0, 1);
    // Strokes 0 and 1 came from the first writing, 2 was kept despite the cancel and 3 is the new
    // one.
    QCOMPARE(voim_getItemInkElementLastStroke(lib.engine, result, 0, 0), 3);

    // A commit forgets the strokes and starts afresh with a reset.
    s_notices.clear();
    voim_commit(lib.engine, lib.recognizer);
    // The result is gone at once, before the posted reset notice has been delivered.
    QVERIFY(!voim_getResult(lib.engine, lib.recognizer, 0, 1));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(s_notices.size(), 1);
    QCOMPARE(s_notices[0].code, int(VOIM_NOTIFY_RESET));
    lib.write(ten);
    QCoreApplication::sendPostedEvents();
    result = voim_getResult(lib.engine, lib.recognizer, 0, 1);
    // Numbering starts again at 0, so two strokes end at 1; without the commit they would end at
    // 5.
    QCOMPARE(voim_getItemInkElementLastStroke(lib.engine, result, 0, 0), 1);
}

void tst_voim::badCallsFailCleanly()
{
    Library lib;
    // No language chosen yet: a stroke is refused.
    const float x[2] = {1, 2};
    QVERIFY(!voim_addStroke(lib.engine, lib.recognizer, x, 1, x, 1, 2));
    QCOMPARE(voim_getError(lib.engine), int(VOIM_INVALID_STATE));
    // Neither an unknown language nor an unsupported mode is taken, and ready() below shows that a
    // valid choice still works afterwards.
    QVERIFY(!voim_setMode(lib.engine, lib.recognizer, "xx-XX", "text"));
    QVERIFY(!voim_setMode(lib.engine, lib.recognizer, "zh-CN", "shape"));
    QVERIFY(!voim_getLanguage(lib.engine, lib.manager, "xx-XX"));
    QVERIFY(lib.ready());
    // A stroke without points is a bad argument, a different error from the missing mode above.
    QVERIFY(!voim_addStroke(lib.engine, lib.recognizer, x, 1, x, 1, 0));
    QCOMPARE(voim_getError(lib.engine), int(VOIM_INVALID_ARGUMENT));
    // Provides one real item, so that the failures below come from the arguments and not from an
    // empty result.
    lib.write({{QPoint(10, 10), QPoint(200, 12)}});
    QCoreApplication::sendPostedEvents();
    voim_Result *result = voim_getResult(lib.engine, lib.recognizer, 0, 1);
    char small[2];
    // A buffer that is too small gives -1 rather than a shortened label.
    QCOMPARE(voim_getItemCandidateLabel(lib.engine, result, 0, 0, small, sizeof small, "UTF-8"), -1);
    QCOMPARE(voim_getItemCandidateLabel(lib.engine, result, 0, 0, nullptr, 0, "UTF-16"), -1);
    QCOMPARE(voim_getItemCandidateLabel(lib.engine, result, 5, 0, nullptr, 0, "UTF-8"), -1);
    QCOMPARE(voim_getItemInkElementFirstStroke(lib.engine, result, -1, 0), -1);
    QVERIFY(!voim_createLanguageManager(lib.engine, "/nonexistent/LanguageManager.properties", 0));
    QVERIFY(!voim_createEngine("/nonexistent/Engine.properties", nullptr));
}

KOVA_TEST_MAIN(tst_voim)
#include "tst_voim.moc"
