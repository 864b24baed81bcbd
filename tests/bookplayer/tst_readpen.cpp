/*
 * Builds a shelf, takes the reader window from it and works that window as a user would, through
 * its buttons, keys, page bar and mouse drags. Pages are checked by index, sounds by the bytes the
 * engine writes to a file, and looks by tool tips and style sheets. The player and the screen size
 * are shared through the velbrook state, and settings go to a file in the working directory, so
 * init() sets all of these up before a test creates its shelf. Page indexes count from 0, while
 * the page bar and the keypad count from 1.
 */
#include "BookFixture.h"
#include "bookplayer/Book.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/lable.h"
#include "bookplayer/m_Slider.h"
#include "bookplayer/mp3Player.h"
#include "bookplayer/numKey.h"
#include "bookplayer/readPen.h"
#include "bookplayer/soundDialog.h"

#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The reader window driven by real clicks: pages, hot areas, keypad, volume and frame.
class tst_readpen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pressesPlayTheFirstArea();
    void nextTurnsByViews_data();
    void nextTurnsByViews();
    void previousFromIndexOne();
    void keypadTypesAPage();
    void keypadTexts();
    void pageKeysTurn();
    void missingOrDamagedBookClosesTheReader();
    void firstStartAndSettingsRoundTrip();
    void volumePanel();
    void everyLookHasItsPictures();
    void pageBarReleaseShowsItsPage();
    void dragMovesWithinLimits();

private:
    QString writeBook(const QString &name, const QList<BookFixture::Page> &pages);
    QList<BookFixture::Page> colouredBook(int count) const;
    void click(QWidget *reader, const char *name);
    // The bytes the engine wrote for the last press; -1 when nothing played.
    qint64 playedBytes();

    QTemporaryDir m_dir;
    QString m_previousDir;
    // Owns the engine; velbrook::player is a plain pointer to the same object. The shelves are
    // local to the tests, so they are gone before cleanup() destroys the engine.
    std::unique_ptr<mp3Player> m_player;
};

void tst_readpen::init()
{
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    // The reader's setting.ini is found through the working directory. Deleting it gives each test
    // a first start, whatever mode or size the test before it saved.
    QDir::setCurrent(m_dir.path());
    QFile::remove(m_dir.filePath(QStringLiteral("setting.ini")));
    velbrook::reset();
    // A fixed size keeps the expected window positions independent of the real display.
    velbrook::screenWidth = 1280;
    velbrook::screenHeight = 1024;
    m_player = std::make_unique<mp3Player>(QStringLiteral("file:FILE=%1,FORMAT=raw").arg(m_dir.filePath(QStringLiteral("out.raw"))));
    velbrook::player = m_player.get();
}

void tst_readpen::cleanup()
{
    m_player.reset();
    velbrook::reset();
    QDir::setCurrent(m_previousDir);
}

QString tst_readpen::writeBook(const QString &name, const QList<BookFixture::Page> &pages)
{
    // A book written under a name used before replaces the old one, and it is closed on return,
    // ready for the reader to open.
    QFile f(m_dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(BookFixture::book(pages));
    return f.fileName();
}

QList<BookFixture::Page> tst_readpen::colouredBook(int count) const
{
    // Each page has its own shade of red, ten apart, and one area over the whole page with two
    // frames of sound. Red reaches 250 at page 25, so a book of more than 26 pages would leave the
    // colour range.
    QList<BookFixture::Page> pages;
    for (int i = 0; i < count; ++i)
        pages << BookFixture::Page{QSize(100, 100), BookFixture::picture(QSize(20, 20), QColor(10 * i, 100, 200)),
                                   {{QRect(0, 0, 100, 100), BookFixture::silentFrames(2)}}};
    return pages;
}

void tst_readpen::click(QWidget *reader, const char *name)
{
    // A failed check returns from this helper but not from the test that called it; the test is
    // still recorded as failed. The check for an enabled button matters because a click on a
    // disabled one would simply do nothing.
    auto *button = reader->findChild<QPushButton *>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QVERIFY2(button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Waits until the engine is idle, then takes the size of its output and deletes the file, so that
// the next press is measured alone. A result of -2 means the engine did not finish within 20
// seconds; 0 would mean that a sink was opened but no samples were written.
qint64 tst_readpen::playedBytes()
{
    if (!QTest::qWaitFor([this] { return !m_player->isPlaying(); }, 20000))
        return -2;
    const QString out = m_dir.filePath(QStringLiteral("out.raw"));
    const qint64 size = QFileInfo::exists(out) ? QFileInfo(out).size() : -1;
    QFile::remove(out);
    return size;
}

void tst_readpen::pressesPlayTheFirstArea()
{
    Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
    readPen *reader = shelf.reader();
    reader->loadBookFile(writeBook(QStringLiteral("a talking book whose title runs far too long for the title label of the reader window.abk"),
                                   BookFixture::twoPageBook()));
    reader->show();
    reader->setGeometry(0, 0, 1018, 834);   // page labels of 500 x 700
    QCoreApplication::processEvents();
    // The labels get their sizes from the window's new geometry, and the press points below count
    // on them, hence the check for 500 x 700 before the first press.
    reader->setSize();
    auto *left = reader->findChild<lable *>(QStringLiteral("label_left"));
    auto *right = reader->findChild<lable *>(QStringLiteral("labe_right"));
    QCOMPARE(left->size(), QSize(500, 700));
    auto *title = reader->findChild<QLabel *>(QStringLiteral("label_2"));
    // The title is too long for its label and must be cut short with dots.
    QVERIFY2(title->text().endsWith(QStringLiteral("...")), qPrintable(QStringLiteral("%1 %2").arg(title->text()).arg(title->width())));

    const qint64 frame = 1152 * 2 * 2;   // bytes of one stereo frame; the first is unheard
    QTest::mouseClick(left, Qt::LeftButton, {}, QPoint(100, 80));
    // The first frame is unheard, so the three frames of this area leave 2 * 4608 = 9216 bytes.
    // Areas differ in their number of frames, which lets the size tell which one was played.
    QCOMPARE(playedBytes(), 2 * frame);    // area 0: three frames
    QTest::mouseClick(left, Qt::LeftButton, {}, QPoint(175, 110));
    QCOMPARE(playedBytes(), 3 * frame);    // area 1: four frames
    // This point lies in no area of the left page, so no output file appears.
    QTest::mouseClick(left, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(playedBytes(), qint64(-1));
    QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(playedBytes(), 4 * frame);    // page 1: five frames

    // Index 1 in two-page view: the right label shows no page of the book.
    click(reader, "signal_btn");
    click(reader, "next_btn");
    click(reader, "double_btn");
    QCOMPARE(reader->currentIndex(), 1);
    QVERIFY(right->isVisible());
    QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(playedBytes(), qint64(-1));
}

// A step is two pages, and one that would pass the end stops at the last page. With six pages the
// step from 4 would reach 6, so it goes to 5; with five pages, 4 is already the last.
void tst_readpen::nextTurnsByViews_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("views");
    QTest::newRow("five") << 5 << QList<int>{0, 2, 4};
    QTest::newRow("six") << 6 << QList<int>{0, 2, 4, 5};
}

void tst_readpen::nextTurnsByViews()
{
    QFETCH(int, pages);
    QFETCH(QList<int>, views);
    Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
    readPen *reader = shelf.reader();
    reader->loadBookFile(writeBook(QStringLiteral("book.abk"), colouredBook(pages)));
    reader->show();
    auto *next = reader->findChild<QPushButton *>(QStringLiteral("next_btn"));
    auto *bar = reader->findChild<m_Slider *>(QStringLiteral("pagebar"));
    QList<int> seen{reader->currentIndex()};
    // The button turning disabled at the last page is what ends this loop.
    while (next->isEnabled()) {
        QTest::mouseClick(next, Qt::LeftButton);
        seen << reader->currentIndex();
        QCOMPARE(bar->value(), reader->currentIndex() + 1);
    }
    QCOMPARE(seen, views);
    // Both rows end with the last page on the left, so the right side has no page and shows the
    // closing picture.
    QCOMPARE(reader->rightPicture(), QImage(QStringLiteral(":/images/lastpage.png")));
    QCOMPARE(reader->findChild<QLabel *>(QStringLiteral("label_3"))->text(), QStringLiteral("total%1page").arg(pages));
}

void tst_readpen::previousFromIndexOne()
{
    Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
    readPen *reader = shelf.reader();
    reader->loadBookFile(writeBook(QStringLiteral("book.abk"), colouredBook(5)));
    reader->show();
    QVERIFY(!reader->findChild<QPushButton *>(QStringLiteral("last_btn"))->isEnabled());
    // Two pages back from index 1 would be -1; the reader has to stop at 0. Index 1 is reached
    // through single-page view, as steps of two from 0 would miss it.
    click(reader, "signal_btn");
    QCOMPARE(velbrook::pagesPerView, 1);
    click(reader, "next_btn");
    click(reader, "double_btn");
    QCOMPARE(reader->currentIndex(), 1);
    click(reader, "last_btn");
    QCOMPARE(reader->currentIndex(), 0);
}

void tst_readpen::keypadTypesAPage()
{
    Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
    readPen *reader = shelf.reader();
    reader->loadBookFile(writeBook(QStringLiteral("book.abk"), colouredBook(5)));
    reader->show();
    auto *number = reader->findChild<QPushButton *>(QStringLiteral("shownum_btn"));
    // Opens the keypad with the number button and presses the keys named in the list. The key
    // names are the endings of the buttons' object names, so "back" and "ok" work like digits.
    auto type = [&](const QStringList &keys) {
        click(reader, "shownum_btn");
        QVERIFY(reader->keypad()->isVisible());
        for (const QString &key : keys)
            QTest::mouseClick(reader->keypad()->findChild<QPushButton *>(QStringLiteral("btn_") + key), Qt::LeftButton);
    };
    // The back key takes off the last digit, so 2, 7, back leaves 2, which is index 1 and bar
    // value 2.
    type({QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("back")});
    QCOMPARE(number->text(), QStringLiteral("2"));
    QTest::mouseClick(reader->keypad()->findChild<QPushButton *>(QStringLiteral("btn_ok")), Qt::LeftButton);
    QVERIFY(!reader->keypad()->isVisible());
    QCOMPARE(reader->currentIndex(), 1);
    QCOMPARE(reader->findChild<m_Slider *>(QStringLiteral("pagebar"))->value(), 2);

    // Zero, no number at all and a page past the five in the book are refused. The page stays, and
    // the button shows the current page number again instead of the typed text.
    for (const QStringList &refused : {QStringList{QStringLiteral("0"), QStringLiteral("ok")},
                                       QStringList{QStringLiteral("ok")},
                                       QStringList{QStringLiteral("6"), QStringLiteral("ok")}}) {
        type(refused);
        QCOMPARE(reader->currentIndex(), 1);
        QCOMPARE(number->text(), QStringLiteral("2"));
    }
}

void tst_readpen::keypadTexts()
{
    numKey keypad;
    QStringList texts;
    connect(&keypad, &numKey::numVolume, this, [&texts](const QString &t) { texts << t; });
    keypad.show();
    // Digits and ok are sent as their own text, while back is sent as "-1", so a receiver has to
    // tell that apart from a page number.
    const QStringList names = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "ok", "0", "back"};
    for (const QString &name : names)
        QTest::mouseClick(keypad.findChild<QPushButton *>(QStringLiteral("btn_") + name), Qt::LeftButton);
    QCOMPARE(texts, (QStringList{"7", "8", "9", "4", "5", "6", "1", "2", "3", "ok", "0", "-1"}));
}

void tst_readpen::pageKeysTurn()
{
    Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
    readPen *reader = shelf.reader();
    reader->loadBookFile(writeBook(QStringLiteral("book.abk"), colouredBook(5)));
    reader->show();
    QTest::keyClick(reader, Qt::Key_PageDown);
    QCOMPARE(reader->currentIndex(), 2);
    // The page bar hands the keys on to the reader.
    QTest::keyClick(reader->findChild<m_Slider *>(QStringLiteral("pagebar")), Qt::Key_PageDown);
    QCOMPARE(reader->currentIndex(), 4);
    // Index 4 is the last of five pages, so a further step down changes nothing.
    QTest::keyClick(reader, Qt::Key_PageDown);
    QCOMPARE(reader->currentIndex(), 4);
    QTest::keyClick(reader, Qt::Key_PageUp);
    QCOMPARE(reader->currentIndex(), 2);
}

void tst_readpen::missingOrDamagedBookClosesTheReader()
{
    QByteArray damaged = BookFixture::book(colouredBook(2));
    // One overwritten number turns a valid two-page book into one the reader must reject.
    BookFixture::putInt(damaged, 158, 1000);
    QFile f(m_dir.filePath(QStringLiteral("damaged.abk")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    // The file object lives until the end of the test, so it has to be closed here for its bytes
    // to be on disk when the reader opens it.
    f.close();
    for (const QString &name : {QStringLiteral("absent.abk"), QStringLiteral("damaged.abk")}) {
        Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
        readPen *reader = shelf.reader();
        // The window is shown before loading, since the check that it is hidden would otherwise
        // pass without the reader having closed it.
        reader->show();
        reader->loadBookFile(m_dir.filePath(name));
        QVERIFY(!reader->isVisible());
        QCOMPARE(reader->pageCount(), 0u);
        QVERIFY(!reader->showPage(0));
    }
}

void tst_readpen::firstStartAndSettingsRoundTrip()
{
    // The first-start place is centred across but not down: (1280 - 983) / 2 is 148 in whole
    // numbers, and the top stays at 5.
    const QRect centred((1280 - 983) / 2, 5, 983, 718);
    QRect fullScreen;
    {
        Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
        readPen *reader = shelf.reader();
        QCOMPARE(reader->geometry(), centred);
        reader->show();
        click(reader, "sreen_btn");
        QVERIFY(velbrook::fullScreenMode);
        // The geometry is read after the window is on the display, as that is the size which must
        // come back from the settings.
        QVERIFY(QTest::qWaitForWindowExposed(reader));
        fullScreen = reader->geometry();
        QCOMPARE(reader->findChild<QPushButton *>(QStringLiteral("sreen_btn"))->toolTip(), QStringLiteral("original"));
    }
    // The shelf above has just gone out of scope, and by now the mode and the geometry must be in
    // the file.
    QSettings written(m_dir.filePath(QStringLiteral("setting.ini")), QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("flag")).toBool(), true);
    QCOMPARE(written.value(QStringLiteral("size")).toRect(), fullScreen);

    // Clearing the flag here makes the check below prove that the new reader took the mode from
    // the file and not from the shared state.
    velbrook::fullScreenMode = false;
    Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
    readPen *reader = shelf.reader();
    QVERIFY(velbrook::fullScreenMode);
    QCOMPARE(reader->geometry(), fullScreen);
    auto *screen = reader->findChild<QPushButton *>(QStringLiteral("sreen_btn"));
    QCOMPARE(screen->toolTip(), QStringLiteral("original"));
    reader->show();
    QTest::mouseClick(screen, Qt::LeftButton);
    // Leaving full screen returns to the first-start place, since the saved geometry is the
    // full-screen one. The tool tip names the mode the next click leads to.
    QCOMPARE(reader->geometry(), centred);
    QCOMPARE(screen->toolTip(), QStringLiteral("screen"));
}

void tst_readpen::volumePanel()
{
    Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
    readPen *reader = shelf.reader();
    reader->show();
    soundDialog *panel = reader->volumePanel();
    // The volume is the bar value times 655, here 40 * 655 = 26200. Multiplying by 0x10001 puts
    // the same 16 bits into both halves of the word, one for each channel.
    QCOMPARE(m_player->volumeWord(), quint32(26200) * 0x10001u);
    // On the reader, this button opens the panel; the button of the same name inside the panel
    // does the muting.
    click(reader, "mute_btn");
    QVERIFY(panel->isVisible());
    auto *bar = panel->soundbar();
    // From 95 the button must stop at 100 and not go past it, which gives 65500 and still fits
    // into 16 bits.
    bar->setValue(95);
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("s_add")), Qt::LeftButton);
    QCOMPARE(bar->value(), 100);
    QCOMPARE(m_player->volumeWord(), quint32(65500) * 0x10001u);

    bar->setValue(40);
    auto *mute = panel->findChild<QPushButton *>(QStringLiteral("mute_btn"));
    auto *readerMute = reader->findChild<QPushButton *>(QStringLiteral("mute_btn"));
    // Muting moves the bar to 0 but remembers 40 for the second click. The tool tips on both
    // windows have to follow, although the click was made in the panel.
    QTest::mouseClick(mute, Qt::LeftButton);
    QCOMPARE(bar->value(), 0);
    QVERIFY(panel->isMuted());
    QCOMPARE(m_player->volumeWord(), 0u);
    QCOMPARE(readerMute->toolTip(), QStringLiteral("mute"));
    QCOMPARE(mute->toolTip(), QStringLiteral("mute"));
    QTest::mouseClick(mute, Qt::LeftButton);
    QCOMPARE(bar->value(), 40);
    QCOMPARE(readerMute->toolTip(), QStringLiteral("sound"));
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("s_reduce")), Qt::LeftButton);
    QCOMPARE(bar->value(), 30);
}

void tst_readpen::everyLookHasItsPictures()
{
    Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
    readPen *reader = shelf.reader();
    reader->show();
    QSet<QString> pictures;
    // Captures the resource path inside url(...), from ":/" up to the closing bracket.
    const QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
    auto collect = [&] {
        for (QWidget *top : {static_cast<QWidget *>(reader), static_cast<QWidget *>(reader->keypad()),
                             static_cast<QWidget *>(reader->volumePanel())}) {
            QList<QWidget *> widgets = top->findChildren<QWidget *>();
            // findChildren() leaves out the widget it is called on, so the window's own style
            // sheet has to be added.
            widgets << top;
            for (QWidget *w : widgets) {
                auto found = url.globalMatch(w->styleSheet());
                while (found.hasNext())
                    pictures << found.next().captured(1);
            }
        }
    };
    collect();
    click(reader, "sreen_btn");   // the full-screen look
    QTest::mouseClick(reader->volumePanel()->findChild<QPushButton *>(QStringLiteral("mute_btn")), Qt::LeftButton);
    collect();                    // the muted looks
    // Guards the loop below, which would pass without checking anything if the pattern stopped
    // matching the style sheets.
    QVERIFY(pictures.size() > 40);
    for (const QString &picture : qAsConst(pictures))
        QVERIFY2(QFile::exists(picture), qPrintable(picture));
}

void tst_readpen::pageBarReleaseShowsItsPage()
{
    Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
    readPen *reader = shelf.reader();
    reader->loadBookFile(writeBook(QStringLiteral("book.abk"), colouredBook(6)));
    reader->show();
    auto *bar = reader->findChild<m_Slider *>(QStringLiteral("pagebar"));
    QSignalSpy released(bar, &m_Slider::sliderRelease);
    // A click beyond the handle steps the bar by a view; the release shows that page.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
    QCOMPARE(released.count(), 1);
    // The bar moves from 1 to 3, a step of two, which is index 2. Jumping to the click near the
    // right end would have given a page close to 6.
    QCOMPARE(bar->value(), 3);
    QCOMPARE(reader->currentIndex(), 2);
}

void tst_readpen::dragMovesWithinLimits()
{
    Book shelf(m_dir.filePath(QStringLiteral("data")));   // "info.ini" stays in m_dir
    readPen *reader = shelf.reader();
    reader->show();
    reader->move(100, 100);
    // The display may move the window with a delay, and drag() works out global points from the
    // window's real position, so the test waits for it to arrive.
    QVERIFY(QTest::qWaitFor([&] { return reader->pos() == QPoint(100, 100); }));
    // QTest moves the cursor rather than sending a drag: the drag is sent as the display would.
    auto drag = [reader](const QPoint &local) {
        // As in a real drag, the move itself has no button of its own, but the left one is held
        // down.
        QMouseEvent move(QEvent::MouseMove, local, reader->mapToGlobal(local), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(reader, &move);
    };
    QTest::mousePress(reader, Qt::LeftButton, {}, QPoint(300, 300));
    // The press was at (400, 400) on the screen and this point is (450, 420), so the window
    // follows by (50, 20) from (100, 100) to (150, 120).
    drag(QPoint(350, 320));
    QTRY_COMPARE(reader->pos(), QPoint(150, 120));
    // The pointer would come within 20 pixels of the left screen edge: the window stays.
    drag(QPoint(-140, 300));
    QCOMPARE(reader->pos(), QPoint(150, 120));
    QTest::mouseRelease(reader, Qt::LeftButton, {}, QPoint(300, 300));
}

QTEST_MAIN(tst_readpen)
#include "tst_readpen.moc"
