/*
 * Pins down the contract of the engine's C-style interface: calls report failure by null or false
 * and leave a code to be fetched with voGetError. It covers refused calls, the parsing of
 * knowledge text, the influence of that knowledge on a result, the counting of references, and
 * labels in different encodings. Errors belong to an engine, except where none exists; those are
 * read with a null handle.
 */
#include "tests/recognition/EngineRun.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SketchStrokes.h"

#include <cmath>

// The engine's entry points: versions, objects and their references, resources, and the
// error each refusal leaves.
class tst_recognitionengine : public QObject
{
    Q_OBJECT
private slots:
    void refusalsLeaveTheirError();
    void knowledgeResources_data();
    void knowledgeResources();
    void knowledgeDecides();
    void referencesOutliveTheirHolder();
    void charsetsAndLabels();
};

using namespace EngineRun;

void tst_recognitionengine::refusalsLeaveTheirError()
{
    QVERIFY(!voCreateEngine(0x04070000));
    // No engine was created, so there is no handle to ask and the error is read with null.
    QCOMPARE(voGetError(nullptr), voErrorCode(VO_INVALID_VERSION));

    voEngine e = voCreateEngine(VO_ENGINE_VERSION);
    QVERIFY(e);
    QVERIFY(!voGetInterface(e, 9999));
    QCOMPARE(voGetError(e), voErrorCode(VO_NO_SUCH_INTERFACE));
    QVERIFY(!voCreateObject(e, 77));
    QCOMPARE(voGetError(e), voErrorCode(VO_NO_SUCH_TYPE));
    // The type is known to the engine, but lines only come out of recognition, so creating one
    // gives a different error from the unknown number above.
    QVERIFY(!voCreateObject(e, VO_ShapeLine));
    QCOMPARE(voGetError(e), voErrorCode(VO_TYPE_NOT_CONCRETE));
    // The address of a local is a valid pointer that the engine did not hand out. It must be
    // turned away as unknown, and asking for its type gives -1.
    int stranger = 0;
    QVERIFY(!voReleaseObject(e, &stranger));
    QCOMPARE(voGetError(e), voErrorCode(VO_NO_SUCH_OBJECT));
    QCOMPARE(voGetType(e, &stranger), -1);

    // A recogniser without knowledge, an input with a broken point, the wrong object.
    voReference a = voCreateObject(e, VO_ShapeRecognizer);
    voReference doc = voCreateObject(e, VO_ShapeDocument);
    const auto *d = iface<voIShapeDocument>(e, VO_IShapeDocument);
    const float x[2] = {1, NAN}, y[2] = {1, 2};
    // Both calls use the same arrays. With a count of 2 the NAN is included and the stroke is
    // refused; with a count of 1 it ends before the NAN and is accepted.
    QVERIFY(!d->addStroke(e, doc, x, sizeof(float), y, sizeof(float), 2));
    QCOMPARE(voGetError(e), voErrorCode(VO_INVALID_ARGUMENT));
    QVERIFY(d->addStroke(e, doc, x, sizeof(float), y, sizeof(float), 1));
    QVERIFY(!iface<voIShapeRecognizer>(e, VO_IShapeRecognizer)->process(e, a, doc, nullptr, nullptr));
    QCOMPARE(voGetError(e), voErrorCode(VO_MISSING_SHAPE_KNOWLEDGE));
    // The recogniser and the document are passed in swapped places, so both are live objects of
    // the wrong type.
    QVERIFY(!iface<voIShapeRecognizer>(e, VO_IShapeRecognizer)->process(e, doc, a, nullptr, nullptr));
    QCOMPARE(voGetError(e), voErrorCode(VO_INVALID_OBJECT));
    // The document does hold one stroke, but the refused runs produced no segments, so even index
    // 0 is out of bounds.
    QCOMPARE(d->getSegmentCount(e, doc), 0);
    QVERIFY(!d->getSegmentAt(e, doc, 0));
    QCOMPARE(voGetError(e), voErrorCode(VO_INDEX_OUT_OF_BOUNDS));

    // Destroying frees what is left; the handle is dead afterwards.
    QVERIFY(voDestroyEngine(e));
    // The old handle is still passed in to show that it is recognised as dead. The engine can no
    // longer hold an error of its own, so the code is read with null.
    QCOMPARE(voGetType(e, a), -1);
    QCOMPARE(voGetError(nullptr), voErrorCode(VO_NO_SUCH_ENGINE));
    QVERIFY(!voDestroyEngine(e));
}

void tst_recognitionengine::knowledgeResources_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("error");
    QTest::newRow("shipped") << standardKnowledge() << uint(VO_NO_ERROR);
    // Empty data counts as cut short, which is a different error from text that is present but
    // wrong.
    QTest::newRow("empty") << QByteArray() << uint(VO_PREMATURE_END_OF_DATA);
    QTest::newRow("other header") << QByteArray("shk 2\n") << uint(VO_INVALID_RESOURCE);
    QTest::newRow("no header") << QByteArray("close_gap 0.2\n") << uint(VO_INVALID_RESOURCE);
    QTest::newRow("unknown name") << QByteArray("shk 1\nsharpness 3\n") << uint(VO_INVALID_RESOURCE);
    QTest::newRow("out of range") << QByteArray("shk 1\nresample_points 3\n") << uint(VO_INVALID_RESOURCE);
    QTest::newRow("fraction for a count") << QByteArray("shk 1\nmaximum_sides 2.5\n") << uint(VO_INVALID_RESOURCE);
    QTest::newRow("not a number") << QByteArray("shk 1\nclose_gap wide\n") << uint(VO_INVALID_RESOURCE);
    // Comments may stand before the header and behind it on the same line, and a header without
    // any settings is enough.
    QTest::newRow("header and comments") << QByteArray("# thresholds\nshk 1 # ours\n\n") << uint(VO_NO_ERROR);
    // The filler is 2 << 20, or 2097152, '#' characters. They form one long comment that would
    // otherwise be valid, so only the size can cause the refusal.
    QTest::newRow("far too large") << QByteArray("shk 1\n") + QByteArray(2 << 20, '#')
                                   << uint(VO_LIMIT_EXCEEDED);
}

void tst_recognitionengine::knowledgeResources()
{
    QFETCH(QByteArray, text);
    QFETCH(uint, error);
    voEngine e = voCreateEngine(VO_ENGINE_VERSION);
    voReference k = loadKnowledge(e, text);
    // Ties the two outcomes together: a reference comes back exactly when no error is expected.
    QCOMPARE(k != nullptr, error == VO_NO_ERROR);
    if (k)
        QCOMPARE(voGetType(e, k), int(VO_ShapeKnowledge));
    else
        QCOMPARE(voGetError(e), voErrorCode(error));
    voDestroyEngine(e);
}

void tst_recognitionengine::knowledgeDecides()
{
    SketchStrokes::Sketch s;
    s.jitter = 1;
    const auto triangle = SketchStrokes::regularPolygon(QPointF(200, 200), 100, 3, s);
    // value(0) gives a default reading if the list is empty, so a failed run shows as an empty
    // label instead of an assertion on the index.
    QCOMPARE(recognise({triangle}).value(0).label, QByteArray("triangle"));
    // At most two sides: a triangle is no shape.
    const QVector<Reading> r = recognise({triangle}, "shk 1\nmaximum_sides 2\n");
    // A rejected stroke still gives a segment with a candidate; only the candidate's type says
    // that no shape was found.
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].candidateType, int(VO_ShapeRejected));
}

void tst_recognitionengine::referencesOutliveTheirHolder()
{
    voEngine e = voCreateEngine(VO_ENGINE_VERSION);
    voReference a = voCreateObject(e, VO_ShapeRecognizer);
    voReference k = loadKnowledge(e, standardKnowledge());
    QVERIFY(iface<voIAttachTarget>(e, VO_IAttachTarget)->attach(e, a, k));
    QVERIFY(voReleaseObject(e, k));
    // This was the last reference, so attaching did not add one. The run further down has to work
    // without the object.
    QCOMPARE(voGetType(e, k), -1);   // gone; the recogniser keeps what it learnt
    voReference doc = voCreateObject(e, VO_ShapeDocument);
    const auto *d = iface<voIShapeDocument>(e, VO_IShapeDocument);
    const float x[3] = {10, 100, 200}, y[3] = {10, 12, 10};
    QVERIFY(d->addStroke(e, doc, x, sizeof(float), y, sizeof(float), 3));
    QVERIFY(iface<voIShapeRecognizer>(e, VO_IShapeRecognizer)->process(e, a, doc, nullptr, nullptr));
    voReference seg = d->getSegmentAt(e, doc, 0);
    QVERIFY(seg);
    // Acquiring returns the same reference and raises the count from 1 to 2. The first release
    // brings it back to 1, leaving the document alive, and the second ends it.
    QCOMPARE(voAcquireObject(e, doc), doc);
    QVERIFY(voReleaseObject(e, doc));
    QCOMPARE(voGetType(e, doc), int(VO_ShapeDocument));   // one reference left
    QVERIFY(voReleaseObject(e, doc));
    QCOMPARE(voGetType(e, doc), -1);
    // The segment handed out is still whole.
    const auto *sg = iface<voIShapeSegment>(e, VO_IShapeSegment);
    QCOMPARE(sg->getCandidateCount(e, seg), 1);
    float box[4];
    QVERIFY(sg->getBounds(e, seg, box));
    // The third value is the right edge, here the largest x of the stroke's 10, 100 and 200. The
    // document is already gone, so the segment must carry its own geometry.
    QCOMPARE(box[2], 200.0f);
    QVERIFY(voReleaseObject(e, seg));
    QCOMPARE(voGetType(e, seg), -1);
    QVERIFY(voDestroyEngine(e));
}

void tst_recognitionengine::charsetsAndLabels()
{
    voEngine e = voCreateEngine(VO_ENGINE_VERSION);
    QVERIFY(!voCreateObjectEx(e, VO_Charset, "latin1", 4));
    QCOMPARE(voGetError(e), voErrorCode(VO_INVALID_OPTION));
    voReference utf32 = voCreateObjectEx(e, VO_Charset, "UTF-32", 4);
    QCOMPARE(voGetType(e, utf32), int(VO_Charset));

    voReference a = voCreateObject(e, VO_ShapeRecognizer);
    voReference k = loadKnowledge(e, standardKnowledge());
    iface<voIAttachTarget>(e, VO_IAttachTarget)->attach(e, a, k);
    voReference doc = voCreateObject(e, VO_ShapeDocument);
    // Three nearly level points, which the recogniser reads as a line.
    const float x[3] = {10, 100, 200}, y[3] = {10, 12, 10};
    iface<voIShapeDocument>(e, VO_IShapeDocument)->addStroke(e, doc, x, sizeof(float), y, sizeof(float), 3);
    iface<voIShapeRecognizer>(e, VO_IShapeRecognizer)->process(e, a, doc, nullptr, nullptr);
    voReference seg = iface<voIShapeDocument>(e, VO_IShapeDocument)->getSegmentAt(e, doc, 0);
    voReference cand = iface<voIShapeSegment>(e, VO_IShapeSegment)->getCandidateAt(e, seg, 0);
    const auto *shape = iface<voIShapeRecognized>(e, VO_IShapeRecognized);
    voString label{nullptr, 0};
    // Without a buffer the call succeeds and only reports the size needed.
    QVERIFY(shape->getLabel(e, cand, utf32, &label));
    QCOMPARE(label.byteCount, size_t(16));   // "line", four bytes a character
    // Eight bytes are too few for the 16 that UTF-32 needs but enough for the 4 that "line" takes
    // when no charset is given, so one buffer serves both checks.
    char small[8];
    label = {small, sizeof small};
    QVERIFY(!shape->getLabel(e, cand, utf32, &label));
    QCOMPARE(voGetError(e), voErrorCode(VO_INVALID_USER_BUFFER));
    // Set up again so that the next call does not depend on what the refused one left in the
    // fields.
    label = {small, sizeof small};
    QVERIFY(shape->getLabel(e, cand, nullptr, &label));
    // After success byteCount is the length written, 4, and no longer the capacity of 8, so the
    // text is taken by length and needs no terminator.
    QCOMPARE(QByteArray(small, int(label.byteCount)), QByteArray("line"));
    // The references created in this test are not released one by one; destroying the engine frees
    // them.
    voDestroyEngine(e);
}

KOVA_TEST_MAIN(tst_recognitionengine)
#include "tst_recognitionengine.moc"
