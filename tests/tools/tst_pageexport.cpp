/*
 * Checks the PowerPoint export from the saved page pictures to the finished file. The tests save
 * coloured pictures, set the global page ids, page count and file name, and mostly export through
 * runExport(), which runs the worker thread and returns the states it signalled. The result is
 * unpacked with parts() and compared as XML text, picture bytes and zip encodings. One test has
 * LibreOffice and pdftoppm render the slides and samples their colours, and another checks the
 * wait dialog by itself.
 */
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/SignalTrace.h"
#include "tests/support/TestAppDir.h"
#include "tools/PageExport.h"
#include "tools/PptxWriter.h"
#include "tools/lProcessBar.h"
#include "tools/lProcessBarThread.h"

#include <KZip>
#include <KZipFileEntry>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMovie>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// The PowerPoint export: which page pictures go, the slides written, the worker thread
// and what LibreOffice makes of the file.
class tst_pageexport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pagePicturesInPageOrder();
    void threePagesGiveFourSlides();
    void pageCountZeroGivesTheTitleSlide();
    void titleIsTheNameUpToTheFirstDot_data();
    void titleIsTheNameUpToTheFirstDot();
    void otherModesWriteNothing();
    void failedWriteKeepsTheOldFile();
    void libreOfficeShowsThePages();
    void waitDialog();

private:
    void writePage(int id, const QColor &colour);
    QString runExport(int mode = 1);

    std::unique_ptr<TestAppDir> m_dir;
    // Written by runExport() and not reset in init(), so it means something only after an export
    // in the same test.
    int m_lastResult = -1;
};

namespace {
// Each part of the file by name.
QMap<QString, QByteArray> parts(const QString &path)
{
    // A file that cannot be opened gives an empty map, so callers see a slide count of 0 and empty
    // parts instead of an error.
    QMap<QString, QByteArray> all;
    KZip zip(path);
    if (!zip.open(QIODevice::ReadOnly))
        return all;
    // A std::function, because the lambda has to call itself by name. The prefix grows with each
    // folder: "ppt/", then "ppt/slides/", and the entry becomes "ppt/slides/slide1.xml".
    std::function<void(const KArchiveDirectory *, const QString &)> walk =
        [&](const KArchiveDirectory *dir, const QString &prefix) {
            for (const QString &name : dir->entries()) {
                const KArchiveEntry *e = dir->entry(name);
                if (e->isDirectory())
                    walk(static_cast<const KArchiveDirectory *>(e), prefix + name + QLatin1Char('/'));
                else
                    all.insert(prefix + name, static_cast<const KArchiveFile *>(e)->data());
            }
        };
    walk(zip.directory(), QString());
    return all;
}

// The prefix leaves out the relation parts, which sit under "ppt/slides/_rels/", and the layouts
// under "ppt/slideLayouts/".
int slideCount(const QMap<QString, QByteArray> &all)
{
    int n = 0;
    for (const QString &name : all.keys())
        n += name.startsWith(QLatin1String("ppt/slides/slide")) ? 1 : 0;
    return n;
}

// The text runs of a slide with their size ("" when the layout's).
QStringList runs(const QByteArray &slide)
{
    // Returns text, an at sign and the size in hundredths of a point. The date at 20 points ends
    // in "@2000"; a run without a size of its own ends in a bare "@", because a failed match
    // captures an empty string.
    QStringList found;
    const QRegularExpression run(QStringLiteral("<a:rPr([^>]*)>.*?<a:t>([^<]*)</a:t>"));
    auto it = run.globalMatch(QString::fromUtf8(slide));
    while (it.hasNext()) {
        const auto m = it.next();
        const QRegularExpression size(QStringLiteral("sz=\"(\\d+)\""));
        found << m.captured(2) + QLatin1Char('@') + size.match(m.captured(1)).captured(1);
    }
    return found;
}
}

void tst_pageexport::init()
{
    m_dir = std::make_unique<TestAppDir>();
    // QImage::save() does not create folders, so writePage() needs this one to exist.
    QDir().mkpath(WorkDirPath + QStringLiteral("tmp"));
    // The ids and the count are global and would otherwise carry over from the test before. The
    // file name is not reset, so a test that exports has to set it first.
    setExportPageIds({});
    setExportPageCount(0);
}

void tst_pageexport::cleanup()
{
    m_dir.reset();
}

// The folder name is appended directly, so WorkDirPath must end in a slash. A failed QVERIFY marks
// the test as failed but returns only from this helper; the calling test goes on.
void tst_pageexport::writePage(int id, const QColor &colour)
{
    QImage page(320, 240, QImage::Format_RGB32);
    page.fill(colour);
    QVERIFY(page.save(QStringLiteral("%1tmp/backgroundView%2.png").arg(WorkDirPath).arg(id)));
}

QString tst_pageexport::runExport(int mode)
{
    lProcessBarThread thread;
    thread.mode = mode;
    SignalTrace trace;
    // Connected before the start, so that the first state cannot be missed.
    connect(&thread, &lProcessBarThread::startProcessBar, &trace,
            [&trace](int state) { trace.add(QString::number(state)); });
    thread.start();
    thread.wait();
    // States signalled from the worker are queued for this thread, and wait() blocks its event
    // loop. They reach the trace only here; without this call it would be empty.
    QCoreApplication::processEvents();
    m_lastResult = thread.result();
    return trace.entries().join(QLatin1Char(','));
}

void tst_pageexport::pagePicturesInPageOrder()
{
    // Ids as a board has them after a deletion and an insertion: 0, 5, 2.
    writePage(0, Qt::red);
    writePage(5, Qt::green);
    writePage(2, Qt::blue);
    // The result follows this list and not the numeric order of the ids. Id 7 has no picture and
    // drops out, so a count of 4 gives three paths.
    setExportPageIds({0, 5, 2, 7});
    setExportPageCount(4);
    const QString tmp = QDir(WorkDirPath + QStringLiteral("tmp")).absolutePath();
    QCOMPARE(exportPageImages(),
             QStringList({tmp + QStringLiteral("/backgroundView0.png"), tmp + QStringLiteral("/backgroundView5.png"),
                          tmp + QStringLiteral("/backgroundView2.png")}));
    // The count limits how many ids are looked at: with 2, only pages 0 and 5 remain.
    setExportPageCount(2);
    QCOMPARE(exportPageImages().size(), 2);
}

void tst_pageexport::threePagesGiveFourSlides()
{
    for (int id : {0, 1, 3})
        writePage(id, Qt::red);
    setExportPageIds({0, 1, 2, 3});
    setExportPageCount(4);   // page id 2 has no picture: skipped, numbers stay consecutive
    const QString file = m_dir->file(QStringLiteral("Unit 3.final.pptx"));
    setExportFileName(file);
    QCOMPARE(runExport(), QStringLiteral("1,2"));
    QCOMPARE(m_lastResult, 0);

    const auto all = parts(file);
    // One title slide and one slide for each of the three pictures found.
    QCOMPARE(slideCount(all), 4);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(runs(all.value(QStringLiteral("ppt/slides/slide1.xml"))),
             QStringList({QStringLiteral("Unit 3@"), today + QStringLiteral("@2000")}));
    // Slide 1 is the title, so page n is on slide n + 1. Its only text is the page number at 22
    // points, counted over the exported pages: the picture with id 3 gets number 3, although it is
    // fourth in the id list.
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(runs(all.value(QStringLiteral("ppt/slides/slide%1.xml").arg(n + 1))),
                 QStringList(QStringLiteral("%1@2200").arg(n)));

    const QByteArray title = all.value(QStringLiteral("ppt/slides/slide1.xml"));
    QVERIFY(title.contains("<a:srgbClr val=\"95B3D7\"/></a:solidFill><a:latin typeface=\"Arial\"/>"));
    QVERIFY(title.contains("<p:ph type=\"ctrTitle\"/>"));
    // Logos: 12 x 480 points, 180 x 48; 452 x 492, 252 x 32 (the layout's odd decimals).
    QVERIFY(title.contains("<a:off x=\"152400\" y=\"6096000\"/><a:ext cx=\"2286000\" cy=\"609600\"/>"));
    // Positions are in EMU, 12700 to a point: 452 x 12700 = 5740400 and 492 x 12700 = 6248400.
    QVERIFY(title.contains("<a:off x=\"5740400\" y=\"6248400\"/><a:ext cx=\"3200400\" cy=\"406400\"/>"));
    const QByteArray page = all.value(QStringLiteral("ppt/slides/slide2.xml"));
    QVERIFY(page.contains("<p:ph type=\"title\"/>"));
    // The picture starts at the top left corner and is 480 points high (6096000 / 12700). The
    // slide is 540 points high, which leaves a strip of 60 points below it for the page number.
    QVERIFY(page.contains("<a:off x=\"0\" y=\"0\"/><a:ext cx=\"9143999\" cy=\"6096000\"/>"));
    QVERIFY(page.contains("<a:off x=\"8229599\" y=\"6096000\"/><a:ext cx=\"609600\" cy=\"609600\"/>"));
    QVERIFY(all.value(QStringLiteral("ppt/presentation.xml")).contains("<p:sldSz cx=\"9144000\" cy=\"6858000\""));
    QVERIFY(all.value(QStringLiteral("ppt/slideLayouts/slideLayout1.xml")).contains("type=\"title\""));
    QVERIFY(all.value(QStringLiteral("ppt/slideLayouts/slideLayout2.xml")).contains("type=\"titleOnly\""));
    QVERIFY(all.value(QStringLiteral("ppt/slides/_rels/slide2.xml.rels")).contains("slideLayout2.xml"));
    // The page's own picture, byte for byte, and the logos from the resources.
    QFile picture(WorkDirPath + QStringLiteral("tmp/backgroundView3.png"));
    QVERIFY(picture.open(QIODevice::ReadOnly));
    // The logos take image1 and image2 and the page pictures follow from image3, so image5 belongs
    // to the third exported page, id 3.
    QCOMPARE(all.value(QStringLiteral("ppt/media/image5.png")), picture.readAll());
    QFile logo(QStringLiteral(":/lPowerPoint/images/ppt_logo.png"));
    QVERIFY(logo.open(QIODevice::ReadOnly));
    QCOMPARE(all.value(QStringLiteral("ppt/media/image1.png")), logo.readAll());
    QVERIFY(!all.value(QStringLiteral("ppt/media/image2.png")).isEmpty());

    // The parts' text is deflated, the pictures (compressed already) are stored.
    KZip zip(file);
    QVERIFY(zip.open(QIODevice::ReadOnly));
    // Gives -1 for a missing entry or a folder, so a wrong name fails the comparison instead of
    // being cast to a file. In the zip format 8 means deflated and 0 means stored.
    const auto encoding = [&zip](const QString &name) {
        const KArchiveEntry *entry = zip.directory()->entry(name);
        return entry && entry->isFile() ? static_cast<const KZipFileEntry *>(entry)->encoding() : -1;
    };
    QCOMPARE(encoding(QStringLiteral("ppt/slides/slide2.xml")), 8);
    QCOMPARE(encoding(QStringLiteral("[Content_Types].xml")), 8);
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(encoding(QStringLiteral("ppt/media/image%1.png").arg(n)), 0);
}

void tst_pageexport::pageCountZeroGivesTheTitleSlide()
{
    writePage(0, Qt::red);
    setExportPageIds({0});
    // The page has an id and a picture, so the count alone keeps it out.
    setExportPageCount(0);
    const QString file = m_dir->file(QStringLiteral("empty.pptx"));
    setExportFileName(file);
    QCOMPARE(runExport(), QStringLiteral("1,2"));
    QCOMPARE(slideCount(parts(file)), 1);
}

void tst_pageexport::titleIsTheNameUpToTheFirstDot_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("two dots") << "/home/t/Unit 3.final.pptx" << "Unit 3";
    QTest::newRow("plain") << "/home/t/Lesson.pptx" << "Lesson";
    // The folders have to be removed before the name is cut at its first dot; cutting the whole
    // path would stop inside "t.v".
    QTest::newRow("dotted folder") << "/home/t.v/a.b/Lesson.pptx" << "Lesson";
    // A backslash also ends the folder part, whatever system the test runs on.
    QTest::newRow("backslashes") << "C:\\KOVA_Attchments.pptx" << "KOVA_Attchments";
}

void tst_pageexport::titleIsTheNameUpToTheFirstDot()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(presentationTitle(file), title);
}

void tst_pageexport::otherModesWriteNothing()
{
    writePage(0, Qt::red);
    setExportPageIds({0});
    setExportPageCount(1);
    const QString file = m_dir->file(QStringLiteral("never.pptx"));
    setExportFileName(file);
    // Both states are signalled even when nothing is exported, while the result keeps its -1.
    QCOMPARE(runExport(0), QStringLiteral("1,2"));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(m_lastResult, -1);
}

void tst_pageexport::failedWriteKeepsTheOldFile()
{
    const QString file = m_dir->file(QStringLiteral("old.pptx"));
    QVERIFY(m_dir->write(QStringLiteral("old.pptx"), "an older presentation"));
    writePage(0, Qt::red);
    // A page picture that cannot be read (a folder by that name).
    QVERIFY(QDir().mkpath(WorkDirPath + QStringLiteral("tmp/backgroundView1.png")));
    // An unreadable picture makes the whole export fail, unlike a missing one, which is skipped.
    // Page 0 is fine, so a single bad page is enough.
    setExportPageIds({0, 1});
    setExportPageCount(2);
    setExportFileName(file);
    QCOMPARE(runExport(), QStringLiteral("1,2"));
    QCOMPARE(m_lastResult, 1);
    QCOMPARE(m_dir->read(QStringLiteral("old.pptx")), QByteArray("an older presentation"));

    // An unwritable target (its folder is missing) fails too.
    setExportFileName(m_dir->file(QStringLiteral("missing/x.pptx")));
    // Called directly, without the thread, so the return value is the result itself.
    QCOMPARE(exportPagesToPowerPoint(), 1);
    setExportFileName(QString());
    QCOMPARE(exportPagesToPowerPoint(), 1);
}

// LibreOffice can take minutes to install in CI; without it this check is skipped.
void tst_pageexport::libreOfficeShowsThePages()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (soffice.isEmpty() || pdftoppm.isEmpty())
        QSKIP("LibreOffice (soffice) or pdftoppm is not installed");
    writePage(0, QColor(220, 30, 30));
    writePage(1, QColor(30, 200, 40));
    writePage(2, QColor(30, 40, 210));
    setExportPageIds({0, 1, 2});
    setExportPageCount(3);
    const QString file = m_dir->file(QStringLiteral("Unit 3.final.pptx"));
    setExportFileName(file);
    QCOMPARE(runExport(), QStringLiteral("1,2"));

    // A profile of its own keeps the conversion apart from the user's settings and from a
    // LibreOffice that is already running. The folder is deleted at the end of the test.
    QTemporaryDir profile;
    QProcess convert;
    convert.setWorkingDirectory(m_dir->path());
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("pdf"), QStringLiteral("--outdir"), m_dir->path(), file});
    QVERIFY(convert.waitForFinished(180000));
    // The converter replaces only the last suffix, so "final" stays in this name, although the
    // slide title stops at the first dot.
    const QString pdf = m_dir->file(QStringLiteral("Unit 3.final.pdf"));
    // Looks for the file itself and prints the converter's error output if it is not there.
    QVERIFY2(QFile::exists(pdf), convert.readAllStandardError().constData());

    QProcess render;
    // At 30 dots per inch a slide of 10 x 7.5 inches becomes about 300 x 225 pixels, enough to
    // sample a colour.
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), pdf,
                            m_dir->file(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(60000));
    const QStringList pages = QDir(m_dir->path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    QCOMPARE(pages.size(), 4);
    // Page 2 shows the first page's red picture over its upper part.
    const QImage second(m_dir->file(pages.at(1)));
    // The picture covers the upper 480 of 540 points, so a third of the way down is well inside
    // it. The limits leave room for rendering: 220 must stay above 180, and 30 below 80.
    const QColor middle = second.pixelColor(second.width() / 2, second.height() / 3);
    QVERIFY2(middle.red() > 180 && middle.green() < 80 && middle.blue() < 80, qPrintable(middle.name()));
    const QImage third(m_dir->file(pages.at(2)));
    QVERIFY(third.pixelColor(third.width() / 2, third.height() / 3).green() > 150);
}

void tst_pageexport::waitDialog()
{
    // Set before the dialog is made, because its position is checked against them: (1920 - 173) /
    // 2 = 873 and (1080 - 58) / 2 = 511.
    ScreenWidth = 1920;
    ScreenHeight = 1080;
    lProcessBar bar;
    bar.setText(QStringLiteral("Exporting"));
    QCOMPARE(bar.size(), QSize(173, 58));
    QCOMPARE(bar.pos(), QPoint((1920 - 173) / 2, (1080 - 58) / 2));
    QCOMPARE(bar.windowModality(), Qt::WindowModal);
    QVERIFY(bar.movie()->isValid());
    // The animation already runs before show() is called.
    QCOMPARE(bar.movie()->state(), QMovie::Running);
    bar.show();
    saveShot(bar, QStringLiteral("lProcessBar.png"));
}

KOVA_TEST_MAIN(tst_pageexport)
#include "tst_pageexport.moc"
