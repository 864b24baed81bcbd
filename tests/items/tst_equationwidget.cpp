#include "items/EquationRecognizer.h"
#include "items/EquationWidget.h"
#include "items/RecognitionEngine.h"
#include "main/ProgramGlobals.h"
#include "tests/board/BoardRoad.h"
#include "tests/recognition/EquationWriting.h"
#include "tests/support/KovaTest.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QTimer>

// The equation window's pen input, recognition, strike-through and scribble, and the
// picture of a formula; without a board window (the desktop stands for the background).
class tst_equationwidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void edgesAddNoPoints();
    void recognitionWithoutStrokesDoesNothing();
    void recognisedEquationBecomesAPicture();
    void strikeThroughDeletesOnlyWhenLevel_data();
    void strikeThroughDeletesOnlyWhenLevel();
    void scribbleOverMostOfAPictureDeletes();
    void pictureFramesTheFormula();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

namespace {

void writeStroke(QWidget &w, const QVector<QPoint> &points)
{
    send(w, QEvent::MouseButtonPress, points.first());
    for (int i = 1; i < points.size(); ++i)
        send(w, QEvent::MouseMove, points[i]);
    send(w, QEvent::MouseButtonRelease, points.last());
}

void writeInk(QWidget &w, const eqink::Ink &ink)
{
    for (const QVector<QPoint> &s : EquationWriting::points(ink))
        writeStroke(w, s);
}

QVector<QPoint> lineOf(QPoint from, QPoint to)
{
    QVector<QPoint> out;
    for (int k = 0; k <= 12; ++k)
        out << from + (to - from) * k / 12;
    return out;
}

// "1+2=3" written and recognised: one picture on the window.
bool recognisedOnce(EquationWidget &w)
{
    eqink::Hand hand;
    writeInk(w, EquationWriting::cases()[0].write(hand));
    const int waiting = w.strokes().size();
    w.RecogSlot();
    if (w.pictures().size() != 1)
        qWarning() << "strokes" << waiting << "MathML" << w.lastMathML();
    return w.pictures().size() == 1;
}

}

void tst_equationwidget::init()
{
    m_dir = std::make_unique<TestAppDir>();
    ScreenWidth = 800;
    ScreenHeight = 600;
    QVERIFY(EquationWriting::copyRecogniserResources());
}

void tst_equationwidget::cleanup()
{
    m_dir.reset();
}

void tst_equationwidget::edgesAddNoPoints()
{
    EquationWidget w(nullptr);
    QCOMPARE(w.geometry(), QRect(0, 0, 800, 600));
    QCOMPARE(w.windowTitle(), QStringLiteral("EquationWindow"));
    writeStroke(w, {{100, 100}, {120, 110}, {140, 120}});
    QCOMPARE(w.strokes().size(), 1);
    QCOMPARE(w.inkBox(), QRect(QPoint(100, 100), QPoint(140, 120)));

    // A press at the left edge keeps the last stroke box and records nothing; the moves
    // inside are recorded; the release inside keeps the stroke.
    send(w, QEvent::MouseButtonPress, {2, 300});
    QVERIFY(w.strokePoints().isEmpty());
    send(w, QEvent::MouseMove, {798, 300});
    QVERIFY(w.strokePoints().isEmpty());
    send(w, QEvent::MouseMove, {200, 300});
    QCOMPARE(w.strokePoints(), QList<QPoint>({{200, 300}}));
    // A release at the right edge drops the stroke.
    send(w, QEvent::MouseButtonRelease, {798, 300});
    QCOMPARE(w.strokes().size(), 1);
    QCOMPARE(w.strokeRects().size(), 1);
    // The ink box does not grow by a dropped stroke.
    QCOMPARE(w.inkBox(), QRect(QPoint(100, 100), QPoint(140, 120)));
    // Pen activity restarts the 2000 ms wait for the recognise button.
    QVERIFY(w.recognitionTimer()->isActive());
    QCOMPARE(w.recognitionTimer()->interval(), 2000);
    QVERIFY(w.recognitionTimer()->isSingleShot());
}

void tst_equationwidget::recognitionWithoutStrokesDoesNothing()
{
    EquationWidget w(nullptr);
    const QImage before = w.displayPicture().toImage();
    w.RecogSlot();
    QVERIFY(w.pictures().isEmpty());
    QVERIFY(!RecognitionEngineHandle);
    QCOMPARE(w.displayPicture().toImage(), before);
}

void tst_equationwidget::recognisedEquationBecomesAPicture()
{
    EquationWidget w(nullptr);
    w.mSetShowColor(Qt::blue);
    QVERIFY(recognisedOnce(w));
    QCOMPARE(w.lastMathML(), EquationWriting::cases()[0].mathML);
    // At the ink's top-left; the ink is gone, the engine released.
    QCOMPARE(w.positions().first(), w.inkBox().topLeft());
    QVERIFY(w.strokes().isEmpty());
    QVERIFY(!RecognitionEngineHandle && !EquationRecognizerObject && !EquationInkInput
            && !EquationResultTree);
    const QImage shown = w.displayPicture().toImage();
    const QImage picture = w.pictures().first();
    int blue = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = shown.pixelColor(w.positions().first() + QPoint(x, y));
            blue += qAlpha(picture.pixel(x, y)) > 200 && c.blue() > 150 && c.red() < 100;
        }
    }
    QVERIFY2(blue > 50, qPrintable(QString::number(blue)));
}

void tst_equationwidget::strikeThroughDeletesOnlyWhenLevel_data()
{
    QTest::addColumn<double>("slope");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("level") << 0.0 << true;
    QTest::newRow("slope 0.1") << 0.1 << true;
    QTest::newRow("slope 0.2") << 0.2 << false;
}

void tst_equationwidget::strikeThroughDeletesOnlyWhenLevel()
{
    QFETCH(double, slope);
    QFETCH(bool, deleted);
    EquationWidget w(nullptr);
    QVERIFY(recognisedOnce(w));
    const QRect r(w.positions().first(), w.pictures().first().size());
    // A waiting stroke under the picture and one beside it.
    writeStroke(w, lineOf(r.center() + QPoint(0, -10), r.center() + QPoint(0, 10)));
    writeStroke(w, lineOf({700, 500}, {720, 540}));
    QCOMPARE(w.strokes().size(), 2);
    const int run = r.width() + 20;
    const QPoint from(r.left() - 10, r.center().y() - int(slope * run / 2));
    writeStroke(w, lineOf(from, from + QPoint(run, int(slope * run))));
    QCOMPARE(w.pictures().isEmpty(), deleted);
    // The strike itself never waits; the stroke under a deleted picture goes with it.
    QCOMPARE(w.strokes().size(), deleted ? 1 : 3);
    if (deleted)
        QCOMPARE(w.strokes().first().first(), QPoint(700, 500));
}

void tst_equationwidget::scribbleOverMostOfAPictureDeletes()
{
    EquationWidget w(nullptr);
    QVERIFY(recognisedOnce(w));
    const QRect r(w.positions().first(), w.pictures().first().size());
    // Closed (ends 10 apart) but over only the left third: kept, and it waits.
    const QPoint a = r.topLeft() + QPoint(4, 4);
    writeStroke(w, {a, a + QPoint(r.width() / 3, 0), a + QPoint(r.width() / 3, r.height() - 8),
                    a + QPoint(0, r.height() - 8), a + QPoint(5, 5)});
    QCOMPARE(w.pictures().size(), 1);
    // Closed and over nearly all of it: deleted.
    writeStroke(w, {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                    r.topLeft() + QPoint(20, 20)});
    QVERIFY(w.pictures().isEmpty());
    QVERIFY(w.strokes().isEmpty());
}

void tst_equationwidget::pictureFramesTheFormula()
{
    const QByteArray text = EquationWriting::cases()[3].mathML;
    const QImage picture = EquationWidget::renderMathML(QString::fromLatin1(text), Qt::red);
    // 20 pixels wider and higher than the laid-out formula.
    QVERIFY(picture.width() > 40 && picture.height() > 40);
    QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
    int inside = 0;
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) == 0)
                continue;
            ++inside;
            ink |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(inside > 0);
    // Nothing in the 10-pixel frame.
    QVERIFY2(QRect(10, 10, picture.width() - 20, picture.height() - 20).contains(ink),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
}

KOVA_TEST_MAIN(tst_equationwidget)
#include "tst_equationwidget.moc"
