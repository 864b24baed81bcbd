/*
 * Drives the shape-recognition pen with mouse events against the real engine and checks what comes
 * out. A press creates the engine; the release turns the stroke into a shape, draws the picture,
 * leaves the shape with the ezToolsMgr of the current board and destroys the engine. The shape
 * also lands in the global ShapeRecognitionResult, which is reset before a test and read after the
 * stroke. The signals go out later, when the manager is told to emit them. Smaller tests cover the
 * functions behind this, and failures that end the program run in a child process.
 */
#include "board/BoardView.h"
#include "board/ItemClassTable.h"
#include "board/ToolContext.h"
#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "items/GraphScript.h"
#include "items/RecognitionEngine.h"
#include "items/ShapeRecognitionResult.h"
#include "main/ProgramGlobals.h"
#include "tests/board/BoardRoad.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SketchStrokes.h"
#include "tests/support/TestAppDir.h"
#include "tools/ezToolsMgr.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>

// The shape-recognition pen with the real engine: what a stroke hands to the teaching-tool
// manager, the picture it keeps, and the glue that ends the program on an engine failure.
class tst_GraphScript : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test function and, where there is a data
    // table, round each row.
    void init();
    void cleanup();
    void errorNames_data();
    void errorNames();
    void originPaths_data();
    void originPaths();
    void fatalFailuresEndTheProgram_data();
    void fatalFailuresEndTheProgram();
    void handOverDecisions_data();
    void handOverDecisions();
    void frameMargin_data();
    void frameMargin();
    void aClickHandsNothingOver();
    void strokesHandTheirShapeOver_data();
    void strokesHandTheirShapeOver();
    void pictureShowsTheShape();
    void toolMakesThePen();
};

namespace {
// Environment variable that marks a child process; its value names the failure the child has to
// bring about.
const char ChildMark[] = "KOVA_GRAPHSCRIPT_CHILD";

// A board that answers with its own manager and a red pen.
class ToolsView : public BoardView
{
public:
    QColor penColour() const override { return Qt::red; }
    ezToolsMgr *recognitionTools() const override { return const_cast<ezToolsMgr *>(&tools); }
    ezToolsMgr tools;
};

// What a pen needs around it: a folder with the shape resource and a current board. Declare it
// before the pen, so that the pen is destroyed first, while the board still exists.
struct Place
{
    Place()
    {
        QDir().mkpath(dir.file(QStringLiteral("shape")));
        QFile::copy(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/shape/shk-standard.res"),
                    dir.file(QStringLiteral("shape/shk-standard.res")));
        CurrentBoardView = &view;
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while the
    // view still exists.
    ~Place() { CurrentBoardView = nullptr; }
    TestAppDir dir;
    ToolsView view;
};

void feed(GraphScript &pen, QEvent::Type type, const QPoint &p)
{
    const QPointF at(p);
    QMouseEvent event(type, at, at, at, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    pen.creationInput(&event);
}

// Press on the first point, a move to each further one; the release's answer.
bool draw(GraphScript &pen, const QVector<QPointF> &stroke)
{
    feed(pen, QEvent::MouseButtonPress, stroke.first().toPoint());
    // The last point goes out twice, here as a move and below as the release.
    for (int i = 1; i < stroke.size(); ++i)
        feed(pen, QEvent::MouseMove, stroke[i].toPoint());
    const QPointF at(stroke.last());
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, at, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    return pen.creationInput(&release);
}

PenStyle penOfWidth(int width)
{
    PenStyle style;
    style.penWidth = width;
    style.colour = Qt::red;
    return style;
}

// pictureShowsTheShape() reads a fixed pixel inside this triangle, so moving the corners means
// looking at that pixel too.
QVector<QPointF> triangleStroke()
{
    SketchStrokes::Sketch s;
    s.jitter = 1.5;
    s.start = 0.2;
    return SketchStrokes::polygon({QPointF(100, 300), QPointF(300, 300), QPointF(200, 120)}, s);
}
}

void tst_GraphScript::init()
{
    // The result is global and outlives a test, so a shape left by one row could otherwise pass
    // for the next one's.
    resetShapeRecognitionResult();
}

void tst_GraphScript::cleanup()
{
    // The handle is global as well. An engine left over shows up here, at the test that left it.
    QVERIFY(!RecognitionEngineHandle);
}

void tst_GraphScript::errorNames_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QByteArray>("name");
    // Unknown codes sit right beside known ones: 0x01020007 follows 0x01020006 and 0x0105000a
    // follows 0x01050009, so a lookup that runs past the end of its group is noticed. 0x05000000
    // lies one group above the highest one named here.
    const struct
    {
        uint code;
        const char *name;
    } rows[] = {
        {0x00000000, "NO_ERROR"},
        {0x01000000, "INVALID_ARGUMENT"},
        {0x01010002, "NO_SUCH_OBJECT"},
        {0x01020001, "INVALID_RESOURCE"},
        {0x01020004, "INVALID_OPTION"},
        {0x01020006, "NO_SUCH_ELEMENT"},
        {0x01020007, "<<UNKNOWN>>"},
        {0x01030001, "INVALID_CALLBACK"},
        {0x01040006, "UNSUPPORTED_SERIALIZATION"},
        {0x01050009, "INPUT_LIMIT_EXCEEDED"},
        {0x0105000a, "<<UNKNOWN>>"},
        {0x02000000, "INVALID_OPERATION"},
        {0x02000001, "<<UNKNOWN>>"},
        {0x03000000, "INVALID_STATE"},
        {0x03010003, "UNMATCHED_INPUT_UNIT"},
        {0x03020002, "CHAR_STROKE_LIMIT_EXCEEDED"},
        {0x03030001, "MISSING_QUERY"},
        {0x03040001, "UNMATCHED_SHAPE_SEGMENT"},
        {0x03050001, "MISSING_EQUATION_GRAMMAR"},
        {0x04000005, "CANCELED"},
        {0x05000000, "<<UNKNOWN>>"},
        {0x01060000, "<<UNKNOWN>>"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.code << QByteArray(row.name);
}

void tst_GraphScript::errorNames()
{
    QFETCH(uint, code);
    QFETCH(QByteArray, name);
    QCOMPARE(QByteArray(engineErrorName(code)), name);
}

void tst_GraphScript::originPaths_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("expanded");
    // The marker gives way to whatever precedes the last slash or backslash of the program path.
    // Backslashes before that point are kept, so the result can mix both kinds.
    QTest::newRow("backslashes") << QByteArray("${origin}/equation/x.res")
                                 << QByteArray("C:\\Apps\\Board\\board.exe")
                                 << QByteArray("C:\\Apps\\Board/equation/x.res");
    QTest::newRow("slashes") << QByteArray("${origin}/shape/shk-standard.res")
                             << QByteArray("/opt/kova/bin/TZDesk")
                             << QByteArray("/opt/kova/bin/shape/shk-standard.res");
    QTest::newRow("no folder") << QByteArray("${origin}/equation/x.res") << QByteArray("board.exe")
                               << QByteArray("/equation/x.res");
    QTest::newRow("not at the start") << QByteArray("./${origin}/x.res")
                                      << QByteArray("/opt/kova/TZDesk")
                                      << QByteArray("./${origin}/x.res");
    QTest::newRow("relative") << QByteArray("./shape/shk-standard.res")
                              << QByteArray("/opt/kova/TZDesk")
                              << QByteArray("./shape/shk-standard.res");
    // Longer than the 260 bytes a fixed buffer would hold.
    const QByteArray deep = "/" + QByteArray(300, 'd');
    QTest::newRow("long program path") << QByteArray("${origin}/x.res") << deep + "/TZDesk"
                                       << deep + "/x.res";
}

void tst_GraphScript::originPaths()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, expanded);
    QCOMPARE(expandOriginPath(path, program), expanded);
}

void tst_GraphScript::fatalFailuresEndTheProgram_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("failed check") << QStringLiteral("check")
                                  << QByteArray("myscript error: NO_SUCH_INTERFACE\n");
    QTest::newRow("missing resource") << QStringLiteral("resource")
                                      << QByteArray("error: cannot load the ./shape/none.res file \n");
    QTest::newRow("board open") << QStringLiteral("board")
                                << QByteArray("myscript error: NO_SUCH_TYPE\n");
}

// Each failure runs in a child of this test, which it ends.
void tst_GraphScript::fatalFailuresEndTheProgram()
{
    QFETCH(QString, failure);
    QFETCH(QByteArray, message);
    // Empty in the parent. In a child one of the branches below runs and the program has to end
    // inside it, so reaching a QFAIL means the failure was survived.
    const QString child = qEnvironmentVariable(ChildMark);
    if (child == QLatin1String("check")) {
        RecognitionEngineHandle = voCreateEngine(VO_ENGINE_VERSION);
        // checkEngineError() takes whether the call worked. The engine has no interface 9999, so
        // the pointer is null, the condition false, and the program ends with the engine's error
        // name.
        checkEngineError(voGetInterface(RecognitionEngineHandle, 9999) != nullptr);
        QFAIL("went on after the failed check");
    } else if (child == QLatin1String("resource")) {
        Place place;
        loadEngineResource("./shape/none.res");
        QFAIL("went on without the resource");
    } else if (child == QLatin1String("board")) {
        Place place;
        ScreenWidth = 800;
        ScreenHeight = 600;
        prepareTmpFolder(WorkDirPath);
        // This failure needs an open board with something on it, because the exit is expected to
        // save the board. The drag below puts a stroke on the page.
        Widget window;
        window.setQuitAction([] {});
        window.board()->setToolMode(BoardManage::DrawingTools);
        window.board()->setToolCode(211);
        dragOn(window, QPoint(30, 30), QPoint(300, 120));
        RecognitionEngineHandle = voCreateEngine(VO_ENGINE_VERSION);
        checkEngineError(voCreateObject(RecognitionEngineHandle, 77) != nullptr);
        QFAIL("went on after the failed check");
    }
    if (!child.isEmpty())
        return;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildMark), failure);
    QProcess process;
    process.setProcessEnvironment(env);
    // Function name and row tag together make the child run this one row, while the environment
    // tells it which failure to cause. The tags contain spaces, which is fine in an argument list,
    // as no shell splits it.
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("fatalFailuresEndTheProgram:%1").arg(QString::fromLatin1(QTest::currentDataTag()))});
    QVERIFY(process.waitForFinished(60000));
    const QByteArray err = process.readAllStandardError();
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // One failed row makes Qt Test itself exit with 1, so a QFAIL in the child would look the same
    // here. The text on standard error decides.
    QVERIFY2(process.exitCode() == 1, err.constData());
    if (failure != QLatin1String("board")) {
        QVERIFY2(err.endsWith(message), err.constData());
        return;
    }
    // The message as ever, then where the open board went: outside "tmp/", whole.
    const int at = err.indexOf(message);
    QVERIFY2(at >= 0, err.constData());
    const QByteArray rest = err.mid(at + message.size());
    QVERIFY2(rest.startsWith("the open board was saved to ") && rest.endsWith(".wbb\n"), err.constData());
    // 28 is the length of the phrase "the open board was saved to " with its final space, and
    // chopped(1) takes off the newline, which leaves the path. A change of the wording has to
    // change the number.
    const QString path = QString::fromLocal8Bit(rest.mid(28).chopped(1));
    QDir work = QFileInfo(path).dir();
    QCOMPARE(work.dirName(), QStringLiteral("recovery"));
    work.cdUp();
    QFile board(path);
    QVERIFY(board.open(QIODevice::ReadOnly));
    // The length is given because the bytes contain zeros; without it the literal would end at its
    // first byte.
    QCOMPARE(board.read(6), QByteArray("\x00\x00\x88\x88\x04\x00", 6));
    QVERIFY(board.size() > 1000);   // the page with its stroke came along
    // Closed before the folder is removed, since Windows does not delete a file that is still
    // open.
    board.close();
    // The child ended without tidying up its folder.
    if (work.absolutePath().startsWith(QDir::tempPath()))
        work.removeRecursively();
}

void tst_GraphScript::handOverDecisions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("r1");
    QTest::addColumn<float>("r2");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("what");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("angle");
    // Radii less than 1 apart make a circle, code 326, which keeps the angle of 12.5. From 1 apart
    // on it is an ellipse, code 327, and the angle grows by 90 to 102.5, whichever radius is the
    // larger.
    QTest::newRow("radii under 1 apart: circle") << 2 << 40.0f << 40.9f << 0 << int(ShapeHandOver::Circle) << 326 << 12.5;
    QTest::newRow("radii 1 apart: ellipse") << 2 << 40.0f << 41.0f << 0 << int(ShapeHandOver::Circle) << 327 << 102.5;
    QTest::newRow("r2 smaller") << 2 << 41.0f << 40.0f << 0 << int(ShapeHandOver::Circle) << 327 << 102.5;
    QTest::newRow("11 points") << 1 << 0.0f << 0.0f << 11 << int(ShapeHandOver::Polygon) << 0 << 0.0;
    QTest::newRow("12 points") << 1 << 0.0f << 0.0f << 12 << int(ShapeHandOver::Nothing) << 0 << 0.0;
    QTest::newRow("a point primitive") << 3 << 0.0f << 0.0f << 0 << int(ShapeHandOver::Nothing) << 0 << 0.0;
    QTest::newRow("nothing") << 0 << 0.0f << 0.0f << 3 << int(ShapeHandOver::Nothing) << 0 << 0.0;
}

void tst_GraphScript::handOverDecisions()
{
    QFETCH(int, kind);
    QFETCH(float, r1);
    QFETCH(float, r2);
    QFETCH(int, points);
    RecognizedShape shape;
    shape.kind = kind;
    shape.r1 = r1;
    shape.r2 = r2;
    shape.angle = 12.5;
    shape.points = QVector<QPoint>(points, QPoint(1, 1));
    const ShapeHandOver out = shapeHandOver(shape);
    QTEST(int(out.what), "what");
    // Code and angle belong to circles and ellipses. In the other rows these columns hold filler
    // and are not compared.
    if (out.what == ShapeHandOver::Circle) {
        QTEST(out.shapeCode, "code");
        QTEST(out.angle, "angle");
    }
}

void tst_GraphScript::frameMargin_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<float>("r2");
    QTest::addColumn<int>("margin");
    // The expected values fit pen width + 5 = 8 for a polyline and, for an ellipse, the larger of
    // that 8 and r2, plus 5: 40 + 5 = 45, but 8 + 5 = 13 where r2 is just 4. The fraction of 40.9
    // is dropped.
    QTest::newRow("ellipse, r2 40") << 2 << 3 << 40.0f << 45;
    QTest::newRow("ellipse, r2 4") << 2 << 3 << 4.0f << 13;
    QTest::newRow("ellipse, r2 40.9") << 2 << 3 << 40.9f << 45;
    QTest::newRow("polyline") << 1 << 3 << 40.0f << 8;
}

void tst_GraphScript::frameMargin()
{
    QFETCH(int, kind);
    QFETCH(int, penWidth);
    QFETCH(float, r2);
    RecognizedShape shape;
    shape.kind = kind;
    shape.r2 = r2;
    QTEST(recognitionMargin(penWidth, shape), "margin");
}

void tst_GraphScript::aClickHandsNothingOver()
{
    Place place;
    // Planted beforehand: a click without movement has to clear these points, or an old shape
    // would pass for the result of this stroke.
    ShapeRecognitionResult.points = {QPoint(1, 1), QPoint(2, 2)};
    GraphScript pen(penOfWidth(2), 50, 50);
    QCOMPARE(pen.typeCode(), 433);
    QVERIFY(!pen.canReplay());
    feed(pen, QEvent::MouseButtonPress, QPoint(50, 50));
    QVERIFY(RecognitionEngineHandle);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 50), QPointF(50, 50),
                        QPointF(50, 50), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QVERIFY(!pen.creationInput(&release));
    QVERIFY(!RecognitionEngineHandle);
    QVERIFY(ShapeRecognitionResult.points.isEmpty());
    QVERIFY(pen.stroke().isEmpty());
    QVERIFY(!place.view.tools.polygonPending());
    QVERIFY(!place.view.tools.circlePending());

    // A pen dropped between its press and its release takes its engine along.
    {
        GraphScript dropped(penOfWidth(2), 10, 10);
        feed(dropped, QEvent::MouseButtonPress, QPoint(10, 10));
        feed(dropped, QEvent::MouseMove, QPoint(40, 10));
        QVERIFY(RecognitionEngineHandle);
    }
    QVERIFY(!RecognitionEngineHandle);
}

void tst_GraphScript::strokesHandTheirShapeOver_data()
{
    QTest::addColumn<QVector<QPointF>>("stroke");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("circle");
    SketchStrokes::Sketch s;
    s.jitter = 1.5;
    // The number is the count of points handed over. Three sides give 1 + 3 = 4, as the last point
    // repeats the first to close the triangle; a single side gives 2, and a circle has none.
    QTest::newRow("triangle: first side both ends, the others their end")
        << triangleStroke() << 4 << false;
    QTest::newRow("straight stroke")
        << SketchStrokes::polyline({QPointF(50, 80), QPointF(350, 200)}, s) << 2 << false;
    QTest::newRow("rough circle")
        << SketchStrokes::ellipse(QPointF(300, 250), 90, 86, 0, s) << 0 << true;
}

void tst_GraphScript::strokesHandTheirShapeOver()
{
    QFETCH(QVector<QPointF>, stroke);
    QFETCH(int, points);
    QFETCH(bool, circle);
    Place place;
    QSignalSpy polygons(&place.view.tools, &ezToolsMgr::GraphScript_AddPolygon);
    QSignalSpy circles(&place.view.tools, &ezToolsMgr::GraphScript_AddCircle);
    GraphScript pen(penOfWidth(3), stroke.first().toPoint().x(), stroke.first().toPoint().y());
    QVERIFY(draw(pen, stroke));
    QVERIFY(!RecognitionEngineHandle);
    QVERIFY(pen.stroke().isEmpty());
    // Using the result resets kind but leaves the points in place. The comparison further down and
    // pictureShowsTheShape() read them after the release.
    QCOMPARE(ShapeRecognitionResult.kind, qint32(RecognizedShape::None));   // used by the picture
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), QPointF(),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The release left the shape waiting in the manager, and these calls send it. Both are made
    // for either shape, so a shape filed under the wrong kind is caught by the other spy.
    place.view.tools.emitRecognizedPolygon(&release);
    place.view.tools.emitRecognizedCircle(&release);
    if (circle) {
        QCOMPARE(polygons.size(), 0);
        QCOMPARE(circles.size(), 1);
        const QPoint centre = circles[0][0].toPoint();
        QVERIFY2((centre - QPoint(300, 250)).manhattanLength() <= 6, qPrintable(QString::number(centre.x())));
        // The beautifier made it round: a circle, handed over as one.
        QCOMPARE(circles[0][1].toFloat(), circles[0][2].toFloat());
        QVERIFY(std::abs(circles[0][1].toFloat() - 88) < 5);
        // The frame: the stroke, then r2 + 5 round it.
        QVERIFY(pen.box().contains(QRect(300 - 90, 250 - 86, 180, 172)));
        return;
    }
    QCOMPARE(circles.size(), 0);
    QCOMPARE(polygons.size(), 1);
    // The signal carries the two corners of the frame, the number of points and then the points
    // themselves.
    const QVector<QPoint> handed = polygons[0][3].value<QVector<QPoint>>();
    QCOMPARE(handed, ShapeRecognitionResult.points);
    QCOMPARE(handed.size(), points);
    QCOMPARE(polygons[0][2].toInt(), points);
    if (points == 4)
        QCOMPARE(handed.first(), handed.last());
    // The frame holds the stroke and the shape with the pen's margin.
    const QRect frame = pen.box();
    QCOMPARE(polygons[0][0].toPoint(), frame.topLeft());
    QCOMPARE(polygons[0][1].toPoint(), frame.bottomRight());
    // 8 is the margin for pen width 3, as in the polyline row of frameMargin_data(). With it taken
    // off, the frame still has to hold the whole stroke.
    for (const QPointF &p : stroke)
        QVERIFY(frame.adjusted(8, 8, -8, -8).contains(p.toPoint()));
}

void tst_GraphScript::pictureShowsTheShape()
{
    Place place;
    const QVector<QPointF> stroke = triangleStroke();
    GraphScript pen(penOfWidth(2), stroke.first().toPoint().x(), stroke.first().toPoint().y());
    QVERIFY(draw(pen, stroke));
    QVERIFY(pen.picture());
    // A QRect counts both of its edges: from left 10 to right 20 it is 11 wide, while the distance
    // is 10. The picture has the size of the distance.
    QCOMPARE(pen.picture()->size(), QSize(pen.box().width() - 1, pen.box().height() - 1));
    QImage page(500, 500, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
        // The block ends the painter before the page's pixels are read.
        QPainter painter(&page);
        pen.paint(&painter, 0, 0);
    }
    // Red along the recognised sides (the pen is 2 pixels wide, smoothed), white inside.
    const QVector<QPoint> v = ShapeRecognitionResult.points;
    for (int i = 0; i + 1 < v.size(); ++i) {
        const QPoint middle = (v[i] + v[i + 1]) / 2;
        int reddest = 255;
        // The middle is rounded to a whole pixel and the line is smoothed, so its strongest spot
        // may lie one pixel off. Green is 255 on white and 0 on pure red, so the lowest green in
        // the 3 by 3 block finds the line.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                reddest = qMin(reddest, page.pixelColor(middle + QPoint(dx, dy)).green());
        QVERIFY2(reddest < 100, qPrintable(QStringLiteral("side %1").arg(i)));
    }
    QCOMPARE(page.pixelColor(200, 250), QColor(Qt::white));
    // Two pixels in from the corner lies within the frame's margin, where no line runs, so the
    // page has to look untouched.
    QCOMPARE(page.pixelColor(pen.box().topLeft() + QPoint(2, 2)), QColor(Qt::white));
}

void tst_GraphScript::toolMakesThePen()
{
    ToolContext context;
    context.pressX = 10;
    context.pressY = 20;
    // 342 is the code of the tool, while the item it makes reports type code 433.
    const std::unique_ptr<ezPaint> made = ItemClassTable::createForTool(342, context, PenStyle(), false);
    QVERIFY(dynamic_cast<GraphScript *>(made.get()));
    QCOMPARE(made->startPoint(), QPoint(10, 20));
    // Never stored, copied or grouped.
    QVERIFY(!ItemClassTable::create(433, ItemClassTable::StoreCreates));
}

KOVA_TEST_MAIN(tst_GraphScript)
#include "tst_GraphScript.moc"
