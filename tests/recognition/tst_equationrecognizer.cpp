/*
 * Checks the path from ink to MathML. eqRecognise does a whole run: it attaches the two resources,
 * adds the rounded strokes, processes them and has the writer turn the result tree into text. The
 * data-driven test compares that text with the expected document for each equation, while the
 * others look at refused resources, a recogniser lacking its grammar, and empty input.
 */
#include "items/MathMLWriter.h"
#include "recognition/MyScriptEngine.h"
#include "tests/recognition/EquationWriting.h"
#include "tests/support/KovaTest.h"

#include <QFile>

// The equation recogniser through the engine's entry points: written equations give
// their parse trees, which the writer turns into MathML; the engine's objects all go.
class tst_equationrecognizer : public QObject
{
    Q_OBJECT
private slots:
    void writtenEquationsGiveTheirMathML_data();
    void writtenEquationsGiveTheirMathML();
    void resourcesAreChecked();
    void noInkGivesNoResult();
};

namespace {

struct EqBytes
{
    QByteArray data;
    int at = 0;
};

// Hands out the bytes in pieces and moves the position along. At the end the remaining count is 0,
// so 0 is returned and nothing is copied.
long eqRead(void *buffer, size_t count, void *user)
{
    auto *b = static_cast<EqBytes *>(user);
    const long n = long(qMin<qint64>(qint64(count), b->data.size() - b->at));
    memcpy(buffer, b->data.constData() + b->at, size_t(n));
    b->at += int(n);
    return n;
}

QByteArray eqResource(const char *name)
{
    // An unreadable file gives an empty array, so a wrong KOVA_BIN_DIR surfaces later as a failed
    // recognition and not here.
    QFile f(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/equation/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

voReference eqLoad(voEngine e, const QByteArray &bytes)
{
    EqBytes b{bytes, 0};
    return voLoadObject(e, eqRead, &b);
}

// One recognition as the equation window makes it; the MathML, or what went wrong.
QByteArray eqRecognise(const eqink::Ink &ink, voErrorCode *error = nullptr)
{
    voEngine e = voCreateEngine(VO_ENGINE_VERSION);
    voReference recognizer = voCreateObject(e, VO_EquationRecognizer);
    const auto *attach = static_cast<const voIAttachTarget *>(voGetInterface(e, VO_IAttachTarget));
    for (const char *name : {"equation-ak.res", "equation-grm-standard.res"}) {
        // Two resources are needed, and each reference is dropped as soon as it has been attached.
        voReference r = eqLoad(e, eqResource(name));
        attach->attach(e, recognizer, r);
        voReleaseObject(e, r);
    }
    voReference input = voCreateObject(e, VO_EquationInput);
    const auto *in = static_cast<const voIEquationInput *>(voGetInterface(e, VO_IEquationInput));
    for (const QVector<QPoint> &s : EquationWriting::points(ink)) {
        QVector<float> x, y;
        for (const QPoint &p : s) {
            x << float(p.x());
            y << float(p.y());
        }
        in->addStroke(e, input, x.constData(), 4, y.constData(), 4, x.size());
    }
    const auto *r = static_cast<const voIEquationRecognizer *>(voGetInterface(e, VO_IEquationRecognizer));
    QByteArray text;
    // A failed run and a run without a result both return empty text. Only the first writes to
    // error, so a caller that needs to tell them apart must set error beforehand.
    if (!r->process(e, recognizer, input, nullptr, nullptr)) {
        if (error)
            *error = voGetError(e);
    } else if (in->hasResult(e, input)) {
        voReference tree = in->getResult(e, input);
        // The first call has no buffer and only measures. The second writes into exactly n bytes
        // and must report the same n; if not, the text is replaced by a message that no expected
        // document equals, so the comparison fails visibly.
        const int n = equationToMathML(e, tree, nullptr, -1);
        text = QByteArray(qMax(n, 0), '\0');
        if (n > 0 && equationToMathML(e, tree, text.data(), n) != n)
            text = "length differs";
        voReleaseObject(e, tree);
    }
    voReleaseObject(e, input);
    voReleaseObject(e, recognizer);
    voDestroyEngine(e);
    return text;
}

}

void tst_equationrecognizer::writtenEquationsGiveTheirMathML_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<double>("jitter");
    const auto cases = EquationWriting::cases();
    // Rows carry an index into the case list instead of the case itself. Each of the five
    // equations gives two rows, one without jitter and one with another seed and a jitter of
    // 0.015, and both must lead to the same MathML.
    for (int i = 0; i < cases.size(); ++i) {
        QTest::newRow(cases[i].name) << i << 1u << 0.0;
        QTest::newRow(QByteArray(cases[i].name) + " by a shaky hand") << i << 5u << 0.015;
    }
}

void tst_equationrecognizer::writtenEquationsGiveTheirMathML()
{
    QFETCH(int, index);
    QFETCH(unsigned, seed);
    QFETCH(double, jitter);
    // The case is copied because cases() returns a temporary list; a reference into it would
    // dangle after this statement.
    const EquationWriting::Case c = EquationWriting::cases()[index];
    eqink::Hand hand;
    hand.seed = seed;
    hand.jitter = jitter;
    QCOMPARE(eqRecognise(c.write(hand)), c.mathML);
}

void tst_equationrecognizer::resourcesAreChecked()
{
    voEngine e = voCreateEngine(VO_ENGINE_VERSION);
    // Not a model, and a grammar that names no rule.
    QVERIFY(!eqLoad(e, "eqak 1\nnot a model"));
    QCOMPARE(voGetError(e), voErrorCode(VO_INVALID_RESOURCE));
    QVERIFY(!eqLoad(e, "grm 1\n# nothing\n"));
    // A recogniser without its grammar refuses to work.
    voReference recognizer = voCreateObject(e, VO_EquationRecognizer);
    voReference knowledge = eqLoad(e, eqResource("equation-ak.res"));
    QVERIFY(knowledge);
    const auto *attach = static_cast<const voIAttachTarget *>(voGetInterface(e, VO_IAttachTarget));
    // Only the first of the two resources is attached. The input is empty as well, yet the error
    // must name the grammar, so an incomplete recogniser is refused even when there is nothing to
    // read.
    QVERIFY(attach->attach(e, recognizer, knowledge));
    voReleaseObject(e, knowledge);
    voReference input = voCreateObject(e, VO_EquationInput);
    const auto *r = static_cast<const voIEquationRecognizer *>(voGetInterface(e, VO_IEquationRecognizer));
    QVERIFY(!r->process(e, recognizer, input, nullptr, nullptr));
    QCOMPARE(voGetError(e), voErrorCode(VO_MISSING_EQUATION_GRAMMAR));
    // The recogniser and the input are still held at this point; destroying the engine has to
    // succeed all the same.
    QVERIFY(voDestroyEngine(e));
}

void tst_equationrecognizer::noInkGivesNoResult()
{
    voErrorCode error = VO_NO_ERROR;
    QCOMPARE(eqRecognise({}, &error), QByteArray());
    // The variable started with this value and eqRecognise changes it only on failure, so this
    // shows that processing empty ink succeeded and merely had no result.
    QCOMPARE(error, voErrorCode(VO_NO_ERROR));
}

QTEST_MAIN(tst_equationrecognizer)
#include "tst_equationrecognizer.moc"
