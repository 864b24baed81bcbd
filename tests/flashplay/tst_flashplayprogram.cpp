#include "flashplay/SwfWriter.h"
#include "platform/ProgramLauncher.h"
#include "tests/support/KovaTest.h"

#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <climits>
#include <functional>

namespace {

const int WaitMs = 60000;   // a generous bound on Chromium's start on a loaded machine

QString binDir()
{
    return qEnvironmentVariable("KOVA_BIN_DIR");
}

// The player as the desktop program starts it: through the launcher, the path as
// one argument.
class PlayerProcess
{
public:
    explicit PlayerProcess(const QString &movie)
    {
        ProgramLauncher::setProgramFolder(binDir());
        ProgramLauncher::prepare(m_process, QStringLiteral("TZFlashPlay.exe"), {movie});
        ProgramLauncher::setProgramFolder(QString());
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
    }
    ~PlayerProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    QByteArray output() { return m_process.readAll(); }

private:
    QProcess m_process;
};

// The window: 480 x 320 in the middle of the screen (no window manager under Xvfb).
QRect windowRect()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QRect((screen.width() - 480) / 2, (screen.height() - 320) / 2, 480, 320);
}

// The movie's area: the window without its button row.
QImage grabMovieArea()
{
    const QRect r = windowRect();
    return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height() - 45).toImage();
}

int count(const QImage &image, const std::function<bool(QRgb)> &test, QRect *box = nullptr)
{
    int n = 0;
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (test(line[x])) {
                ++n;
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    if (box)
        *box = found;
    return n;
}

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

bool isWhite(QRgb c)
{
    return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245;
}

bool isDark(QRgb c)
{
    return qGray(c) < 100;
}

// A 100-pixel green stage with a red square in its middle.
QByteArray redSquareMovie()
{
    SwfWriter movie(10, QSize(2000, 2000), 12.0);
    movie.setBackgroundColor(QColor(0, 200, 0));
    SwfShape square;
    square.fill = QColor(255, 0, 0);
    square.contours << SwfContour{QPoint(400, 400),
                                  {{false, {}, {1600, 400}}, {false, {}, {1600, 1600}}, {false, {}, {400, 1600}},
                                   {false, {}, {400, 400}}}};
    movie.placeObject(movie.defineShape(square), 1);
    movie.showFrame();
    return movie.finish();
}

} // namespace

class tst_flashplayprogram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void playsAMovieNamedWithSpacesAndQuotes();
    void strokeOrderMovieGrows();
};

void tst_flashplayprogram::initTestCase()
{
    QVERIFY(QFileInfo(binDir() + "/TZFlashPlay").isExecutable());
    if (!QFileInfo::exists(binDir() + "/ruffle/ruffle.js"))
        QSKIP("The Flash emulator is not installed in this build folder: run scripts/install-npm.sh <build folder>");
}

void tst_flashplayprogram::playsAMovieNamedWithSpacesAndQuotes()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("lesson \"one\" it's");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/Red Box.swf";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(redSquareMovie());
    file.close();

    PlayerProcess player(path);
    QRect box;
    const bool shown = QTest::qWaitFor([&] { return count(grabMovieArea(), isRed, &box) > 3000; }, WaitMs);
    if (!shown) {
        grabMovieArea().save(dir.filePath("screen.png"));
        qWarning().noquote() << player.output();
    }
    QVERIFY2(shown, "the movie's red square never showed");
    QVERIFY(player.running());
    // The square fills the middle of the area, a square itself.
    const QRect area = grabMovieArea().rect();
    QVERIFY(qAbs(box.center().x() - area.center().x()) < 6);
    QVERIFY(qAbs(box.width() - box.height()) < 6);
}

void tst_flashplayprogram::strokeOrderMovieGrows()
{
    const QString movie = binDir() + "/teachchinese/我.swf";
    QVERIFY2(QFileInfo::exists(movie), "the build wrote no stroke-order movies");
    QVERIFY(QFileInfo::exists(binDir() + "/teachchinese/ARPHICPL.TXT"));
    PlayerProcess player(movie);
    // The stage is white; wait until it shows with its first stroke.
    QVERIFY(QTest::qWaitFor([] {
        const QImage image = grabMovieArea();
        return count(image, isWhite) > 20000 && count(image, isDark) > 0;
    }, WaitMs));
    // The square stage, scaled to fit the area and centred in it.
    const QSize area = grabMovieArea().size();
    const int side = qMin(area.width(), area.height());
    const QRect stage((area.width() - side) / 2, (area.height() - side) / 2, side, side);
    // Seven strokes at two frames a second, then the whole character held: sample
    // until the ink has grown, at most for one round of the movie.
    QVector<int> dark;
    int least = INT_MAX;
    bool grew = false;
    QElapsedTimer clock;
    clock.start();
    while (!grew && clock.elapsed() < 6000) {
        const QImage image = grabMovieArea();
        QRect ink;
        dark << count(image, isDark, &ink);
        if (!ink.isEmpty())
            QVERIFY2(stage.adjusted(-1, -1, 1, 1).contains(ink), "ink outside the character's box");
        least = qMin(least, dark.last());
        grew = dark.last() > least * 3 / 2 + 50 && dark.last() > 2000;
        QTest::qWait(100);
    }
    QStringList seen;
    for (int d : dark)
        seen << QString::number(d);
    QVERIFY2(grew, qPrintable("dark pixels over time: " + seen.join(' ')));
}

KOVA_TEST_MAIN(tst_flashplayprogram)
#include "tst_flashplayprogram.moc"
