/*
 * Drives the teaching tools without a window: mouse events are built by hand and passed to a tool
 * or to the manager, and drawing goes into a pixmap that is then compared pixel by pixel. The
 * manager creates a tool by its code, routes press, move and release to it and relays its signals.
 * For the snapshots a draw and the shutter ticks alternate, because the first draw starts the
 * shutter and a draw after its end hands over the image. The screen size and the last magnifier
 * value are globals shared by the tests.
 */
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tools/Camera_field.h"
#include "tools/Camera_full.h"
#include "tools/Deform.h"
#include "tools/SpotLight.h"
#include "tools/ezToolHistory.h"
#include "tools/ezTools.h"
#include "tools/ezToolsMgr.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

// The teaching-tool base, its manager, the spotlight, the magnifier and the snapshots.
class tst_teachingtools : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void historyRecords();
    void baseRecordingRule_data();
    void baseRecordingRule();
    void managerRoutesByCode_data();
    void managerRoutesByCode();
    void unknownCodeKeepsTheCurrentTool();
    void snapshotsAreConnected();
    void recognisedShapes();
    void signalSignatures();
    void spotlightEdgeAndRadius();
    void spotlightPixels();
    void magnifierStrip_data();
    void magnifierStrip();
    void magnifierFrameAndValue();
    void magnifierPixels();
    void snapshotShutter_data();
    void snapshotShutter();
    void regionSnapshot_data();
    void regionSnapshot();
};

namespace {
const int W = 1920;
const int H = 1080;

// Builds an event as Qt would report it: button() names the left button throughout, while
// buttons() is the state after the event and so is empty on a release. Local, window and global
// position are the same point.
QMouseEvent mouse(QEvent::Type type, int x, int y)
{
    const QPointF p(x, y);
    return QMouseEvent(type, p, p, p, Qt::LeftButton,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                       Qt::NoModifier);
}

// Sends press, one move and release through the manager. The release comes at the point of the
// move, so the end of the drag is well defined.
void drag(ezToolsMgr &m, QPoint from, QPoint to)
{
    QMouseEvent p = mouse(QEvent::MouseButtonPress, from.x(), from.y());
    m.mouseEvent(&p);
    QMouseEvent v = mouse(QEvent::MouseMove, to.x(), to.y());
    m.mouseEvent(&v);
    QMouseEvent r = mouse(QEvent::MouseButtonRelease, to.x(), to.y());
    m.mouseEvent(&r);
}

// A board picture: a gradient over x so every column can be told apart, white at the right.
QPixmap boardPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Red repeats every 256 columns and green steps by 30 for each block, so column 300 has red 44
    // and green 30. At width 1920 the last block is 7, which gives green 210 and stays in range.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 256, (x / 256) * 30, y % 256));
    return QPixmap::fromImage(image);
}

// What the board shows after a tool drew over it, as the surface does it.
QImage drawOver(ezTools &tool, const QPixmap &board)
{
    QPixmap shown = board;
    {
        // The painter must be gone before the pixmap is read, hence the block. The tool gets a
        // separate copy of the page, so what it paints does not change what it reads.
        QPainter p(&shown);
        tool.draw(&p, shown.copy());
    }
    return shown.toImage();
}

void tick(Camera &camera)
{
    // The event carries the camera's own timer id and sendEvent delivers it at once, so a frame
    // passes without an event loop or real waiting.
    QTimerEvent event(camera.shutterTimerId());
    QCoreApplication::sendEvent(&camera, &event);
}
}

void tst_teachingtools::init()
{
    // Qt Test calls this before each test function and each data row. It puts the globals back,
    // since setToolValue on the magnifier changes LastMagnifierValue.
    ScreenWidth = W;
    ScreenHeight = H;
    LastMagnifierValue = 0;
}

void tst_teachingtools::historyRecords()
{
    // A new history already counts one record, the root with index 0. records() leaves that root
    // out, which is why count() is 3 below while records() has 2.
    ezToolHistory h;
    QCOMPARE(h.count(), 1);
    QCOMPARE(h.last().index, 0);
    h.append(QPoint(1, 1));   // no open record: dropped
    QVERIFY(!h.commit());
    QVERIFY(h.begin(4));
    QVERIFY(!h.begin(7));     // a second begin is ignored
    h.append(QPoint(2, 3));
    QVERIFY(h.commit());
    QVERIFY(h.begin(7));
    h.append(QPoint(5, 6));
    QVERIFY(h.commit());
    QCOMPARE(h.count(), 3);
    QCOMPARE(h.records().size(), 2);
    const ezToolRecord &first = h.records().at(0);
    const ezToolRecord &second = h.records().at(1);
    // Kind 4 shows that the refused begin(7) did not touch the open record, and the single point
    // shows that the early append left no trace.
    QCOMPARE(first.kind, 4);
    QCOMPARE(first.index, 1);
    // Each commit hangs the new record under the previous one: root 0, then 1, then 2. Parent and
    // children have to agree, so record 1 lists 2 and record 2 names 1.
    QCOMPARE(first.parent, 0);
    QCOMPARE(first.points, QVector<QPoint>({QPoint(2, 3)}));
    QCOMPARE(first.children, QList<int>({2}));
    QCOMPARE(second.kind, 7);
    QCOMPARE(second.parent, 1);
    QCOMPARE(h.last().index, 2);
}

void tst_teachingtools::baseRecordingRule_data()
{
    QTest::addColumn<int>("how");   // 0 mouseInput, 1 buttonInput, 2 handleInput
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<QPoint>>("points");
    QTest::newRow("mouse") << 0 << 4 << QVector<QPoint>{{10, 20}, {30, 40}};
    // The button or handle number is stored in front as the point (number, 0), so these rows have
    // three points where plain mouse input has two.
    QTest::newRow("button 3") << 1 << 4 << QVector<QPoint>{{3, 0}, {10, 20}, {30, 40}};
    QTest::newRow("handle 2") << 2 << 7 << QVector<QPoint>{{2, 0}, {10, 20}, {30, 40}};
}

void tst_teachingtools::baseRecordingRule()
{
    QFETCH(int, how);
    QFETCH(int, kind);
    QFETCH(QVector<QPoint>, points);
    ezTools tool(W, H);
    // One feeder for the three entry points, so that the same four events run through each of
    // them.
    auto feed = [&](QEvent::Type type, int x, int y) {
        QMouseEvent e = mouse(type, x, y);
        return how == 0 ? tool.mouseInput(&e) : how == 1 ? tool.buttonInput(&e, 3)
                                                         : tool.handleInput(&e, 2);
    };
    // Only the release answers true, which marks the step as complete. Move, double-click and
    // release all lie at (30, 40), yet the record holds that point once.
    QVERIFY(!feed(QEvent::MouseButtonPress, 10, 20));
    QVERIFY(!feed(QEvent::MouseMove, 30, 40));
    QVERIFY(!feed(QEvent::MouseButtonDblClick, 30, 40));
    QVERIFY(feed(QEvent::MouseButtonRelease, 30, 40));
    QCOMPARE(tool.history.records().size(), 1);
    QCOMPARE(tool.history.records().at(0).kind, kind);
    QCOMPARE(tool.history.records().at(0).points, points);
    // Recording leaves the view alone: the centre stays at (960, 540), the middle of the area, and
    // the zoom at 2.
    QCOMPARE(tool.centre, QPoint(W / 2, H / 2));
    QCOMPARE(tool.zoom, 2.0);
}

void tst_teachingtools::managerRoutesByCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("records");   // steps the active tool's history holds afterwards
    QTest::addColumn<int>("grab");      // grabIndex after the press
    // Every row gets the same press at (300, 200) and the same move and release at (500, 400).
    // Codes 209 and 312 leave the history empty; the other rows record one step.
    QTest::newRow("spotlight") << 205 << 1 << 0;
    QTest::newRow("region snapshot") << 313 << 1 << 0;
    QTest::newRow("magnifier: its own drag") << 209 << 0 << 0;
    QTest::newRow("whole snapshot: nothing") << 312 << 0 << 0;
    QTest::newRow("one-sided curtain: in its opening") << 322 << 1 << 5;
    QTest::newRow("free curtain") << 323 << 1 << 5;
    QTest::newRow("movable curtain") << 324 << 1 << 4;
}

void tst_teachingtools::managerRoutesByCode()
{
    QFETCH(int, code);
    QFETCH(int, records);
    QFETCH(int, grab);
    ezToolsMgr m;
    ezTools *tool = m.createTool(code, BoardArea{W, H});
    QVERIFY(tool);
    QCOMPARE(m.currentTool, tool);
    QMouseEvent p = mouse(QEvent::MouseButtonPress, 300, 200);
    m.mouseEvent(&p);
    QVERIFY(m.pressed);
    // The grab index must be read between press and release, because the release puts it back to
    // 0.
    QCOMPARE(m.grabIndex, grab);
    QMouseEvent v = mouse(QEvent::MouseMove, 500, 400);
    m.mouseEvent(&v);
    QMouseEvent r = mouse(QEvent::MouseButtonRelease, 500, 400);
    m.mouseEvent(&r);
    QVERIFY(!m.pressed);
    QCOMPARE(m.grabIndex, 0);
    QCOMPARE(tool->history.records().size(), records);
    // The magnifier turns the drag into its frame of left, top, right and bottom instead of a
    // history record.
    if (code == 209) {
        QCOMPARE(tool->frame, (ezToolSides{300, 200, 500, 400}));
        QVERIFY(tool->visible);
    }
}

void tst_teachingtools::unknownCodeKeepsTheCurrentTool()
{
    ezToolsMgr m;
    ezTools *spot = m.createTool(205, BoardArea{W, H});
    // An unknown code returns the tool already there but is still stored in toolCode. The code and
    // the current tool can therefore disagree, and createCompass has the same effect with 317.
    QCOMPARE(m.createTool(999, BoardArea{W, H}), spot);
    QCOMPARE(m.toolCode, 999);
    QCOMPARE(m.currentTool, spot);
    QVERIFY(m.createCompass(317, BoardArea{W, H}));
    QCOMPARE(m.toolCode, 317);
    QCOMPARE(m.currentTool, spot);
}

void tst_teachingtools::snapshotsAreConnected()
{
    ezToolsMgr m;
    auto *camera = qobject_cast<Camera_full *>(m.createTool(312, BoardArea{320, 480}));
    QVERIFY(camera);
    // The spies listen to the manager and not to the camera, so the counts prove that the manager
    // connected and passes on the signals of the tool it created.
    QSignalSpy updates(&m, &ezToolsMgr::mupdate);
    QSignalSpy saved(&m, &ezToolsMgr::savePicture);
    QSignalSpy images(&m, &ezToolsMgr::add_image);
    const QPixmap board = boardPicture(320, 480);
    drawOver(*camera, board);
    // The first draw gives out the board picture and starts the shutter. The image signal comes
    // only with a draw after the shutter has stopped.
    QCOMPARE(saved.count(), 1);
    while (camera->shutterRunning())
        tick(*camera);
    QCOMPARE(updates.count(), 3);   // frames 2 and 3, then the stop
    drawOver(*camera, board);
    QCOMPARE(images.count(), 1);
    QCOMPARE(images.at(0).at(1).toPoint(), QPoint(50, 50));
}

void tst_teachingtools::recognisedShapes()
{
    ezToolsMgr m;
    QSignalSpy polygons(&m, &ezToolsMgr::GraphScript_AddPolygon);
    QSignalSpy circles(&m, &ezToolsMgr::GraphScript_AddCircle);
    const QVector<QPoint> points{{0, 0}, {10, 0}, {5, 9}};
    // The shape only waits here. A move does not send it, the first release sends it and clears
    // it, and so the second release finds nothing to send.
    m.setRecognizedPolygon(QPoint(1, 2), QPoint(3, 4), 3, points, 1);
    QMouseEvent move = mouse(QEvent::MouseMove, 0, 0);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 0, 0);
    m.emitRecognizedPolygon(&move);
    QCOMPARE(polygons.count(), 0);
    m.emitRecognizedPolygon(&release);
    m.emitRecognizedPolygon(&release);
    QCOMPARE(polygons.count(), 1);
    const QList<QVariant> p = polygons.at(0);
    QCOMPARE(p.at(0).toPoint(), QPoint(1, 2));
    QCOMPARE(p.at(1).toPoint(), QPoint(3, 4));
    QCOMPARE(p.at(2).toInt(), 3);
    QCOMPARE(p.at(3).value<QVector<QPoint>>(), points);
    // The last argument arrives as 4, not as the 1 given to setRecognizedPolygon.
    QCOMPARE(p.at(4).toInt(), 4);

    // A pending shape of another code is dropped at the release without a signal.
    m.setRecognizedCircle(311, 0.5, QPoint(), 10.7f, -3.7f, 5, 6, 1);
    m.emitRecognizedCircle(&release);
    QCOMPARE(circles.count(), 0);
    QVERIFY(!m.circlePending());
    m.setRecognizedCircle(327, 0.5, QPoint(), 10.7f, -3.7f, 5, 6, 1);
    m.emitRecognizedCircle(&release);
    QCOMPARE(circles.count(), 1);
    // The centre is cut towards zero: 10.7 and -3.7 become 10 and -3, where rounding would give 11
    // and -4.
    QCOMPARE(circles.at(0).at(0).toPoint(), QPoint(10, -3));
    QCOMPARE(circles.at(0).at(3).toDouble(), 0.5);
}

void tst_teachingtools::signalSignatures()
{
    // The whole list is compared in order of declaration, so a signal that is added, removed,
    // moved or given another parameter type fails the test. Connections made by signature text
    // depend on these exact strings.
    const QStringList wanted = {
        "mupdate()",
        "GraphScript_AddPolygon(QPoint,QPoint,int,QVector<QPoint>,int)",
        "GraphScript_AddCircle(QPoint,float,float,double)",
        "CompassesAddCircle(QPoint,float,float)",
        "compassePieCircle(QRect,QRect,float,float)",
        "delete_compass(bool)",
        "add_image(QImage,QPoint)",
        "savePicture(QPixmap)"};
    const QMetaObject &mo = ezToolsMgr::staticMetaObject;
    QStringList found;
    // methodOffset skips what QObject itself brings, such as destroyed, so only the manager's own
    // signals are collected.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        if (mo.method(i).methodType() == QMetaMethod::Signal)
            found << QString::fromLatin1(mo.method(i).methodSignature());
    }
    QCOMPARE(found, wanted);
    // indexOfSignal answers -1 for a signature it does not know, and 0 is a valid index.
    QVERIFY(Camera::staticMetaObject.indexOfSignal("sigle_Pixmap(QImage,QPoint)") >= 0);
    QVERIFY(Camera::staticMetaObject.indexOfSignal("savePicture(QPixmap)") >= 0);
    QVERIFY(ezTools::staticMetaObject.indexOfSignal("m_update()") >= 0);
}

void tst_teachingtools::spotlightEdgeAndRadius()
{
    ezToolsMgr m;
    auto *spot = qobject_cast<SpotLight *>(m.createTool(205, BoardArea{W, H}));
    QCOMPARE(spot->centre, QPoint(W / 2, H / 2));
    // The outermost rows and columns change nothing.
    for (const QPoint &edge : {QPoint(0, 500), QPoint(W - 1, 500), QPoint(500, 0),
                               QPoint(500, H - 1)}) {
        QMouseEvent p = mouse(QEvent::MouseButtonPress, edge.x(), edge.y());
        m.mouseEvent(&p);
        QCOMPARE(spot->centre, QPoint(W / 2, H / 2));
    }
    // The four presses above had no release; this one closes them before a new drag begins.
    QMouseEvent r = mouse(QEvent::MouseButtonRelease, 1, 1);
    m.mouseEvent(&r);
    drag(m, QPoint(400, 300), QPoint(420, 330));
    // The centre goes to the pointer itself and not by the distance dragged: the drag began at
    // (400, 300), but the old centre plays no part in the result.
    QCOMPARE(spot->centre, QPoint(420, 330));
    QCOMPARE(spot->anchor, spot->centre);

    drawOver(*spot, boardPicture(W, H));
    // The handle lies 0.7 of the radius right of and below the centre. The offset 49 fits a radius
    // of 70, as 33 gives 23.1 in the next check.
    QCOMPARE(QPoint(spot->handleX, spot->handleY), QPoint(420 + 49, 330 + 49));
    QCOMPARE(spotlightHandle(QPoint(10, 10), 33), QPoint(33, 33));   // trunc(10 + 23.1)
    // The handle sizes the hole: whole pixels, 0 to half the longer side.
    QCOMPARE(spotlightRadius(123.9, W, H), 123.0);
    QCOMPARE(spotlightRadius(5000, W, H), 960.0);
    QCOMPARE(spotlightRadius(-4, W, H), 0.0);
    // Three pixels beside the handle still count as a hit, and the press then resizes instead of
    // moving the centre.
    QMouseEvent onHandle = mouse(QEvent::MouseButtonPress, spot->handleX + 3, spot->handleY + 3);
    m.mouseEvent(&onHandle);
    QVERIFY(spot->resizing);
    QMouseEvent out = mouse(QEvent::MouseMove, 700, 600);
    m.mouseEvent(&out);
    // The radius is the distance from the centre (420, 330) to the pointer: 280 across and 270
    // down give the root of 151300, about 388.97.
    QCOMPARE(spot->radius, 388.0);   // trunc(388.97)
    QMouseEvent far = mouse(QEvent::MouseMove, 1900, 1070);
    m.mouseEvent(&far);
    // Here the distance is about 1654, so the limit of half the longer side, 960, applies.
    QCOMPARE(spot->radius, 960.0);
    QCOMPARE(spot->centre, QPoint(420, 330));
    QMouseEvent up = mouse(QEvent::MouseButtonRelease, 1900, 1070);
    m.mouseEvent(&up);
    QVERIFY(!spot->resizing);
    // The same manager call means the radius for the spotlight and the preset for the magnifier.
    m.setToolValue(88);
    m.setToolShade(120);
    QCOMPARE(spot->radius, 88.0);
    QCOMPARE(spot->shade, 120);
}

void tst_teachingtools::spotlightPixels()
{
    SpotLight spot(W, H);
    const QPixmap board = boardPicture(W, H);
    const QImage page = board.toImage();
    const QImage shown = drawOver(spot, board);
    // A corner: grey 91 at alpha 250 over the page.
    for (const QPoint &corner : {QPoint(0, 0), QPoint(W - 1, 0), QPoint(0, H - 1),
                                 QPoint(W - 1, H - 1)}) {
        const QColor under = page.pixelColor(corner);
        const QColor seen = shown.pixelColor(corner);
        // Integer blend with rounding: over red 0 it gives (22750 + 127) / 255 = 89, over red 127
        // it gives 92. The checks allow a difference of 1 for the painter's own rounding.
        auto blend = [](int grey, int base) { return (grey * 250 + base * 5 + 127) / 255; };
        QVERIFY(qAbs(seen.red() - blend(91, under.red())) <= 1);
        QVERIFY(qAbs(seen.green() - blend(91, under.green())) <= 1);
        QVERIFY(qAbs(seen.blue() - blend(91, under.blue())) <= 1);
    }
    // The hole shows the page.
    for (const QPoint &p : {QPoint(W / 2, H / 2), QPoint(W / 2 - 60, H / 2),
                            QPoint(W / 2, H / 2 + 60)})
        QCOMPARE(shown.pixelColor(p), page.pixelColor(p));
}

void tst_teachingtools::magnifierStrip_data()
{
    QTest::addColumn<double>("before");
    QTest::addColumn<int>("x");
    QTest::addColumn<double>("after");
    // Frame right edge R = 500.
    QTest::newRow("zoom in") << 2.0 << 420 << 3.0;
    QTest::newRow("zoom in, no ceiling") << 40.0 << 411 << 41.0;
    QTest::newRow("seam R-60") << 3.0 << 440 << 3.0;
    QTest::newRow("zoom out") << 3.0 << 450 << 2.0;
    QTest::newRow("zoom out floor") << 2.0 << 450 << 2.0;
    QTest::newRow("seam R-30") << 5.0 << 470 << 5.0;
    QTest::newRow("reset") << 6.0 << 480 << 2.0;
}

void tst_teachingtools::magnifierStrip()
{
    QFETCH(double, before);
    QFETCH(int, x);
    QFETCH(double, after);
    Deform d(W, H);
    d.frame = {100, 100, 500, 400};
    d.zoom = before;
    // The y of 385 lies 15 above the frame's bottom edge of 400, in the row of the buttons.
    d.startDrag(x, 385);
    d.pressAt(x, 385);
    QCOMPARE(d.zoom, after);
    QVERIFY(d.buttonPressed);
    QVERIFY(d.moving);
    // The drag that follows a button leaves the frame where it was.
    d.dragTo(x + 40, 385 + 40);
    QCOMPARE(d.frame, (ezToolSides{100, 100, 500, 400}));
    QVERIFY(!d.buttonPressed);
}

void tst_teachingtools::magnifierFrameAndValue()
{
    ezToolsMgr m;
    auto *d = qobject_cast<Deform *>(m.createTool(209, BoardArea{W, H}));
    drag(m, QPoint(300, 200), QPoint(100, 50));   // a reversed drag
    // The frame is kept in order whichever way the drag went: left 100 and top 50 come from its
    // end. The size is 300 - 100 by 200 - 50.
    QCOMPARE(d->frame, (ezToolSides{100, 50, 300, 200}));
    QCOMPARE(QSize(d->dragWidth, d->dragHeight), QSize(200, 150));
    // A press inside moves the frame at the grab distance.
    drag(m, QPoint(150, 100), QPoint(250, 300));
    // The press at (150, 100) lies 50 right of and below the frame's corner. With the pointer at
    // (250, 300) that corner comes to (200, 250), and the size of 200 by 150 is kept.
    QCOMPARE(d->frame, (ezToolSides{200, 250, 400, 400}));

    m.setToolValue(4);
    QCOMPARE(d->preset, 4.0);
    QCOMPARE(LastMagnifierValue, 4);
    m.setToolValue(3);
    // The value 3 stands for a preset of 3.5, while the global keeps the plain 3 that was passed
    // in.
    QCOMPARE(d->preset, 3.5);
    QCOMPARE(LastMagnifierValue, 3);
    QCOMPARE(d->zoom, 2.0);   // the preset does not draw

    d->zoom = 5;
    d->reset();
    QCOMPARE(d->zoom, 2.0);
    QVERIFY(!d->visible);

    // A click draws nothing: no frame, no buttons.
    const QPixmap board = boardPicture(W, H);
    drag(m, QPoint(600, 600), QPoint(600, 600));
    QCOMPARE(d->dragWidth, 0);
    QCOMPARE(drawOver(*d, board), board.toImage());
}

void tst_teachingtools::magnifierPixels()
{
    Deform d(W, H);
    d.startDrag(400, 200);
    d.pressAt(400, 200);
    d.dragTo(800, 600);
    d.zoom = 4;
    const QPixmap board = boardPicture(W, H);
    const QImage page = board.toImage();
    const QImage shown = drawOver(d, board);
    // Inside the frame the top-left quarter (100 x 100 from (400, 200)) shows four times
    // larger: board column 400 + k covers frame columns 400 + 4k ... 403 + 4k.
    for (int k : {5, 30, 60}) {
        const QColor want = page.pixelColor(400 + k, 200 + k);
        // The sample is column 400 + 4k + 2, inside the block of four that shows one board column;
        // for k = 5 this is 422 in 420 ... 423. Neighbouring columns differ by 1 in red, so the
        // tolerance of 3 admits smoothing but not a larger shift.
        const QColor seen = shown.pixelColor(401 + 4 * k + 1, 201 + 4 * k + 1);
        QVERIFY2(qAbs(seen.red() - want.red()) <= 3 && qAbs(seen.blue() - want.blue()) <= 3,
                 qPrintable(QStringLiteral("k %1").arg(k)));
    }
    // Outside the frame the page is untouched.
    QCOMPARE(shown.pixelColor(900, 700), page.pixelColor(900, 700));
}

void tst_teachingtools::snapshotShutter_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("frames");
    // The rows fit one frame for each whole 160 pixels of height: 1080 / 160 is cut to 6, and 159
    // gives 0.
    QTest::newRow("1080") << 1080 << 6;
    QTest::newRow("159: stops at once") << 159 << 0;
}

void tst_teachingtools::snapshotShutter()
{
    QFETCH(int, height);
    QFETCH(int, frames);
    Camera_full camera(200, height);
    QCOMPARE(camera.frameCount, frames);
    QSignalSpy saved(&camera, &Camera::savePicture);
    QSignalSpy images(&camera, &Camera::sigle_Pixmap);
    const QPixmap board = boardPicture(200, height);
    drawOver(camera, board);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(camera.frame, 1);
    QVERIFY(camera.shutterRunning());
    QVector<int> bands;
    int ticks = 0;
    while (camera.shutterRunning()) {
        if (camera.frame != 0) {
            const QImage shown = drawOver(camera, board);
            const int band = shutterBand(camera.frame, camera.frameCount);
            bands << band;
            // Only a band between 0 and the full height has an edge to look at; the last frame's
            // band of 0 has none.
            if (band > 0 && band < height) {
                // The bands close in from both ends. With band 160 of 1080 the rows 0 ... 159 and
                // 920 ... 1079 are grey, and row 160 still shows the page.
                QCOMPARE(shown.pixelColor(100, band - 1), QColor(Qt::darkGray));
                QCOMPARE(shown.pixelColor(100, band), board.toImage().pixelColor(100, band));
                QCOMPARE(shown.pixelColor(100, height - band), QColor(Qt::darkGray));
            }
        }
        tick(camera);
        ++ticks;
    }
    // Each tick takes the shutter one frame on. With no frames it still needs one tick to find out
    // that it has to stop.
    QCOMPARE(ticks, frames == 0 ? 1 : frames);
    QCOMPARE(camera.frame, 0);
    if (frames == 6)
        QCOMPARE(bands, QVector<int>({160, 320, 480, 320, 160, 0}));
    // The end of the shutter alone sends nothing; the image leaves with the next draw, because
    // only a draw brings the page to the camera.
    QCOMPARE(images.count(), 0);
    drawOver(camera, board);
    QCOMPARE(images.count(), 1);
    QCOMPARE(images.at(0).at(1).toPoint(), QPoint(50, 50));
    QCOMPARE(images.at(0).at(0).value<QImage>().format(), QImage::Format_ARGB32_Premultiplied);
    // QImage compares the format as well as the pixels, so the expected image is converted first.
    QCOMPARE(images.at(0).at(0).value<QImage>(), board.toImage().convertToFormat(
                                                     QImage::Format_ARGB32_Premultiplied));
    QVERIFY(!camera.captured);
}

void tst_teachingtools::regionSnapshot_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("taken");
    // A picture needs both a width and a height. A reversed drag must give the same rectangle as
    // the forward one.
    QTest::newRow("drag") << QPoint(100, 80) << QPoint(300, 200) << true;
    QTest::newRow("reversed drag") << QPoint(300, 200) << QPoint(100, 80) << true;
    QTest::newRow("horizontal line") << QPoint(100, 80) << QPoint(300, 80) << false;
    QTest::newRow("vertical line") << QPoint(100, 80) << QPoint(100, 200) << false;
    QTest::newRow("click") << QPoint(100, 80) << QPoint(100, 80) << false;
}

void tst_teachingtools::regionSnapshot()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, taken);
    ezToolsMgr m;
    auto *camera = qobject_cast<Camera_field *>(m.createTool(313, BoardArea{640, 480}));
    QSignalSpy images(&m, &ezToolsMgr::add_image);
    QSignalSpy saved(&m, &ezToolsMgr::savePicture);
    const QPixmap board = boardPicture(640, 480);
    drag(m, from, to);
    drawOver(*camera, board);
    QCOMPARE(saved.count(), taken ? 1 : 0);
    // With nothing taken the shutter never starts, so there is no image to wait for.
    if (!taken) {
        QVERIFY(!camera->shutterRunning());
        return;
    }
    while (camera->shutterRunning())
        tick(*camera);
    drawOver(*camera, board);
    QCOMPARE(images.count(), 1);
    // The image is placed 20 right of and below the corner of its region, (100, 80), whichever way
    // the drag went.
    QCOMPARE(images.at(0).at(1).toPoint(), QPoint(120, 100));
    // The region is 300 - 100 by 200 - 80. Its right and bottom edges are not part of it; a QRect
    // made from the two corner points would be one pixel larger each way.
    QCOMPARE(images.at(0).at(0).value<QImage>(),
             board.copy(100, 80, 200, 120).toImage().convertToFormat(
                 QImage::Format_ARGB32_Premultiplied));
    // The camera is back in its waiting state, so a further draw has no old region to take.
    QCOMPARE(camera->startPoint, QPoint(0, 0));
    QVERIFY(!camera->ready);
}

KOVA_TEST_MAIN(tst_teachingtools)
#include "tst_teachingtools.moc"
