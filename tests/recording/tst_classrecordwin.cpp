/*
 * Drives the lesson details dialog and the upload progress window with clicks, typing and
 * synthetic mouse drags, then compares the texts, ids, flags and geometry that result. Each test
 * starts with a new dialog whose clock is pinned to one instant, so titles built from the time can
 * be compared exactly. A test sets the subject and grade lists first and then calls fill(), which
 * prepares the dialog for a file and waits until it is exposed. The user record, the screen size
 * and the modal-box count are globals shared with the tested code, so init() sets them before the
 * dialog is constructed. Prompts take their answers from a queue that the test fills before the
 * click that asks.
 */
#include "board/MessageBoxCount.h"
#include "main/ProgramGlobals.h"
#include "recording/ClassRecordWin.h"
#include "recording/CloudUpLoad.h"
#include "recording/ProgressWindow.h"
#include "recording/RecordingBoard.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace {
const QList<QStringList> ThreeSubjects = {{QStringLiteral("GS001"), QStringLiteral("语文")},
                                          {QStringLiteral("GS002"), QStringLiteral("数学")},
                                          {QStringLiteral("GS003"), QStringLiteral("英语")}};
const QList<QStringList> TwoGrades = {{QStringLiteral("G0003"), QStringLiteral("一年级")},
                                      {QStringLiteral("G0004"), QStringLiteral("二年级")}};
// Month, day, hour, minute and second all have one digit, so the expected stamp 20260309080507
// also shows that each is padded with a zero.
const QDateTime FillTime(QDate(2026, 3, 9), QTime(8, 5, 7));

// Picks an entry of a combo box as a person does: a click opens the list, the arrow
// keys walk to the row and Return takes it.
void chooseEntry(QComboBox *box, int row)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView *view = box->view();
    // A failed check in here returns from this helper only; the calling test runs on and fails at
    // its own comparison.
    QTRY_VERIFY(view->isVisible());
    // The walk starts at the current entry and goes down only, so the row must not lie above it.
    // From row 1 to row 2 it sends one Down; for the current row it sends just Return.
    for (int at = box->currentIndex(); at < row; ++at)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}

// Drags a window by a point inside it with one button, the pointer travelling on the
// screen.
QPoint dragBy(QWidget *window, QPoint at, QPoint by, Qt::MouseButton button)
{
    const QPoint before = window->pos();
    // The drag is planned in screen coordinates. With the window at (100, 100), at (20, 120) and
    // by (30, 40), the pointer is pressed at (120, 220) and travels over (135, 240) to (150, 260).
    const QPoint start = before + at;
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons held) {
        // Worked out anew for every event, because the window may have moved under the pointer
        // since the last one. A local point fixed at the press would contradict the screen point
        // after the first move.
        const QPoint local = global - window->pos();
        // Qt reports a move with no causing button; the button being dragged with appears only
        // among the held ones.
        QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, start, button);
    send(QEvent::MouseMove, start + by / 2, button);
    send(QEvent::MouseMove, start + by, button);
    send(QEvent::MouseButtonRelease, start + by, Qt::NoButton);
    // The distance the window really went: equal to by when it follows the pointer, (0, 0) when it
    // ignores the button.
    return window->pos() - before;
}
}

// The lesson details dialog and the upload progress window with real clicks and typing.
class tst_classrecordwin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void titles_data();
    void titles();
    void editedTitleKeptOnSubjectChange();
    void fillFromUserAndLists_data();
    void fillFromUserAndLists();
    void okChecks_data();
    void okChecks();
    void fileDialogs();
    void acceptedOnlyThroughOk();
    void rightButtonMovesNeither();
    void progressWindowLooks();

private:
    void fill(const QString &file = QStringLiteral("/lessons/Unit 3.flv"));

    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<ClassRecordWin> m_dialog;
};

void tst_classrecordwin::init()
{
    ScreenWidth = 1024;
    ScreenHeight = 768;
    resetMessageBoxCount();
    // Cleared before the two fields are set, so nothing of an earlier test's user reaches the
    // dialog.
    UploadUser.clear();
    UploadUser.UserRealname = QStringLiteral("王芳");
    UploadUser.UserType = QStringLiteral("2");
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_dialog = std::make_unique<ClassRecordWin>();
    m_dialog->setClock([] { return FillTime; });
}

void tst_classrecordwin::cleanup()
{
    // The dialog goes first, while the scripted prompts it may still ask are alive.
    m_dialog.reset();
    m_prompts.reset();
    UploadUser.clear();
}

// Brings the dialog up for a file, and may be called again on a dialog already filled or hidden.
// The default path matters to the titles: its base name, "Unit 3", is used when there is no
// subject.
void tst_classrecordwin::fill(const QString &file)
{
    m_dialog->prepare(file);
    m_dialog->move(100, 100);
    m_dialog->show();
    // Clicks and keys need an exposed window. A failure leaves only fill(), not the test that
    // called it.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void tst_classrecordwin::titles_data()
{
    QTest::addColumn<QList<QStringList>>("subjects");
    QTest::addColumn<QString>("title");
    // With subjects the title is the first subject's name, "CourseRec" and the clock's stamp.
    // Without any, the file's base name takes the place of the stamp.
    QTest::newRow("three subjects") << ThreeSubjects << QStringLiteral("语文CourseRec20260309080507");
    QTest::newRow("none") << QList<QStringList>() << QStringLiteral("CourseRecUnit 3");
}

void tst_classrecordwin::titles()
{
    QFETCH(QList<QStringList>, subjects);
    QFETCH(QString, title);
    m_dialog->setSubjectList(subjects);
    fill();
    QCOMPARE(m_dialog->title(), title);
    QCOMPARE(m_dialog->autoTitle, title);
    // The second column of the lists is what the boxes show; the id from the first column comes
    // back through subjectId().
    QCOMPARE(m_dialog->subjectBox()->count(), subjects.size());
    QCOMPARE(m_dialog->subjectId(), subjects.isEmpty() ? QString() : QStringLiteral("GS001"));

    // Filled again for another file, the title follows it while untouched.
    m_dialog->setClock([] { return FillTime.addSecs(60); });
    fill(QStringLiteral("/lessons/Unit 4.flv"));
    // Sixty seconds later the stamp's minutes go from 05 to 06. Without subjects the clock plays
    // no part and only the new file name shows.
    QCOMPARE(m_dialog->title(), subjects.isEmpty() ? QStringLiteral("CourseRecUnit 4")
                                                   : QStringLiteral("语文CourseRec20260309080607"));
}

void tst_classrecordwin::editedTitleKeptOnSubjectChange()
{
    m_dialog->setSubjectList(ThreeSubjects);
    fill();
    // Untouched, the title follows the subject.
    chooseEntry(m_dialog->subjectBox(), 1);
    QCOMPARE(m_dialog->title(), QStringLiteral("数学CourseRec20260309080507"));
    QCOMPARE(m_dialog->subjectId(), QStringLiteral("GS002"));

    QTest::mouseClick(m_dialog->titleBox(), Qt::LeftButton);
    // Typing replaces the selection, so nothing of the automatic title is left and the later
    // comparison is with the typed text alone.
    m_dialog->titleBox()->selectAll();
    QTest::keyClicks(m_dialog->titleBox(), QStringLiteral("Fractions, part 2"));
    chooseEntry(m_dialog->subjectBox(), 2);
    QCOMPARE(m_dialog->title(), QStringLiteral("Fractions, part 2"));
    // The subject itself still changes; only the title is held back by the edit.
    QCOMPARE(m_dialog->subjectId(), QStringLiteral("GS003"));
}

void tst_classrecordwin::fillFromUserAndLists_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("greeting");
    QTest::newRow("student") << "1" << "hello student!";
    QTest::newRow("teacher") << "2" << "hello teacher!";
    QTest::newRow("parent") << "3" << "hello patriarch!";
    // Any other type leaves the greeting of the last fill.
    QTest::newRow("other") << "7" << "hello teacher!";
}

// Fills twice: first as the teacher from init() with a thumbnail set, then as another user with
// another file. What is checked is that the second fill replaces the first one's data.
void tst_classrecordwin::fillFromUserAndLists()
{
    QFETCH(QString, type);
    QFETCH(QString, greeting);
    m_dialog->setSubjectList(ThreeSubjects);
    m_dialog->setGradeList(TwoGrades);
    fill();
    m_dialog->thumbnailBox()->setText(QStringLiteral("/pictures/cover.jpg"));
    UploadUser.UserType = type;
    UploadUser.UserRealname = QStringLiteral("李老师");
    fill(QStringLiteral("C:\\lessons\\Unit 5.flv"));
    QCOMPARE(m_dialog->greetingLabel()->text(), greeting);
    QCOMPARE(m_dialog->speaker(), QStringLiteral("李老师"));
    QCOMPARE(m_dialog->userNameLabel()->text(), QStringLiteral("李老师"));
    // The path comes back with its backslashes as given; this dialog does not convert them.
    QCOMPARE(m_dialog->savePath(), QStringLiteral("C:\\lessons\\Unit 5.flv"));
    // The cover chosen for the earlier lesson must not be carried to the next one.
    QVERIFY(m_dialog->thumbnailPath().isEmpty());
    // Three and not six: filling again replaces the entries instead of adding to them.
    QCOMPARE(m_dialog->subjectBox()->count(), 3);
    QCOMPARE(m_dialog->gradeBox()->count(), 2);
    QCOMPARE(m_dialog->gradeBox()->itemText(1), QStringLiteral("二年级"));
    chooseEntry(m_dialog->gradeBox(), 1);
    QCOMPARE(m_dialog->gradeId(), QStringLiteral("G0004"));

    // Empty lists leave empty boxes and empty ids.
    m_dialog->setSubjectList({});
    m_dialog->setGradeList({});
    fill();
    QCOMPARE(m_dialog->subjectBox()->count(), 0);
    QCOMPARE(m_dialog->subjectId(), QString());
    QCOMPARE(m_dialog->gradeId(), QString());
}

void tst_classrecordwin::okChecks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("speaker");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    // An empty message stands for a title, speaker and path that pass. Titles and speakers made of
    // blanks count as missing, and the messages are compared exactly as spelled here.
    QTest::newRow("all there") << "Fractions" << "Wang Fang" << "/l/a.flv" << QString();
    QTest::newRow("no title") << "" << "Wang Fang" << "/l/a.flv" << "Please wirite down the subject title";
    QTest::newRow("blank title") << "     " << "Wang Fang" << "/l/a.flv" << "Please wirite down the subject title";
    QTest::newRow("no speaker") << "Fractions" << "  " << "/l/a.flv" << "Please choose the speaker name ";
    QTest::newRow("no media file") << "Fractions" << "Wang Fang" << "" << "Please choose the save path ";
    // All three are missing, yet only the title is complained of: the checks run in the order
    // title, speaker, path and stop at the first failure.
    QTest::newRow("title before speaker") << " " << "" << "" << "Please wirite down the subject title";
}

void tst_classrecordwin::okChecks()
{
    QFETCH(QString, title);
    QFETCH(QString, speaker);
    QFETCH(QString, path);
    QFETCH(QString, message);
    // Without a user name the fill brings no speaker, and both boxes are then emptied so that only
    // the typed texts are judged.
    UploadUser.UserRealname.clear();
    fill(path);
    m_dialog->titleBox()->clear();
    m_dialog->speakerBox()->clear();
    QTest::keyClicks(m_dialog->titleBox(), title);
    QTest::keyClicks(m_dialog->speakerBox(), speaker);
    // Stays at -1 when no message is asked, which tells "never shown" from "shown with count 0".
    int countAtMessage = -1;
    PromptService::setResponder([&](const PromptRequest &r) {
        countAtMessage = MessageBoxCount;
        // QCOMPARE and QVERIFY leave the function with a plain return, which a responder returning
        // a QVariant cannot contain. The inner lambda returns nothing and takes them.
        [&] {
            QCOMPARE(r.title, QStringLiteral("Tips"));
            QCOMPARE(r.text, message);
            // The dialog is already gone when the message shows.
            QVERIFY(m_dialog->isHidden());
        }();
        return QVariant();
    });
    QTest::mouseClick(m_dialog->okButton(), Qt::LeftButton);
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_dialog->accepted, message.isEmpty());
    // The count is 1 while the message is up and back at 0 afterwards.
    QCOMPARE(countAtMessage, message.isEmpty() ? -1 : 1);
    QCOMPARE(MessageBoxCount, 0);
    // Nothing brings the dialog back by itself.
    QCoreApplication::processEvents();
    QVERIFY(m_dialog->isHidden());
}

void tst_classrecordwin::fileDialogs()
{
    fill(QStringLiteral("/lessons/a.flv"));
    // Cancelled: both boxes keep their texts.
    m_dialog->thumbnailBox()->setText(QStringLiteral("/pictures/old.jpg"));
    // An empty file name is the answer of a cancelled file dialog. It has to be queued before the
    // click, which asks at once.
    m_prompts->queue(QString());
    QTest::mouseClick(m_dialog->browseButton(), Qt::LeftButton);
    m_prompts->queue(QString());
    QTest::mouseClick(m_dialog->browseThumbnailButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->savePath(), QStringLiteral("/lessons/a.flv"));
    QCOMPARE(m_dialog->thumbnailPath(), QStringLiteral("/pictures/old.jpg"));
    const QList<PromptRequest> asked = m_prompts->asked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).title, QStringLiteral("Open File"));
    // The media dialog opens at the present path, while the thumbnail dialog starts at the root
    // whatever its box holds.
    QCOMPARE(asked.at(0).text, QStringLiteral("/lessons/a.flv"));
    QCOMPARE(asked.at(0).filter, QStringLiteral("FLV Files (*.flv)"));
    QCOMPARE(asked.at(1).title, QStringLiteral("Open the file"));
    QCOMPARE(asked.at(1).text, QStringLiteral("/"));
    QCOMPARE(asked.at(1).filter, QStringLiteral("*.jpg"));

    m_prompts->queue(QStringLiteral("/lessons/b.flv"));
    QTest::mouseClick(m_dialog->browseButton(), Qt::LeftButton);
    m_prompts->queue(QStringLiteral("/pictures/new.jpg"));
    QTest::mouseClick(m_dialog->browseThumbnailButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->savePath(), QStringLiteral("/lessons/b.flv"));
    QCOMPARE(m_dialog->thumbnailPath(), QStringLiteral("/pictures/new.jpg"));
    QVERIFY(m_dialog->isVisible());
}

void tst_classrecordwin::acceptedOnlyThroughOk()
{
    fill();
    QCOMPARE(m_dialog->closeButton()->geometry(), QRect(562, 5, 22, 22));
    QTest::mouseClick(m_dialog->closeButton(), Qt::LeftButton);
    QVERIFY(m_dialog->isHidden());
    QVERIFY(!m_dialog->accepted);

    fill();
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QVERIFY(m_dialog->isHidden());
    QVERIFY(!m_dialog->accepted);

    fill();
    // Nothing needs typing here: the fill supplies a title, the speaker from the user record and
    // the path, so all three checks pass.
    QTest::mouseClick(m_dialog->okButton(), Qt::LeftButton);
    QVERIFY(m_dialog->accepted);
    // Closing later leaves it for the controller to reset.
    fill();
    QTest::mouseClick(m_dialog->closeButton(), Qt::LeftButton);
    // Neither a new fill nor the cross resets the flag, so whoever shows the dialog again must
    // clear it before reading it.
    QVERIFY(m_dialog->accepted);
}

void tst_classrecordwin::rightButtonMovesNeither()
{
    fill();
    ProgressWindow progress(nullptr);
    progress.move(200, 300);
    progress.show();
    QVERIFY(QTest::qWaitForWindowExposed(&progress));
    // The casts give the two windows one type, which the braced list needs.
    for (QWidget *window : {static_cast<QWidget *>(m_dialog.get()), static_cast<QWidget *>(&progress)}) {
        // The right button comes first, while each window stands where it was put. The point (20,
        // 120) lies inside both, the progress window being 139 pixels high.
        QCOMPARE(dragBy(window, QPoint(20, 120), QPoint(30, 40), Qt::RightButton), QPoint(0, 0));
        QCOMPARE(dragBy(window, QPoint(20, 120), QPoint(30, 40), Qt::LeftButton), QPoint(30, 40));
    }
    // A stop without a board to ask does nothing.
    QTest::mouseClick(progress.stopButton(), Qt::LeftButton);
    QVERIFY(progress.isVisible());
}

void tst_classrecordwin::progressWindowLooks()
{
    // Not shown in this test: size, child positions and flags are fixed by the constructors alone.
    ProgressWindow progress(nullptr);
    QVERIFY(progress.isHidden());
    QCOMPARE(progress.size(), QSize(351, 139));
    QCOMPARE(progress.stopButton()->geometry(), QRect(290, 38, 16, 16));
    QCOMPARE(progress.stopButton()->toolTip(), QStringLiteral("Stop uploading"));
    QCOMPARE(progress.progressBar()->geometry(), QRect(40, 60, 270, 18));
    QCOMPARE(progress.progressBar()->value(), 0);
    QCOMPARE(progress.progressBar()->maximum(), 100);
    QCOMPARE(m_dialog->size(), QSize(600, 325));
    QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(m_dialog->isModal());
    QVERIFY(!m_dialog->subjectBox()->isEditable());
    QCOMPARE(m_dialog->subjectBox()->focusPolicy(), Qt::NoFocus);
    // Typing cannot change either path; they come from prepare() and the two browse buttons.
    QVERIFY(m_dialog->pathBox()->isReadOnly());
    QVERIFY(m_dialog->thumbnailBox()->isReadOnly());
}

// The generated moc source is included below because the Q_OBJECT class is declared in a source
// file and not in a header.
KOVA_TEST_MAIN(tst_classrecordwin)
#include "tst_classrecordwin.moc"
