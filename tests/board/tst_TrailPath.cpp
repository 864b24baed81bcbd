/*
 * Checks how a mouse trail collects its points and what a paint call leaves on a picture. A trail
 * starts at the point given to its constructor, addEvent() adds to it or reports its end, and
 * paint() draws what has been added since the last call. paintOnce() supplies a fresh transparent
 * image for each call, so a pixel found there was drawn by that call and not by an earlier one.
 */
#include "board/TrailPath.h"
#include "tests/support/KovaTest.h"

#include <QMouseEvent>
#include <QPainter>

// The trail paints each segment once, so it can be drawn onto a picture that keeps it.
class tst_TrailPath : public QObject
{
    Q_OBJECT
private slots:
    void addEvent_data();
    void addEvent();
    void paintsOnlyNewSegments();
    void singlePointDrawsNothing();

private:
    static QImage paintOnce(TrailPath &trail);
    static bool painted(const QImage &image, int x, int y);
    static bool blank(const QImage &image);
};

QImage tst_TrailPath::paintOnce(TrailPath &trail)
{
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    trail.paint(&painter);
    return image;
}

// The comparison is exact: a pixel that is half covered or of another shade of green counts as not
// painted, so the tests probe the middle of a line.
bool tst_TrailPath::painted(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::green);
}

bool tst_TrailPath::blank(const QImage &image)
{
    QImage empty(image.size(), image.format());
    empty.fill(Qt::transparent);
    return image == empty;
}

void tst_TrailPath::addEvent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<int>("points");
    // Only the move adds its position. The release reports the end but leaves the start point
    // alone in the list.
    QTest::newRow("move") << int(QEvent::MouseMove) << false << 2;
    QTest::newRow("release") << int(QEvent::MouseButtonRelease) << true << 1;
    QTest::newRow("press") << int(QEvent::MouseButtonPress) << false << 1;
    QTest::newRow("double click") << int(QEvent::MouseButtonDblClick) << false << 1;
}

void tst_TrailPath::addEvent()
{
    QFETCH(int, type);
    QFETCH(bool, ends);
    QFETCH(int, points);

    TrailPath trail(5, 6);
    QMouseEvent event(QEvent::Type(type), QPointF(40, 30), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(trail.addEvent(&event), ends);
    QCOMPARE(trail.points().size(), points);
    QCOMPARE(trail.points().first(), QPoint(5, 6));
    if (points == 2)
        QCOMPARE(trail.points().last(), QPoint(40, 30));
}

void tst_TrailPath::paintsOnlyNewSegments()
{
    TrailPath trail(10, 10);
    for (const QPoint &p : {QPoint(60, 10), QPoint(60, 60), QPoint(10, 60)}) {
        QMouseEvent move(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        trail.addEvent(&move);
    }

    // The first segment runs from (10,10) to (60,10), so (35,10) is its middle; the other probes
    // are chosen alike.
    const QImage first = paintOnce(trail);
    QVERIFY(painted(first, 35, 10));
    QVERIFY(painted(first, 60, 35));
    QVERIFY(painted(first, 35, 60));
    QVERIFY(!painted(first, 10, 35));   // the trail is not closed

    QVERIFY(blank(paintOnce(trail)));

    // The new segment starts at the last point already painted, (10,60), and its middle is
    // (10,85).
    QMouseEvent move(QEvent::MouseMove, QPoint(10, 110), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    trail.addEvent(&move);
    const QImage third = paintOnce(trail);
    QVERIFY(painted(third, 10, 85));
    QVERIFY(!painted(third, 35, 60));
    QVERIFY(!painted(third, 35, 10));
}

void tst_TrailPath::singlePointDrawsNothing()
{
    TrailPath trail(30, 30);
    QVERIFY(blank(paintOnce(trail)));
    // Taking over the release position would give a line from (30,30) to (80,80), and the image
    // would no longer be blank.
    QMouseEvent release(QEvent::MouseButtonRelease, QPoint(80, 80), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QVERIFY(trail.addEvent(&release));
    QVERIFY(blank(paintOnce(trail)));
}

KOVA_TEST_MAIN(tst_TrailPath)
#include "tst_TrailPath.moc"
