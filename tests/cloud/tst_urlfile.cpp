/*
 * Drives the hyperlink dialog as a user would and checks three results: the returned text, whether
 * it is null, and the link kind left on the current board. The dialog runs modally inside
 * getLinkTarget, so runDialog queues the test's clicks first and they are played once the dialog's
 * event loop is running. Each test gets a fresh application directory and board from init, with
 * the link kind preset to a value that the dialog is not expected to write. The initial field and
 * the translated texts are checked on dialogs built directly, without the modal loop.
 */
#include "board/BoardManage.h"
#include "board/prepareTmpFolder.h"
#include "cloud/urlfile.h"
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/fileOrUrl.h"
#include "tools/pagesWid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <memory>

// The hyperlink dialog: what its field starts with, what it answers and the link kind it
// leaves on the board, run modally and worked with real clicks.
class tst_urlfile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void initialField_data();
    void initialField();
    void runs_data();
    void runs();
    void windowPlaceAndRadios();
    void scanFillsTheField();
    void chineseTexts();

private:
    // Runs getLinkTarget; `work` gets the running dialog and ends it.
    QString runDialog(const QString &current, int pages, const std::function<void(urlfile *)> &work);
    // Declared before the board, so that even without cleanup the board would be destroyed before
    // the directory.
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<BoardManage> m_board;
    // A QPointer turns null when the dialog is destroyed, which is how runDialog notices a dialog
    // that is still alive after the answer.
    QPointer<urlfile> m_seen;
};

namespace {
void clickRadio(QRadioButton *radio)
{
    // On the round mark: a stretched button's centre may lie beyond its label.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}
}

void tst_urlfile::init()
{
    m_dir = std::make_unique<TestAppDir>();
    prepareTmpFolder(WorkDirPath);
    m_board = std::make_unique<BoardManage>(nullptr);
    // The global gets a plain pointer while m_board keeps ownership, so the board has to live as
    // long as the dialog may write its link kind.
    CurrentBoard = m_board.get();
    // The dialog is expected to leave 1 for a file or address and 2 for a page. Starting from 7
    // makes an untouched board visible after a cancelled run.
    m_board->setLinkKind(7);
}

void tst_urlfile::cleanup()
{
    // The board goes first, while the directory it was created in still exists.
    m_board.reset();
    m_dir.reset();
}

QString tst_urlfile::runDialog(const QString &current, int pages, const std::function<void(urlfile *)> &work)
{
    m_seen.clear();
    // getLinkTarget does not return until the dialog ends, so the work must be queued before the
    // call. The zero timer fires when the dialog's own event loop starts, and by then the dialog
    // is the active modal widget.
    QTimer::singleShot(0, this, [this, work] {
        auto *dialog = qobject_cast<urlfile *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        m_seen = dialog;
        work(dialog);
    });
    const QString answer = urlfile::getLinkTarget(nullptr, current, pages);
    // The dialog is gone before the answer comes back.
    if (m_seen)
        QTest::qFail("the dialog outlived getLinkTarget", __FILE__, __LINE__);
    return answer;
}

void tst_urlfile::initialField_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("field");
    QTest::newRow("web, upper case") << "HTTP://WWW.Example.ORG/a" << "HTTP://WWW.Example.ORG/a";
    QTest::newRow("web") << "http://example.org/lesson?id=3" << "http://example.org/lesson?id=3";
    QTest::newRow("secure kept") << "https://example.org/x" << "https://example.org/x";
    QTest::newRow("secure, mixed case") << "HttpS://example.org/x" << "HttpS://example.org/x";
    QTest::newRow("local file") << "/home/teacher/lesson.pdf" << "http://";
    QTest::newRow("windows file") << "D:\\lesson\\a.ppt" << "http://";
    QTest::newRow("page link") << "Page 2" << "http://";
    QTest::newRow("empty") << "" << "http://";
    QTest::newRow("null") << QString() << "http://";
}

void tst_urlfile::initialField()
{
    QFETCH(QString, current);
    QFETCH(QString, field);
    // The rule is checked twice, on the free function and on the field of a real dialog, so the
    // two cannot drift apart.
    QCOMPARE(initialLinkText(current), field);
    urlfile dialog(nullptr, 2);
    dialog.setInitialLink(current);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("pathEdit"))->text(), field);
}

void tst_urlfile::runs_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("steps");   // what the teacher clicks, in order
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<int>("kind");            // the board's link kind after; 7 before

    QTest::newRow("web link kept") << "HTTP://a.org/x" << 3 << QStringList{"ok"} << "HTTP://a.org/x" << false << 1;
    QTest::newRow("secure link kept") << "https://a.org/x" << 3 << QStringList{"ok"} << "https://a.org/x" << false << 1;
    // The path is lost as soon as the dialog opens, so accepting it unchanged answers the bare
    // scheme and still sets kind 1.
    QTest::newRow("file becomes scheme") << "/tmp/a.pdf" << 3 << QStringList{"ok"} << "http://" << false << 1;
    // Choosing the page radio alone must not touch the board; the kind is written on OK, so after
    // closing it is still 7.
    QTest::newRow("page, closed") << "" << 3 << QStringList{"page", "close"} << "" << true << 7;
    QTest::newRow("file, closed") << "http://a.org" << 3 << QStringList{"close"} << "" << true << 7;
    QTest::newRow("page, list untouched") << "" << 3 << QStringList{"page", "ok"} << "Page 1" << false << 2;
    // Four pages are offered and the step picks index 2, which is Page 3 because the list counts
    // from 0 and the labels from 1.
    QTest::newRow("page 3 chosen") << "" << 4 << QStringList{"page", "third", "ok"} << "Page 3" << false << 2;
    // Switching to the page side and back must not clear the address typed or preset on the file
    // side.
    QTest::newRow("page, then file again") << "http://a.org" << 3 << QStringList{"page", "file", "ok"}
                                           << "http://a.org" << false << 1;
    QTest::newRow("typed address") << "" << 3 << QStringList{"type", "ok"} << "http://b.org/y" << false << 1;
    QTest::newRow("escape") << "http://a.org" << 3 << QStringList{"escape"} << "" << true << 7;
}

void tst_urlfile::runs()
{
    QFETCH(QString, current);
    QFETCH(int, pages);
    QFETCH(QStringList, steps);
    QFETCH(QString, answer);
    QFETCH(bool, isNull);
    QFETCH(int, kind);

    const QString got = runDialog(current, pages, [steps](urlfile *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("pathEdit"));
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("pageCombo"));
        // The steps are plain words matched here one by one, so a new word in the table also needs
        // a branch in this chain.
        for (const QString &step : steps) {
            if (step == QLatin1String("page"))
                clickRadio(dialog->pageRadio);
            else if (step == QLatin1String("file"))
                clickRadio(dialog->fileRadio);
            else if (step == QLatin1String("third"))
                combo->setCurrentIndex(2);
            else if (step == QLatin1String("type")) {
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("http://b.org/y"));
            } else if (step == QLatin1String("ok"))
                QTest::mouseClick(dialog->okButton, Qt::LeftButton);
            else if (step == QLatin1String("close"))
                QTest::mouseClick(dialog->closeButton, Qt::LeftButton);
            else if (step == QLatin1String("escape"))
                QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    QCOMPARE(got, answer);
    // QCOMPARE treats a null and an empty QString as equal, so null, the sign of a cancelled
    // dialog, needs a check of its own.
    QCOMPARE(got.isNull(), isNull);
    QCOMPARE(m_board->linkKind(), kind);
}

void tst_urlfile::windowPlaceAndRadios()
{
    runDialog(QString(), 2, [](urlfile *dialog) {
        QCOMPARE(dialog->pos(), QPoint(400, 400));
        // Equal minimum and maximum mean that the height is fixed, and the next line ties it to
        // the size hint.
        QCOMPARE(dialog->minimumHeight(), dialog->maximumHeight());
        QCOMPARE(dialog->height(), dialog->sizeHint().height());
        // The window type is masked out and compared whole, because Qt::Tool shares its bits with
        // Popup and Dialog and a simple bit test would accept those too.
        QVERIFY((dialog->windowFlags() & Qt::WindowType_Mask) == Qt::Tool);
        QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("hyperlink setting"));
        QVERIFY(dialog->fileRadio->isChecked());
        QCOMPARE(dialog->pages->currentIndex(), 0);
        // The stack order is part of the contract: index 0 holds the fileOrUrl page and index 1
        // the pagesWid page, matching the two radios.
        QVERIFY(qobject_cast<fileOrUrl *>(dialog->pages->currentWidget()));
        saveShot(*dialog, QStringLiteral("urlfile-file.png"));

        clickRadio(dialog->pageRadio);
        QVERIFY(dialog->pageRadio->isChecked());
        QCOMPARE(dialog->pages->currentIndex(), 1);
        QVERIFY(qobject_cast<pagesWid *>(dialog->pages->currentWidget()));
        saveShot(*dialog, QStringLiteral("urlfile-page.png"));
        clickRadio(dialog->fileRadio);
        QCOMPARE(dialog->pages->currentIndex(), 0);
        QTest::mouseClick(dialog->closeButton, Qt::LeftButton);
    });
}

void tst_urlfile::scanFillsTheField()
{
    ScriptedPrompts prompts;
    // Prompts are answered in the order they were queued, one for each click on the scan button.
    prompts.queue(QStringLiteral("/home/teacher/lesson one.pdf"));
    prompts.queue(QString());   // the second choice is cancelled
    const QString got = runDialog(QStringLiteral("http://a.org"), 1, [](urlfile *dialog) {
        auto *scan = dialog->findChild<QPushButton *>(QStringLiteral("scanButton"));
        QTest::mouseClick(scan, Qt::LeftButton);
        QTest::mouseClick(scan, Qt::LeftButton);
        QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    });
    // The cancelled second choice must leave the first path in the field. A path picked here is
    // returned as it is, unlike one handed in as the current link.
    QCOMPARE(got, QStringLiteral("/home/teacher/lesson one.pdf"));
    QCOMPARE(m_board->linkKind(), 1);
    QCOMPARE(prompts.asked().size(), 2);
    QCOMPARE(prompts.asked().first().kind, PromptRequest::OpenFile);
    QCOMPARE(prompts.asked().first().title, QStringLiteral("open"));
    QVERIFY(prompts.asked().first().filter.isEmpty());
}

void tst_urlfile::chineseTexts()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    // The translator is installed only while the dialog is built, so the checks below show that
    // its texts are set in the constructor and stay after removal. Tests that expect English texts
    // are not affected.
    QCoreApplication::installTranslator(&chinese);
    urlfile dialog(nullptr, 3);
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(dialog.fileRadio->text(), QStringLiteral("链接文件或网址"));
    QCOMPARE(dialog.pageRadio->text(), QStringLiteral("链接页"));
    QCOMPARE(dialog.okButton->text(), QStringLiteral("确定"));
    QCOMPARE(dialog.closeButton->text(), QStringLiteral("关闭"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("设置超链接"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    saveShot(dialog, QStringLiteral("urlfile-chinese.png"));
}

KOVA_TEST_MAIN(tst_urlfile)
#include "tst_urlfile.moc"
