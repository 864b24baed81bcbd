/*
 * Exercises the Flash player window and the resolver that maps the player's URLs to files, using
 * Qt Test. Window tests build a fresh Player, whose factory hands the window a recording control,
 * so what would be played ends up as "layer:path" strings in a list that outlives each control.
 * File dialogs are answered from a queue filled before the click that opens them. Resolver tests
 * need no window: they set a movie, resolve URLs and compare the answers. Both groups share one
 * temporary folder, filled once before the first test.
 */
#include "flashplay/FlashControl.h"
#include "flashplay/FlashPlayerWin.h"
#include "flashplay/PlayerFiles.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

// Stands in for the Flash control: remembers what it was asked to load.
class RecordingControl : public FlashControl
{
public:
    RecordingControl(QStringList &loads, QWidget *parent) : FlashControl(parent), m_loads(loads) {}
    void LoadMovie(int layer, const QString &path) override { m_loads << QString::number(layer) + ':' + path; }

private:
    // A reference, not a copy: the list belongs to Player, so the record goes on growing when the
    // window replaces its control.
    QStringList &m_loads;
};

// The order of members matters: loads is built before win and destroyed after it, so a control
// never holds a dangling reference. The factory captures this, so a Player has to stay where it
// was created.
struct Player
{
    QStringList loads;
    FlashPlayerWin win{[this](QWidget *parent) -> FlashControl * { return new RecordingControl(loads, parent); }};

    // Yields null if no child has this object name, and the helpers below dereference the result
    // unchecked.
    QPushButton *button(const char *name) { return win.findChild<QPushButton *>(name); }
    // Gives one character per button in the fixed order Reload, Open, Back, Forward: its initial
    // if enabled, otherwise a dash. With only Reload and Open enabled the result is "RO--".
    QString enabled()
    {
        QString s;
        for (const char *name : {"Reload", "Open", "Back", "Forward"})
            s += button(name)->isEnabled() ? QLatin1Char(name[0]) : QLatin1Char('-');
        return s;
    }
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
};

// Creates or truncates the file and succeeds only if all three bytes were accepted. The parent
// folder must already exist, since opening a file does not create it.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("FWS") == 3;
}

} // namespace

// Qt Test runs initTestCase first, then the other private slots in order; a slot ending in _data
// supplies the rows for the slot it is named after and is not run as a test itself.
class tst_flashplayerwin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startUp_data();
    void startUp();
    void windowFrame();
    void threeChosenFilesWrapAround();
    void oneChosenFile();
    void cancelledDialogChangesNothing();
    void reloadMakesANewControl();
    void missingMovieKeepsTheCurrentOne();
    void playerFiles_data();
    void playerFiles();
    void movieNamesAndAllowedRequests();

private:
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }
};

void tst_flashplayerwin::initTestCase()
{
    // The files that must be refused exist too, such as notes.txt and secret.swf, so a refusal in
    // a later test cannot be put down to a missing file.
    for (const char *name : {"Clock.SWF", "a.swf", "b.swf", "c.swf", "notes.txt", "ruffle/ruffle.js",
                             "ruffle/core.wasm", "ruffle/notes.txt", "secret.swf"}) {
        QDir().mkpath(QFileInfo(file(name)).path());
        QVERIFY(touch(file(name)));
    }
}

void tst_flashplayerwin::startUp_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("buttons");   // R O B F, "-" for disabled
    QTest::addColumn<QString>("loaded");
    const QString dir = m_dir.path();
    QTest::newRow("a movie") << dir + "/Clock.SWF" << "Clock.SWF" << "RO--" << "0:" + dir + "/Clock.SWF";
    // The argument has backslashes only, while the expected load has forward slashes, so the path
    // must be converted before it reaches the control.
    QTest::newRow("backslashes") << QString(dir + "/Clock.SWF").replace('/', '\\') << "Clock.SWF" << "RO--"
                                 << "0:" + dir + "/Clock.SWF";
    QTest::newRow("no argument") << "" << "flash player" << "-O--" << "";
    QTest::newRow("missing file") << dir + "/gone.swf" << "flash player" << "-O--" << "";
    QTest::newRow("another suffix") << dir + "/notes.txt" << "flash player" << "-O--" << "";
    QTest::newRow("a folder named .swf") << dir << "flash player" << "-O--" << "";
}

void tst_flashplayerwin::startUp()
{
    QFETCH(QString, argument);
    QFETCH(QString, title);
    QFETCH(QString, buttons);
    QFETCH(QString, loaded);
    Player p;
    p.win.openMovie(argument);
    QCOMPARE(p.win.windowTitle(), title);
    QCOMPARE(p.enabled(), buttons);
    // Joining checks the number of loads as well: no load gives an empty string, and a second one
    // would add a "|" and fail the comparison.
    QCOMPARE(p.loads.join('|'), loaded);
}

void tst_flashplayerwin::windowFrame()
{
    Player p;
    p.win.show();
    // Position and layout are only worth measuring once the window system has actually shown the
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(&p.win));
    QCOMPARE(p.win.size(), QSize(480, 320));
    QCOMPARE(p.win.minimumSize(), QSize(400, 300));
    const QRect desk = QGuiApplication::primaryScreen()->geometry();
    // Centred by the client size: on a 1920 by 1080 screen this expects (720, 380).
    QCOMPARE(p.win.pos(), QPoint((desk.width() - 480) / 2, (desk.height() - 320) / 2));
    QVERIFY(p.win.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(p.win.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(p.win.windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(p.win.windowTitle(), QString("flash player"));
    const QList<QPair<const char *, QString>> tips{
        {"Reload", "重新加载"}, {"Open", "打开文件"}, {"Back", "上一个"}, {"Forward", "下一个"}};
    // Starts below zero so that a first button at x = 0 would still pass.
    int lastX = -1;
    for (const auto &tip : tips) {
        QPushButton *b = p.button(tip.first);
        QCOMPARE(b->toolTip(), tip.second);
        QVERIFY(!b->icon().isNull());
        // In a row in this order, below the control and across the middle.
        QVERIFY(b->x() > lastX);
        lastX = b->x();
        QVERIFY(b->geometry().top() >= p.win.control()->geometry().bottom());
        // QRect::bottom() is top + height - 1, hence the extra 1: in a 320 pixel high window a
        // button whose bottom is 314 leaves a gap of exactly 5.
        QCOMPARE(p.win.height() - b->geometry().bottom() - 1 >= 5, true);
    }
    // The midpoint of the row must lie within 3 pixels of 240, half the window width. A row from
    // 150 to 329 gives 479 / 2 = 239, which is off by 1.
    QVERIFY(qAbs((p.button("Reload")->x() + p.button("Forward")->geometry().right()) / 2 - 240) < 4);
    QCOMPARE(p.win.control()->width(), 480);
}

void tst_flashplayerwin::threeChosenFilesWrapAround()
{
    ScriptedPrompts prompts;
    prompts.queue(QStringList{file("a.swf"), file("b.swf"), QString(file("c.swf")).replace('/', '\\')});
    Player p;
    p.win.show();
    p.click("Open");
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked()[0].kind, PromptRequest::OpenFiles);
    QCOMPARE(prompts.asked()[0].title, QString("文件选择"));
    QCOMPARE(prompts.asked()[0].text, QString("/"));
    QCOMPARE(prompts.asked()[0].filter, QString("*.swf"));
    QCOMPARE(p.win.windowTitle(), QString("a.swf"));
    QCOMPARE(p.enabled(), QString("ROBF"));
    QCOMPARE(p.win.lastDir(), m_dir.path());

    // Each step is "button:expected title". Starting at a.swf, index 0, Back wraps to index 2 and
    // two more return to 0; three Forward steps go round the other way, and Reload stays put.
    const QStringList steps{"Back:c.swf", "Back:b.swf", "Back:a.swf", "Forward:b.swf", "Forward:c.swf",
                            "Forward:a.swf", "Reload:a.swf"};
    for (const QString &step : steps) {
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid for the whole click.
        p.click(step.section(':', 0, 0).toLatin1().constData());
        QCOMPARE(p.win.windowTitle(), step.section(':', 1));
    }
    QCOMPARE(p.loads.last(), "0:" + file("a.swf"));
    QVERIFY(p.loads.contains("0:" + file("c.swf")));   // backslashes were turned round

    // The next dialog starts in the folder of the first file chosen.
    p.click("Open");
    QCOMPARE(prompts.asked().size(), 2);
    QCOMPARE(prompts.asked()[1].text, m_dir.path());
}

void tst_flashplayerwin::oneChosenFile()
{
    ScriptedPrompts prompts;
    prompts.queue(QString(file("b.swf")));
    Player p;
    p.win.openMovie(file("Clock.SWF"));
    p.click("Open");
    QCOMPARE(p.win.windowTitle(), QString("b.swf"));
    QCOMPARE(p.enabled(), QString("RO--"));
    // The choice replaces the history instead of adding to it: Clock.SWF is gone, and with a
    // single entry Back and Forward are disabled.
    QCOMPARE(p.win.history(), QStringList{file("b.swf")});
}

void tst_flashplayerwin::cancelledDialogChangesNothing()
{
    ScriptedPrompts prompts;
    prompts.queue(QStringList{file("a.swf"), file("b.swf")});
    // An empty list plays the part of a cancelled dialog; answers are used in the order queued.
    prompts.queue(QStringList());
    Player p;
    p.click("Open");
    // Moves to index 1 first, so that a history wrongly reset to 0 by the cancelled dialog would
    // be noticed.
    p.click("Forward");
    FlashControl *before = p.win.control();
    const int loads = p.loads.size();
    p.click("Open");
    QCOMPARE(prompts.asked().size(), 2);
    QCOMPARE(p.win.windowTitle(), QString("b.swf"));
    QCOMPARE(p.win.historyIndex(), 1);
    QCOMPARE(p.win.history().size(), 2);
    QCOMPARE(p.win.control(), before);
    QCOMPARE(p.loads.size(), loads);
    QCOMPARE(p.enabled(), QString("ROBF"));
}

void tst_flashplayerwin::reloadMakesANewControl()
{
    Player p;
    p.win.openMovie(file("a.swf"));
    // QPointer turns null when its object is destroyed, so the check after the click requires the
    // old control to be deleted by the time the click returns.
    QPointer<FlashControl> first = p.win.control();
    p.click("Reload");
    QVERIFY(first.isNull());   // the old control is gone, not hidden
    QVERIFY(p.win.control());
    QCOMPARE(p.win.findChildren<FlashControl *>().size(), 1);
    QCOMPARE(p.loads, QStringList({"0:" + file("a.swf"), "0:" + file("a.swf")}));
    // The layout is whole again: the control above, the four buttons below.
    QCOMPARE(p.win.layout()->count(), 2);
    QCOMPARE(p.win.layout()->itemAt(0)->widget(), p.win.control());
}

void tst_flashplayerwin::missingMovieKeepsTheCurrentOne()
{
    ScriptedPrompts prompts;
    // gone.swf is never created, so the history holds an entry that cannot be opened.
    prompts.queue(QStringList{file("a.swf"), file("gone.swf")});
    Player p;
    p.click("Open");
    FlashControl *shown = p.win.control();
    p.click("Forward");
    QCOMPARE(p.win.windowTitle(), QString("flash player"));
    QCOMPARE(p.win.control(), shown);
    QCOMPARE(p.loads, QStringList{"0:" + file("a.swf")});
    // The failed entry still counts as the current position: Forward from index 1 wraps to 0 and
    // brings back a.swf.
    p.click("Forward");
    QCOMPARE(p.win.windowTitle(), QString("a.swf"));
}

void tst_flashplayerwin::playerFiles_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("file");   // relative to the test folder; empty: refused
    QTest::addColumn<QByteArray>("mime");
    QTest::newRow("page") << "tzflash://player/index.html?movie=a.swf" << ":/flashplay/index.html"
                          << QByteArray("text/html");
    QTest::newRow("fetch shim") << "tzflash://player/fetch.js" << ":/flashplay/fetch.js"
                                << QByteArray("text/javascript");
    QTest::newRow("emulator") << "tzflash://player/ruffle/ruffle.js" << "ruffle/ruffle.js"
                              << QByteArray("text/javascript");
    QTest::newRow("module") << "tzflash://player/ruffle/core.wasm" << "ruffle/core.wasm"
                            << QByteArray("application/wasm");
    QTest::newRow("the movie") << "tzflash://player/movie/Clock.SWF" << "Clock.SWF"
                               << QByteArray("application/x-shockwave-flash");
    // This file exists, but only the movie given to setMovie, here Clock.SWF, may be fetched under
    // movie/.
    QTest::newRow("another movie") << "tzflash://player/movie/a.swf" << "" << QByteArray();
    QTest::newRow("other emulator file") << "tzflash://player/ruffle/notes.txt" << "" << QByteArray();
    QTest::newRow("up and out") << "tzflash://player/ruffle/../secret.swf" << "" << QByteArray();
    // The slash is percent-encoded, so the climb out of the folder shows only once the path is
    // decoded.
    QTest::newRow("encoded way up") << "tzflash://player/ruffle/..%2Fsecret.swf" << "" << QByteArray();
    QTest::newRow("a resource not ours") << "tzflash://player/qt/etc/qt.conf" << "" << QByteArray();
    QTest::newRow("other host") << "tzflash://evil/index.html" << "" << QByteArray();
    // Names the very file that is the current movie, yet is refused because of its scheme.
    QTest::newRow("file URL") << "file://" + m_dir.path() + "/Clock.SWF" << "" << QByteArray();
    QTest::newRow("network") << "http://127.0.0.1/index.html" << "" << QByteArray();
}

void tst_flashplayerwin::playerFiles()
{
    QFETCH(QString, url);
    // This local hides the member function file(), which is why paths below are built with
    // m_dir.filePath().
    QFETCH(QString, file);
    QFETCH(QByteArray, mime);
    PlayerFiles files(m_dir.filePath("ruffle"));
    files.setMovie(m_dir.filePath("Clock.SWF"));
    QVERIFY(files.ruffleInstalled());
    const PlayerFiles::Answer answer = files.resolve(QUrl(url));
    QCOMPARE(answer.found, !file.isEmpty());
    if (file.isEmpty())
        return;
    // A leading colon marks a Qt resource, compared as it stands; other expected names are
    // relative to the test folder.
    QCOMPARE(answer.file, file.startsWith(':') ? file : m_dir.filePath(file));
    QCOMPARE(answer.mimeType, mime);
    QVERIFY(QFile::exists(answer.file));
}

void tst_flashplayerwin::movieNamesAndAllowedRequests()
{
    // Characters with a meaning in URLs: an unencoded # would start the fragment and cut the name
    // short.
    const QString odd = file("My \"best\" film #1+2.swf");
    QVERIFY(touch(odd));
    PlayerFiles files(m_dir.filePath("ruffle"));
    files.setMovie(odd);
    const QUrl page = files.pageFor(odd);
    QCOMPARE(page.scheme(), QString("tzflash"));
    QCOMPARE(QUrlQuery(page).queryItemValue("movie", QUrl::FullyDecoded), QString("My \"best\" film #1+2.swf"));
    // As the page's script asks for it: the name percent-encoded as one path segment.
    const QUrl asked("tzflash://player/movie/" + QUrl::toPercentEncoding("My \"best\" film #1+2.swf"));
    // The encoded name, with %23 for # and %2B for +, must decode to exactly the path that was
    // set.
    QCOMPARE(files.resolve(asked).file, odd);

    const QList<QPair<QString, bool>> requests{{"tzflash://player/x", true},     {"data:text/plain,a", true},
                                               {"blob:tzflash://player/1", true}, {"http://a/", false},
                                               {"https://a/", false},             {"file:///etc/passwd", false},
                                               {"ws://a/", false},                {"ftp://a/", false}};
    // The URL is passed as the message, so a failure tells which entry of the list was judged
    // wrongly.
    for (const auto &r : requests)
        QVERIFY2(PlayerFiles::allowed(QUrl(r.first)) == r.second, qPrintable(r.first));
    QVERIFY(!PlayerFiles(m_dir.filePath("nowhere")).ruffleInstalled());
}

KOVA_TEST_MAIN(tst_flashplayerwin)
#include "tst_flashplayerwin.moc"
