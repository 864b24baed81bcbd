/*
 * Runs the book player on a real screen over two generated books, and the player program itself
 * over an empty folder. The books are written once, into a folder below a temporary root. The
 * reading test makes that folder current, publishes a player through a shared pointer, opens the
 * shelf and drives the reader with clicks and keys, judging pages by the pixels of screen grabs.
 * The other test starts a child process in a temporary folder of its own, so it shares no files
 * with the first.
 */
#include "BookFixture.h"
#include "bookplayer/Book.h"
#include "bookplayer/VelbrookEntry.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/lable.h"
#include "bookplayer/mp3Player.h"
#include "bookplayer/numKey.h"
#include "bookplayer/readPen.h"
#include "platform/InstallSettings.h"

#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The player as a person meets it: started on a folder of books, on a real display.
class tst_velbrookroad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readsTheFirstBookOfTheFolder();
    void programWithoutBookTellsAndEnds();

private:
    QString stateFile(const QString &name) const;
    QColor shownColour(const QImage &screen, QWidget *label) const;

    // Must stay declared before m_dir, whose initialiser asks it for a path; members are built in
    // the order of declaration.
    QTemporaryDir m_root;
    // The books' folder, the program's current folder: the shelf keeps "info.ini" beside it.
    QDir m_dir{m_root.filePath(QStringLiteral("data"))};
};

void tst_velbrookroad::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(m_dir.mkpath(QStringLiteral(".")));
    // Each page has a colour of its own, so one pixel on the screen tells which page a label
    // shows.
    const QList<QColor> colours = {QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220), QColor(230, 220, 20)};
    QList<BookFixture::Page> pages;
    for (const QColor &c : colours)
        pages << BookFixture::Page{QSize(600, 840), BookFixture::picture(QSize(120, 168), c),
                                   {{QRect(0, 0, 600, 840), BookFixture::silentFrames(3)}}};
    // The second book is one black page, so opening it by mistake fails the colour checks too.
    QList<BookFixture::Page> other = {BookFixture::Page{QSize(600, 840), BookFixture::picture(QSize(60, 84), Qt::black), {}}};
    // b.abk is written first, so a shelf that went by creation order would open the wrong book;
    // the reading test expects A.abk.
    for (const auto &[name, book] : {std::make_pair(QStringLiteral("b.abk"), other), std::make_pair(QStringLiteral("A.abk"), pages)}) {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(BookFixture::book(book));
    }
}

QString tst_velbrookroad::stateFile(const QString &name) const
{
    // Screen grabs go beside the installation settings rather than below m_root, which is deleted
    // with the test object.
    return QFileInfo(InstallSettings::filePath()).absoluteDir().filePath(name);
}

QColor tst_velbrookroad::shownColour(const QImage &screen, QWidget *label) const
{
    // Global coordinates index the grab directly, which holds while the screen starts at (0, 0)
    // and one logical pixel is one image pixel.
    const QPoint centre = label->mapToGlobal(label->rect().center());
    return screen.pixelColor(centre);
}

void tst_velbrookroad::readsTheFirstBookOfTheFolder()
{
    const QString sinkFile = m_dir.filePath(QStringLiteral("sound.raw"));
    QDir().mkpath(QFileInfo(InstallSettings::filePath()).absolutePath());
    {
        // The block ends before the player is built, so the destructor of QSettings has written
        // the device to disk by then. The device sends the samples to sound.raw, where they can be
        // counted.
        QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("AudioDevice"), QStringLiteral("file:FILE=%1,FORMAT=raw").arg(sinkFile));
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    VelbrookEntry::prepare(*QCoreApplication::instance());
    mp3Player player;
    // The pointer is set before the shelf opens and cleared only after the shelf is gone, because
    // the player lives on this function's stack.
    velbrook::player = &player;
    std::unique_ptr<Book> shelf = VelbrookEntry::open(m_dir.path(), {});
    QVERIFY(shelf);
    readPen *reader = shelf->reader();
    QVERIFY(reader->bookPath().endsWith(QStringLiteral("/A.abk")));
    QVERIFY(QTest::qWaitForWindowExposed(reader));
    QCOMPARE(reader->findChild<QPushButton *>(QStringLiteral("next_btn"))->toolTip(), QStringLiteral("下一页"));

    auto *left = reader->findChild<lable *>(QStringLiteral("label_left"));
    auto *right = reader->findChild<lable *>(QStringLiteral("labe_right"));
    QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    screen.save(stateFile(QStringLiteral("reader.png")));
    QCOMPARE(shownColour(screen, left), QColor(220, 30, 30));
    QCOMPARE(shownColour(screen, right), QColor(30, 200, 30));

    // The sound region of this page covers all 600 by 840 of it, so a click at the centre is
    // certain to fall inside.
    QTest::mouseClick(left, Qt::LeftButton, {}, left->rect().center());
    QVERIFY(QTest::qWaitFor([&] { return !player.isPlaying(); }, 20000));
    // The region holds three frames and two are expected in the file: 2 frames x 1152 samples x 2
    // channels x 2 bytes = 9216 bytes.
    QCOMPARE(QFileInfo(sinkFile).size(), qint64(2 * 1152 * 2 * 2));

    // Two pages are open at once, so one step forward goes from index 0 to 2, and the left label
    // turns from the first colour to the third.
    QTest::keyClick(reader, Qt::Key_PageDown);
    QCOMPARE(reader->currentIndex(), 2);
    // The key click returns before the screen is repainted, so the grab is taken anew on each try.
    QTRY_COMPARE(shownColour(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), left), QColor(30, 30, 220));

    QTest::mouseClick(reader->findChild<QPushButton *>(QStringLiteral("shownum_btn")), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(reader->keypad()));
    QGuiApplication::primaryScreen()->grabWindow(0).save(stateFile(QStringLiteral("keypad.png")));
    // The keypad counts pages from one: 2 and OK lead to index 1, shown as "2". The index is not
    // rounded down to the even start of a pair.
    QTest::mouseClick(reader->keypad()->findChild<QPushButton *>(QStringLiteral("btn_2")), Qt::LeftButton);
    QTest::mouseClick(reader->keypad()->findChild<QPushButton *>(QStringLiteral("btn_ok")), Qt::LeftButton);
    QCOMPARE(reader->currentIndex(), 1);
    QCOMPARE(reader->pageNumberText(), QStringLiteral("2"));

    QTest::mouseClick(reader->findChild<QPushButton *>(QStringLiteral("mute_btn")), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(reinterpret_cast<QWidget *>(reader->volumePanel())));
    QGuiApplication::primaryScreen()->grabWindow(0).save(stateFile(QStringLiteral("volume.png")));

    // The shelf goes while the books' folder is still current and the player still alive;
    // setting.ini is looked for after that.
    shelf.reset();
    velbrook::player = nullptr;
    QDir::setCurrent(previous);
    QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("setting.ini"))));
}

void tst_velbrookroad::programWithoutBookTellsAndEnds()
{
    QTemporaryDir empty;
    QVERIFY(QDir(empty.path()).mkpath(QStringLiteral("data")));
    QProcess program;
    // The working folder is new and empty, so "books" names nothing in it.
    program.setWorkingDirectory(empty.filePath(QStringLiteral("data")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVA_PROMPT_AUTO"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.start(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/Velbrook"), {QStringLiteral("books")});
    // Nobody is there to answer a prompt, so a program that waited for a person would fail here
    // after 60 seconds.
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Finding no book is an ordinary end: exit code 0, with the message on standard error.
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QString::fromUtf8(program.readAllStandardError()).contains(QStringLiteral("提示 文件打开失败！")));
}

QTEST_MAIN(tst_velbrookroad)
#include "tst_velbrookroad.moc"
