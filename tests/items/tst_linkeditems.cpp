#include "items/axWidget.h"
#include "items/ezPaintFlash.h"
#include "items/ezPaintOffice.h"
#include "items/ezPaintmediaplayer.h"
#include "items/flashthread.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/WindowRaiser.h"
#include "tests/items/MediaItemKit.h"
#include "tests/support/FakeBoardView.h"
#include "tests/support/KovaTest.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFontMetrics>
#include <QSettings>
#include <QWebView>

// The media, Flash and office items: their labels, records, old page layouts and what
// plays them.
class tst_linkeditems : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void labelTextRule_data();
    void labelTextRule();
    void newLabelsAndBoxes();
    void recordBytes_data();
    void recordBytes();
    void oldPagesLayTheBoxOutAnew_data();
    void oldPagesLayTheBoxOutAnew();
    void linksResolveBesideTheBoardFile();
    void officeIconsFollowTheExactSuffix_data();
    void officeIconsFollowTheExactSuffix();
    void handlesDoNothing();
    void labelsShowTheirTextAndDoNotThicken();
    void flashPlaysThroughThePlayerProgram();
    void mediaPlayedTwiceInTheBrowserLeavesOneWindow();
    void flashOpensWebWindowsOfTheBoard();

private:
    // Members are destroyed in reverse order, so even without cleanup() the view would go before
    // the directory, the order cleanup() keeps.
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<FakeBoardView> m_view;
};

namespace {
int textWidth(const QString &text)
{
    // Measures with the font the labels use, so expected widths follow whatever font the machine
    // has instead of being fixed numbers.
    return QFontMetrics(labelFont(QFont())).horizontalAdvance(text);
}

std::unique_ptr<ezPaint> makeItem(int type, const QString &link, int x, int y)
{
    // Goes through the class table by type number, so the tests cover the same creation path for
    // the three types. The caller owns the item.
    ItemInsert insert;
    insert.source = link;
    insert.x = x;
    insert.y = y;
    return ItemClassTable::createInserted(type, insert);
}

QList<axWidget *> browserWindows()
{
    QList<axWidget *> found;
    // allWidgets() also lists hidden and parentless widgets, so a window that was closed but not
    // deleted is still found.
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *browser = qobject_cast<axWidget *>(w))
            found << browser;
    }
    return found;
}
}

void tst_linkeditems::init()
{
    m_dir = std::make_unique<TestAppDir>();
    m_view = std::make_unique<FakeBoardView>();
    ScreenWidth = 1024;
    ScreenHeight = 768;
}

void tst_linkeditems::cleanup()
{
    // browserWindows() returns a list of its own, so deleting the windows does not disturb the
    // loop. Qt Test calls cleanup() after a failed test as well, which keeps a left-over window
    // from being counted in the next one.
    for (axWidget *w : browserWindows())
        delete w;
    m_view.reset();
    m_dir.reset();
}

void tst_linkeditems::labelTextRule_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("shown");
    // Without the "board|" marker the first 34 characters of the file name are dropped: "clip.mp4"
    // has 8 and leaves nothing, exactly 34 leave nothing, and 34 + 8 leave "clip.mp4". With the
    // marker the whole name is shown, however long it is.
    const QString prefix(34, QLatin1Char('p'));
    QTest::newRow("short name, no marker") << "D:/m/clip.mp4" << "";
    QTest::newRow("34 characters") << "D:/m/" + prefix << "";
    QTest::newRow("longer name") << "D:/m/" + prefix + "clip.mp4" << "clip.mp4";
    QTest::newRow("marked") << "board|D:/m/clip.mp4" << "clip.mp4";
    QTest::newRow("marked, long") << "board|/m/" + prefix + "x.mp4" << prefix + "x.mp4";
}

void tst_linkeditems::labelTextRule()
{
    QFETCH(QString, link);
    QFETCH(QString, shown);
    for (int type : {421, 422, 434}) {
        std::unique_ptr<ezPaint> item = makeItem(type, link, 0, 0);
        auto *label = dynamic_cast<LabelItem *>(item.get());
        QVERIFY(label);
        QCOMPARE(label->labelText(), shown);
        // The 20 px come on top of the text, so an empty label is still 20 wide and 21 high.
        QCOMPARE(label->label.size(), QSize(textWidth(shown) + 20, 21));
    }
}

void tst_linkeditems::newLabelsAndBoxes()
{
    const QString link = QStringLiteral("board|/lessons/clip.mp4");
    // For a text 60 px wide, w is 80. The media box then runs from (100, 50) to (180, 71) with its
    // centre at (140, 61), where 60.5 is rounded up. Flash and office add 2 px left, right and
    // below but not on top: (98, 50) to (182, 73).
    const int w = textWidth(QStringLiteral("clip.mp4")) + 20;
    ezPaintmediaplayer media(link, 100, 50);
    QCOMPARE(media.box(), QRect(QPoint(100, 50), QPoint(100 + w, 71)));
    QCOMPARE(media.rotationCentre(), QPoint(100 + (w + 1) / 2, 61));
    ezPaintFlash flash(link, 100, 50);
    QCOMPARE(flash.box(), QRect(QPoint(98, 50), QPoint(100 + w + 2, 73)));
    ezPaintOffice office(link, 100, 50);
    QCOMPARE(office.box(), flash.box());
    for (ezPaint *item : std::initializer_list<ezPaint *>{&media, &flash, &office})
        QCOMPARE(recordKindsOf(*item), QVector<int>({ezOpRecord::Drawn}));
}

void tst_linkeditems::recordBytes_data()
{
    // The held link is the one the item keeps in memory, the stored one is what the record
    // contains. They differ only for a Flash path with a space, which is held in quotes and stored
    // without them.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVector<int>>("values");
    QTest::newRow("media") << 421 << "/m/clip.mp4" << "/m/clip.mp4" << "/m/clip.mp4"
                           << QVector<int>{0, 0, 0, 0};
    QTest::newRow("media address") << 421 << "http://x/v.mp4" << "http://x/v.mp4"
                                   << "http://x/v.mp4" << QVector<int>{0, 0, 0, 0};
    QTest::newRow("flash with space") << 422 << "D:/my movies/a.swf" << "\"D:/my movies/a.swf\""
                                      << "D:/my movies/a.swf" << QVector<int>{20, 20, 160, 160};
    QTest::newRow("flash") << 422 << "/m/a.swf" << "/m/a.swf" << "/m/a.swf"
                           << QVector<int>{20, 20, 160, 160};
    QTest::newRow("office") << 434 << "/d/report.docx" << "/d/report.docx" << "/d/report.docx"
                            << QVector<int>{20, 20, 160, 160};
}

void tst_linkeditems::recordBytes()
{
    QFETCH(int, type);
    QFETCH(QString, link);
    QFETCH(QString, held);
    QFETCH(QString, stored);
    QFETCH(QVector<int>, values);
    std::unique_ptr<ezPaint> item = makeItem(type, link, 10, 20);
    auto *label = static_cast<LabelItem *>(item.get());
    QCOMPARE(label->link, held);

    Bytes expected;
    // The record begins with the label's x, y, width and height. These links have no marker and
    // names shorter than 34 characters, so the label is empty and measures 20 x 21. Four values of
    // the type, the link and the base record follow.
    expected.i32(10).i32(20).i32(20).i32(21);
    for (int v : values)
        expected.i32(v);
    text(expected, stored).raw(baseRecordOf(*item));
    QCOMPARE(recordOf(*item), expected.b);

    // Starts as an error, so that Ok below can only come from the read itself.
    QDataStream::Status status = QDataStream::ReadCorruptData;
    std::unique_ptr<ezPaint> read = readItem(type, expected.b, &status);
    QCOMPARE(status, QDataStream::Ok);
    QCOMPARE(static_cast<LabelItem *>(read.get())->link, held);
    QCOMPARE(read->box(), item->box());
    // Writing the item just read must give the same bytes, so that loading and saving a page again
    // changes nothing.
    QCOMPARE(recordOf(*read), expected.b);
}

void tst_linkeditems::oldPagesLayTheBoxOutAnew_data()
{
    QTest::addColumn<int>("type");
    // The margin the type adds round its label when the box is laid out: none for media, 2 px for
    // Flash.
    QTest::addColumn<int>("grow");
    QTest::newRow("media") << 421 << 0;
    QTest::newRow("flash") << 422 << 2;
}

void tst_linkeditems::oldPagesLayTheBoxOutAnew()
{
    QFETCH(int, type);
    QFETCH(int, grow);
    // A page of format 769 kept no label position: it comes from the base box.
    std::unique_ptr<ezPaint> item = makeItem(type, QStringLiteral("/m/clip.swf"), 40, 50);
    Bytes bytes;
    // Eight zeros stand where newer pages keep the label and the type's values. Whatever an item
    // of format 769 shows must therefore come from the base record behind them.
    bytes.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    text(bytes, QStringLiteral("/m/clip.swf")).raw(baseRecordOf(*item));
    std::unique_ptr<ezPaint> read = ItemClassTable::create(type, ItemClassTable::StoreCreates);
    QCOMPARE(readRecord(*read, bytes.b, 769), QDataStream::Ok);
    auto *label = static_cast<LabelItem *>(read.get());
    // The full name counts for the width here, although a new item with this unmarked link has an
    // empty label. For Flash inserted at 40 the base box starts at 38, which becomes the label's
    // x, and the box grows again to 36. With w = 80 it ends at (120, 73).
    const int w = textWidth(QStringLiteral("clip.swf")) + 20;
    QCOMPARE(QPoint(label->x, label->y), QPoint(40 - (type == 422 ? 2 : 0), 50));
    QCOMPARE(QSize(label->width, label->height), QSize(w, 21));
    QCOMPARE(read->box(), QRect(QPoint(label->x - grow, 50), QPoint(label->x + w + grow, 71 + grow)));

    // From 770 on the stored box stands.
    std::unique_ptr<ezPaint> current = ItemClassTable::create(type, ItemClassTable::StoreCreates);
    // The same bytes read as format 770 must keep the base box, which makes 769 the last format
    // that is laid out anew.
    QCOMPARE(readRecord(*current, bytes.b, 770), QDataStream::Ok);
    QCOMPARE(current->box(), item->box());
}

void tst_linkeditems::linksResolveBesideTheBoardFile()
{
    QVERIFY(QDir().mkpath(m_dir->file(QStringLiteral("lesson"))));
    QVERIFY(writeFile(m_dir->file(QStringLiteral("lesson/clip.mp4")), "video"));
    QVERIFY(writeFile(m_dir->file(QStringLiteral("lesson/a b.swf")), "movie"));
    // Only the folder of this path matters here; the board file itself is never created.
    m_view->boardFile = m_dir->file(QStringLiteral("lesson/lesson.wbb"));
    // Writes an item into a record and reads a new one from it, so the link returned is the one a
    // loaded page would have.
    auto readBack = [](int type, const QString &link) {
        std::unique_ptr<ezPaint> item = makeItem(type, link, 0, 0);
        std::unique_ptr<ezPaint> read = readItem(type, recordOf(*item));
        return static_cast<LabelItem *>(read.get())->link;
    };
    QCOMPARE(readBack(421, QStringLiteral("D:/old place/clip.mp4")), m_dir->file(QStringLiteral("lesson/clip.mp4")));
    // A web address stays as it is, whatever the case of its scheme, although a clip.mp4 lies
    // beside the board. In the next line no such file is there, so the old path stays too.
    QCOMPARE(readBack(421, QStringLiteral("HTTP://host/clip.mp4")), QStringLiteral("HTTP://host/clip.mp4"));
    QCOMPARE(readBack(421, QStringLiteral("D:/old/gone.mp4")), QStringLiteral("D:/old/gone.mp4"));
    QCOMPARE(readBack(422, QStringLiteral("D:/old place/a b.swf")),
             QLatin1Char('"') + m_dir->file(QStringLiteral("lesson/a b.swf")) + QLatin1Char('"'));
    // Office links are kept as they are.
    QCOMPARE(readBack(434, QStringLiteral("D:/old/clip.mp4")), QStringLiteral("D:/old/clip.mp4"));
}

void tst_linkeditems::officeIconsFollowTheExactSuffix_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("icon");
    QTest::newRow("doc") << "/d/a.doc" << ":/images/b_docIcon.png";
    QTest::newRow("docx") << "/d/a.docx" << ":/images/b_docIcon.png";
    QTest::newRow("pptx") << "/d/a.pptx" << ":/images/b_pptIcon.png";
    QTest::newRow("xls") << "/d/a.xls" << ":/images/b_xlsIcon.png";
    QTest::newRow("pdf") << "/d/a.pdf" << ":/images/b_pdfIcon.png";
    // The suffix is compared with its case, so ".PDF" gets no icon while ".pdf" does.
    QTest::newRow("PDF") << "/d/report.PDF" << "";
    QTest::newRow("txt") << "/d/a.txt" << "";
}

void tst_linkeditems::officeIconsFollowTheExactSuffix()
{
    QFETCH(QString, link);
    QFETCH(QString, icon);
    QCOMPARE(officeIconPath(link), icon);
    ezPaintOffice office(link, 0, 0);
    QCOMPARE(office.icon.isNull(), icon.isEmpty());
    if (!icon.isEmpty())
        QCOMPARE(office.icon, QImage(icon));
    // The icon must follow from the link on reading too. For "a.txt" that means a null image,
    // although a default-built item starts with one of 16 x 16.
    std::unique_ptr<ezPaint> read = readItem(434, recordOf(office));
    QCOMPARE(static_cast<ezPaintOffice *>(read.get())->icon, office.icon);
    QCOMPARE(ezPaintOffice().icon.size(), QSize(16, 16));
}

void tst_linkeditems::handlesDoNothing()
{
    for (int type : {421, 422, 434}) {
        std::unique_ptr<ezPaint> item = makeItem(type, QStringLiteral("board|/m/a.swf"), 30, 40);
        const QByteArray before = recordOf(*item);
        // A whole press, move and release is played far from the item. Each handler has to return
        // false, and equal record bytes show that neither box nor link has changed.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
            QMouseEvent event = mouse(t, 400, 300);
            QVERIFY(!item->rotateEvent(&event));
            QVERIFY(!item->cornerResizeEvent(&event, 2));
            QVERIFY(!item->edgeResizeEvent(&event, 2));
        }
        QCOMPARE(recordOf(*item), before);
    }
}

void tst_linkeditems::labelsShowTheirTextAndDoNotThicken()
{
    ezPaintmediaplayer media(QStringLiteral("board|/m/WWWWWW.mp4"), 20, 30);
    const QImage first = render(media);
    // The icon at the label's left, the text after it.
    QVERIFY(countWhere(first, [](QRgb c) { return !isWhite(c); }, QRect(20, 30, 16, 16)) > 20);
    // The text starts 17 px into the label, past the 16 px icon, and the area checked ends at the
    // label's right edge.
    const int ink = countWhere(first, isInk, QRect(37, 30, media.label.width() - 17, 21));
    QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
    // Repeated painting must leave no trace in the item: text drawn again over its own earlier
    // copy would grow darker at the edges and break the exact comparison below.
    for (int i = 0; i < 5; ++i)
        render(media);
    QCOMPARE(render(media), first);

    // With a hyperlink the link mark sits on the bottom-left corner.
    media.setLinkText(QStringLiteral("http://example.org"));
    const QImage marked = render(media);
    // The label spans y 30 to 51 and starts at x 20, so the mark's 8 x 8 area at (12, 52) touches
    // its bottom-left corner from outside.
    QVERIFY(countWhere(marked, [](QRgb c) { return !isWhite(c); }, QRect(12, 52, 8, 8)) > 0);
}

void tst_linkeditems::flashPlaysThroughThePlayerProgram()
{
    const QString standIn = qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/standin-flashplay");
    QVERIFY(QFileInfo(standIn).isExecutable());
    {
        // The inner block destroys the settings object, which writes the value to the file before
        // play() needs the program's path.
        QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Programs/TZFlashPlay"), standIn);
    }
    const QString log = m_dir->file(QStringLiteral("player.log"));
    // Set before play(), because a child process receives the environment as it is when it starts.
    qputenv("KOVA_FLASH_STANDIN_LOG", log.toUtf8());
    qputenv("KOVA_FLASH_STANDIN_MS", "0");
    ezPaintFlash::setRaiseDelay(0);

    QVERIFY(QDir().mkpath(m_dir->file(QStringLiteral("my movies"))));
    const QString movie = m_dir->file(QStringLiteral("my movies/a.swf"));
    QVERIFY(writeFile(movie, "FWS"));
    ezPaintFlash flash(QStringLiteral("board|") + movie, 0, 0);
    QCOMPARE(flash.link, QLatin1Char('"') + QStringLiteral("board|") + movie + QLatin1Char('"'));
    // Playing drops the "board|" marker from the link and keeps the quotes. The player gets the
    // path without quotes as one argument, in spite of the space in it.
    flash.play();
    QCOMPARE(flash.link, QLatin1Char('"') + movie + QLatin1Char('"'));
    QVERIFY(flash.playerThread()->wait(5000));
    QVERIFY(flash.playerThread()->started());
    QCOMPARE(flash.playerThread()->arguments, QStringList{movie});
    // Opens the log anew on each call and returns nothing while the file does not exist, so it can
    // be polled.
    auto written = [&log] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The log is written by another process, so it is polled for up to ten seconds and compared in
    // full only once the last line is there.
    QTRY_VERIFY_WITH_TIMEOUT(written().contains("title"), 10000);
    QCOMPARE(written(), "argument " + movie.toUtf8() + "\ntitle a.swf\n");
    // Offscreen there is no window to bring forward.
    QVERIFY(!raiseWindowByTitle(QStringLiteral("a.swf")));

    // A movie gone from its place is looked for beside the open lesson board.
    QCOMPARE(flashMoviePath(QStringLiteral("\"C:\\old place\\b.swf\""), QStringLiteral("/l/x.wbb")),
             QStringLiteral("/l/b.swf"));
    // The look beside the board needs a board file ending in ".wbb"; with ".wb" the old path
    // stays. In the next check the movie exists where its link says, so that path wins over the
    // board's folder.
    QCOMPARE(flashMoviePath(QStringLiteral("/old/b.swf"), QStringLiteral("/l/x.wb")),
             QStringLiteral("/old/b.swf"));
    QCOMPARE(flashMoviePath(movie, QStringLiteral("/l/x.wbb")), movie);
    qunsetenv("KOVA_FLASH_STANDIN_LOG");
    ezPaintFlash::setRaiseDelay(-1);
}

void tst_linkeditems::mediaPlayedTwiceInTheBrowserLeavesOneWindow()
{
    const QString page = m_dir->file(QStringLiteral("page.html"));
    QVERIFY(writeFile(page, "<html><body>clip</body></html>"));
    ezPaintmediaplayer media(page, 0, 0);
    media.playInBrowser();
    // A QPointer turns null when its widget is deleted. That is how the check after the second
    // play can tell that the first window is really gone and not just hidden.
    QPointer<axWidget> first = media.browserWindow();
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->geometry(), QRect(200, 300, 801, 601));
    QCOMPARE(first->objectName(), QStringLiteral("WebBrowser"));
    QCOMPARE(first->address(), page);
    QTRY_COMPARE(first->view()->url(), QUrl::fromLocalFile(page));
    media.playInBrowser();
    QVERIFY(!first);
    QCOMPARE(browserWindows().size(), 1);
    // Closing the window stops it; the item forgets it.
    media.browserWindow()->close();
    // Polled, since a window that deletes itself on closing does so from the event loop.
    QTRY_COMPARE(browserWindows().size(), 0);
    QVERIFY(!media.browserWindow());
}

void tst_linkeditems::flashOpensWebWindowsOfTheBoard()
{
    // The board owns the windows opened below and deletes them when it goes out of scope, before
    // cleanup() looks for any.
    QWidget board;
    m_view->window = &board;
    ezPaintFlash flash(QStringLiteral("/nowhere/a b.swf"), 0, 0);
    QWidget *one = flash.playInBrowser();
    // Unlike the media item, each call opens another window and leaves the earlier one standing.
    QWidget *two = flash.playInBrowser();
    QVERIFY(one != two);
    QCOMPARE(one->parentWidget(), &board);
    QVERIFY(one->isWindow());
    QCOMPARE(one->geometry(), QRect(200, 300, 753, 581));
    // The window is given the plain path, without the quotes a Flash link with a space is held in.
    QCOMPARE(static_cast<axWidget *>(one)->address(), QStringLiteral("/nowhere/a b.swf"));
}

KOVA_TEST_MAIN(tst_linkeditems)
#include "tst_linkeditems.moc"
