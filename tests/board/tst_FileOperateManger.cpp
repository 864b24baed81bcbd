/*
 * Exercises a save dialog and the chapter selectors it carries. A test meets the dialog in one of
 * two ways: a prompt responder answers in place of a person, or runOpen() lets the dialog really
 * open and works it from inside its event loop. The selector tests replace the fetcher's query
 * with a lambda or point CloudApi at a local server, then wait for arrived, gaveUp or
 * replyDropped. The responder, the open-box count, the tip and the cloud address are process-wide,
 * so init() puts them back before each test.
 */
#include "tests/support/KovaTest.h"

#include "board/ChapterFetcher.h"
#include "board/FileOperateManger.h"
#include "board/MessageBoxCount.h"
#include "board/mTextEdit.h"
#include "cloud/CloudApi.h"
#include "platform/PromptService.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/ScriptedPrompts.h"

#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTcpServer>
#include <QWhatsThis>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// Every widget of the dialog by a short name, for comparing which ones a mode shows.
QMap<QString, QWidget *> widgetsOf(FileOperateManger &d)
{
    // The keys are more than labels: expected lists name them literally, and
    // everyWayOutSetsTheAnswer() looks its buttons up by them. A renamed key must change there
    // too, since value() returns a null pointer for a key it does not find.
    return {{"exit", d.exitButton}, {"cancel", d.cancelButton}, {"save", d.saveButton},
            {"upload", d.uploadButton}, {"ok", d.okButton}, {"modify", d.modifyButton},
            {"no", d.noButton}, {"subjectBox", d.subjectBox}, {"versionBox", d.versionBox},
            {"gradeBox", d.gradeBox}, {"chapterBox", d.chapterBox}, {"volumeBox", d.volumeBox},
            {"periodBox", d.periodBox}, {"subjectLabel", d.subjectLabel},
            {"versionLabel", d.versionLabel}, {"gradeLabel", d.gradeLabel},
            {"chapterLabel", d.chapterLabel}, {"volumeLabel", d.volumeLabel},
            {"periodLabel", d.periodLabel}, {"caption", d.captionLabel}, {"name", d.nameEdit},
            {"icon", d.iconLabel}, {"message", d.messageLabel}};
}

QStringList shownWidgets(FileOperateManger &d)
{
    QStringList shown;
    const auto all = widgetsOf(d);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        // isHidden() looks at the widget's own state. isVisible() would also need the window on
        // screen, so it could report nothing shown when a responder answers the prompt.
        if (!it.value()->isHidden())
            shown << it.key();
    }
    shown.sort();
    return shown;
}

// Lets an expected list be written in reading order and still match shownWidgets(), which sorts
// its result. The list is taken by value, so a braced list can be passed and the caller's list is
// untouched.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Reads the entries in index order, so a comparison checks their order as well as their text.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// QWhatsThis shows its text in a widget class private to Qt, so the tip can be found only by class
// name among the top-level windows. Returns null when no tip is on screen.
QWidget *visibleTip()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("QWhatsThat") && w->isVisible())
            return w;
    }
    return nullptr;
}

// Runs a modal show for real and drives the open dialog from inside its event loop; a
// dialog still open after the safety net is ended with -9 and reported as stuck.
bool runOpen(FileOperateManger &d, const std::function<void()> &show, const std::function<void()> &steps)
{
    // The flag and both timers are locals: they live exactly as long as the modal show, so a net
    // that did not fire is destroyed on return and cannot end a later dialog.
    bool stuck = false;
    QTimer net;
    net.setSingleShot(true);
    QObject::connect(&net, &QTimer::timeout, [&] {
        stuck = true;
        d.done(-9);
    });
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, steps);
    // A zero timer fires on the first turn of an event loop, which is the one show() enters. It
    // has to be started before show(), because that call does not return until the dialog is
    // closed.
    start.start(0);
    net.start(10000);
    show();
    return !stuck;
}

// Installs a responder for one scope. The destructor sets none instead of restoring an earlier
// one, so two of these must not be nested. Declare it after the variables its lambda captures by
// reference, so that it is removed before they are destroyed.
class ScopedResponder
{
public:
    explicit ScopedResponder(PromptService::Responder r) { PromptService::setResponder(std::move(r)); }
    ~ScopedResponder() { PromptService::setResponder(nullptr); }
};

// Each record is id, parent id, name, and parent "0" marks a chapter. The order is mixed on
// purpose: "12" belongs to "10" but stands after "20", and "30" has no children. The expected
// periods are therefore {1.1, 1.2}, {2.1} and {}.
const QList<QStringList> SampleTree = {
    {"10", "0", "Unit 1"}, {"11", "10", "Lesson 1.1"}, {"20", "0", "Unit 2"},
    {"12", "10", "Lesson 1.2"}, {"30", "0", "Unit 3"}, {"21", "20", "Lesson 2.1"}};

// Listens without naming a port, so the system picks a free one, then closes it again. A
// connection to that port then finds no listener, unless another process takes it meanwhile.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // Read before close(), since a server that no longer listens reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}

// Qt Test runs each private slot as a test: initTestCase() once, init() before every test and
// every data row, and a slot ending in _data() to supply the rows of its namesake.
class tst_FileOperateManger : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void askSaveArrangesTheQuestion_data();
    void askSaveArrangesTheQuestion();
    void noticesShowOnlyTheirParts();
    void returnAnswersYesEscapeIsIgnored_data();
    void returnAnswersYesEscapeIsIgnored();
    void everyWayOutSetsTheAnswer_data();
    void everyWayOutSetsTheAnswer();
    void dragMovesTheWindow();

    void forbiddenCharactersShowTheTip_data();
    void forbiddenCharactersShowTheTip();
    void pastedTextLosesBreaksAndForbiddenCharacters_data();
    void pastedTextLosesBreaksAndForbiddenCharacters();

    void chapterListsFromTheTree_data();
    void chapterListsFromTheTree();
    void selectorsStandEmptyAndFetchAfterBuilding();
    void selectorsFollowTheChapterReply();
    void lateAndSupersededRepliesAreDropped();

    void chaptersFromLocalCloud();
    void deadCloudLeavesEmptyListsWithoutFreeze();
    void silentCloudIsNotWaitedFor();

private:
    // One server serves the whole run. chaptersFromLocalCloud() counts logged calls from zero and
    // ends with a fault still set, so the tests depend on the reset() in init().
    std::unique_ptr<LocalCloud> m_cloud;
};

void tst_FileOperateManger::initTestCase()
{
    // Bounds any library call a test leaves behind; set once, before any worker reads it.
    qputenv("KOVA_WSAPI_CONNECT_TIMEOUT_MS", "2000");
    qputenv("KOVA_WSAPI_TIMEOUT_MS", "5000");
    m_cloud = std::make_unique<LocalCloud>();
    // A failure here stops the run before any test starts, which is why init() and the tests use
    // m_cloud without checking it.
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
}

// The cleaning is done before a test and not after it, because a failed QCOMPARE returns at once
// and skips whatever stands at the end of the test.
void tst_FileOperateManger::init()
{
    PromptService::setResponder(nullptr);
    resetMessageBoxCount();
    QWhatsThis::hideText();
    QVERIFY(m_cloud->reset());
    // Calls the dialogs make on their own go nowhere unless a test points them somewhere.
    CloudApi::setDomainName(QString());
}

// The scripted number is both what the responder returns and what d.answer must hold afterwards,
// so 0, 1 and 2 have to pass through askSave() unchanged.
void tst_FileOperateManger::askSaveArrangesTheQuestion_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("scripted");
    QTest::addColumn<QString>("name");      // empty: the date form, then typed
    QTest::addColumn<bool>("editable");

    QTest::newRow("new board, yes") << QString() << QString() << 1 << QString() << true;
    QTest::newRow("new board, typed name, no") << QString() << QStringLiteral("Lesson 5") << 2
                                               << QString() << true;
    // The two dots matter: the name is cut at the first one, so "Fractions.part2.wbb" gives
    // "Fractions" and not "Fractions.part2". The typed "zzz" must leave no trace.
    QTest::newRow("open board keeps its base name")
        << QStringLiteral("/home/t/boards/Fractions.part2.wbb") << QStringLiteral("zzz") << 1
        << QStringLiteral("Fractions") << false;
    QTest::newRow("open board, exit") << QStringLiteral("C:/boards/Plants.wb") << QString() << 0
                                      << QStringLiteral("Plants") << false;
}

void tst_FileOperateManger::askSaveArrangesTheQuestion()
{
    QFETCH(QString, path);
    QFETCH(QString, typed);
    QFETCH(int, scripted);
    QFETCH(QString, name);
    QFETCH(bool, editable);

    FileOperateManger d;
    QStringList shown;
    int countWhileOpen = -1;
    bool enabled = false;
    QString shownName;
    QString asked;
    // Runs inside askSave(), while the question is pending, so what is true only then is copied
    // out and compared later. QCOMPARE cannot stand in here: it returns without a value, and this
    // lambda must return a QVariant.
    ScopedResponder responder([&](const PromptRequest &r) {
        asked = r.className + QLatin1Char('|') + r.text;
        shown = shownWidgets(d);
        countWhileOpen = MessageBoxCount;
        enabled = d.nameEdit->isEnabled();
        // Taken before the typing, so it holds just what the dialog filled in by itself.
        shownName = d.nameEdit->toPlainText();
        QTest::keyClicks(d.nameEdit, typed);
        return QVariant(scripted);
    });
    d.showNoFile();   // a mode leaves nothing behind for the next one
    const QDateTime before = QDateTime::currentDateTime();
    d.askSave(path);

    QCOMPARE(asked, QStringLiteral("FileOperateManger|Save current prepare lessons ?"));
    QCOMPARE(shown, sorted({"exit", "caption", "name", "ok", "no", "icon", "message"}));
    QCOMPARE(d.okButton->pos(), QPoint(210, 154));
    QCOMPARE(d.noButton->pos(), QPoint(360, 154));
    QCOMPARE(d.size(), QSize(528, 310));
    // The count must be 1 while the question is up and back at 0 once askSave() has returned.
    QCOMPARE(countWhileOpen, 1);
    QCOMPARE(MessageBoxCount, 0);
    QCOMPARE(enabled, editable);
    QCOMPARE(d.answer, scripted);
    if (name.isEmpty()) {
        // Month, day, hour and minute of now (the minute may turn while the test runs).
        const QStringList forms = {before.toString(QStringLiteral("MM-dd-hhmm")),
                                   QDateTime::currentDateTime().toString(QStringLiteral("MM-dd-hhmm"))};
        QVERIFY2(forms.contains(shownName), qPrintable(shownName));
        // The typed text follows the date form, and name must hold the field as it stood at the
        // end. At 09:07 on 5 March, typing "Lesson 5" gives "03-05-0907Lesson 5".
        QCOMPARE(d.name, shownName + typed);
    } else {
        QCOMPARE(shownName, name);
        QCOMPARE(d.name, name);   // a disabled field takes no typing
    }
}

void tst_FileOperateManger::noticesShowOnlyTheirParts()
{
    FileOperateManger d;
    QStringList shown;
    QString text;
    int countWhileOpen = -1;
    ScopedResponder responder([&](const PromptRequest &r) {
        shown = shownWidgets(d);
        text = r.text;
        countWhileOpen = MessageBoxCount;
        return QVariant();
    });

    // The question comes first so that its field and buttons have been shown. The notices must
    // then hide them, which a fresh dialog would not prove.
    d.askSave(QString());
    // Set by hand to a value the notices could not produce by accident; finding 2 again at the end
    // shows that neither touched it.
    d.answer = 2;
    d.showSaved();
    QCOMPARE(text, QStringLiteral("Save success!!!"));
    // This notice has no button at all. Return does close it, as returnAnswersYesEscapeIsIgnored()
    // checks.
    QCOMPARE(shown, sorted({"icon", "message"}));
    QCOMPARE(countWhileOpen, 1);

    d.showNoFile();
    QCOMPARE(text, QStringLiteral("No such file!!!"));
    QCOMPARE(shown, sorted({"exit", "icon", "message"}));
    QCOMPARE(MessageBoxCount, 0);
    QCOMPARE(d.answer, 2);   // the notices answer no question
}

void tst_FileOperateManger::returnAnswersYesEscapeIsIgnored_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("key");
    QTest::newRow("question, new board, Return in the field") << "new" << int(Qt::Key_Return);
    QTest::newRow("question, new board, Enter in the field") << "new" << int(Qt::Key_Enter);
    QTest::newRow("question, open board") << "open" << int(Qt::Key_Return);
    QTest::newRow("saved notice") << "saved" << int(Qt::Key_Return);
    QTest::newRow("no-file notice") << "nofile" << int(Qt::Key_Enter);
}

void tst_FileOperateManger::returnAnswersYesEscapeIsIgnored()
{
    QFETCH(QString, mode);
    QFETCH(int, key);

    FileOperateManger d;
    // Starts at 0 so that the 1 expected below must come from the key press.
    d.answer = 0;
    // For a new board the keys go to the name field, which could swallow Return as text; for the
    // other modes they go to the dialog itself. The cast is needed because the two pointer types
    // have no common type of their own.
    QWidget *target = mode == QLatin1String("new") ? static_cast<QWidget *>(d.nameEdit) : &d;
    bool openAfterEscape = false;
    bool openAfterOtherKey = false;
    int countWhileOpen = -1;
    const auto steps = [&] {
        countWhileOpen = MessageBoxCount;
        // keyClick() delivers the key before it returns, so visibility can be read straight after
        // each press. Escape and Space must both leave the dialog open; only then is the closing
        // key sent, as nothing can be observed in an open dialog after it.
        QTest::keyClick(target, Qt::Key_Escape);
        openAfterEscape = d.isVisible();
        QTest::keyClick(&d, Qt::Key_Space);
        openAfterOtherKey = d.isVisible();
        QTest::keyClick(target, Qt::Key(key));
    };
    const auto show = [&] {
        if (mode == QLatin1String("new"))
            d.askSave(QString());
        else if (mode == QLatin1String("open"))
            d.askSave(QStringLiteral("/tmp/Maps.wbb"));
        else if (mode == QLatin1String("saved"))
            d.showSaved();
        else
            d.showNoFile();
    };
    QVERIFY2(runOpen(d, show, steps), "the dialog did not close");
    QVERIFY(openAfterEscape);
    QVERIFY(openAfterOtherKey);
    QCOMPARE(countWhileOpen, 1);
    QCOMPARE(MessageBoxCount, 0);
    QVERIFY(!d.isVisible());
    // The notices end with 1 here too, because a real key press reached the dialog. In
    // noticesShowOnlyTheirParts() an empty scripted reply leaves the answer alone.
    QCOMPARE(d.answer, 1);
    // Return in a text field normally inserts a line break, so both the stored name and the field
    // are checked for one.
    QVERIFY(!d.name.contains(QLatin1Char('\n')));
    QVERIFY(!d.nameEdit->toPlainText().contains(QLatin1Char('\n')));
}

void tst_FileOperateManger::everyWayOutSetsTheAnswer_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("answer");
    QTest::newRow("exit") << "exit" << 0;
    QTest::newRow("cancel") << "cancel" << 0;
    QTest::newRow("save") << "save" << 1;
    QTest::newRow("upload") << "upload" << 1;
    QTest::newRow("ok") << "ok" << 1;
    QTest::newRow("no") << "no" << 2;
    QTest::newRow("modify") << "modify" << 3;
    // Closing the dialog from code, with no button involved, must count as leaving it: the answer
    // is 0, as for exit.
    QTest::newRow("hidden from outside") << "hide" << 0;
}

void tst_FileOperateManger::everyWayOutSetsTheAnswer()
{
    QFETCH(QString, way);
    QFETCH(int, answer);

    FileOperateManger d;
    // No row expects 7, so a way out that forgot to set the answer would be noticed.
    d.answer = 7;
    const auto steps = [&] {
        if (way == QLatin1String("hide"))
            d.hide();
        else
            qobject_cast<QPushButton *>(widgetsOf(d).value(way))->click();
    };
    // All the ways are tried on the save question, though it shows only exit, ok and no. click()
    // also works on a hidden button as long as it is enabled, so the others can be tested without
    // their own mode.
    QVERIFY2(runOpen(d, [&] { d.askSave(QString()); }, steps), "the dialog did not close");
    QCOMPARE(d.answer, answer);
    QCOMPARE(MessageBoxCount, 0);

    // The buttons carry the pointing hand and never take the focus.
    for (const char *b : {"exit", "cancel", "save", "upload", "ok", "modify", "no"}) {
        QWidget *button = widgetsOf(d).value(b);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }
}

void tst_FileOperateManger::dragMovesTheWindow()
{
    FileOperateManger d;
    d.show();
    d.move(100, 100);
    // Read back instead of assuming (100, 100), because a window manager may place the window
    // elsewhere. The checks below are relative to this point.
    const QPoint start = d.frameGeometry().topLeft();
    const QPoint grip(30, 20);

    auto send = [&](QEvent::Type type, const QPoint &global, Qt::MouseButton button, Qt::MouseButtons held) {
        // The local position is worked out at each send, so it stays right after the window has
        // moved under the pointer.
        QMouseEvent e(type, d.mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(&d, &e);
    };
    // The press is 30 right and 20 down from the corner. Moving the pointer by (50, 30) must move
    // the corner by the same amount, so the grip stays under the pointer and the window does not
    // jump to it.
    send(QEvent::MouseButtonPress, start + grip, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, start + grip + QPoint(50, 30), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(d.frameGeometry().topLeft(), start + QPoint(50, 30));
    send(QEvent::MouseButtonRelease, start + grip + QPoint(50, 30), Qt::LeftButton, Qt::NoButton);
    // Without the button held the window stays.
    send(QEvent::MouseMove, start + grip + QPoint(120, 90), Qt::NoButton, Qt::NoButton);
    QCOMPARE(d.frameGeometry().topLeft(), start + QPoint(50, 30));
    // A right-button press starts no drag.
    send(QEvent::MouseButtonPress, start + grip, Qt::RightButton, Qt::RightButton);
    // If the right button did start a drag, this move would shift the window by (5, 5) from where
    // it stands.
    send(QEvent::MouseMove, start + grip + QPoint(5, 5), Qt::NoButton, Qt::RightButton);
    QCOMPARE(d.frameGeometry().topLeft(), start + QPoint(50, 30));
    d.hide();
}

void tst_FileOperateManger::forbiddenCharactersShowTheTip_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("backslash") << int(Qt::Key_Backslash) << "\\" << true;
    QTest::newRow("slash") << int(Qt::Key_Slash) << "/" << true;
    QTest::newRow("colon") << int(Qt::Key_Colon) << ":" << true;
    QTest::newRow("asterisk") << int(Qt::Key_Asterisk) << "*" << true;
    QTest::newRow("question mark") << int(Qt::Key_Question) << "?" << true;
    QTest::newRow("double quote") << int(Qt::Key_QuoteDbl) << "\"" << true;
    QTest::newRow("less-than") << int(Qt::Key_Less) << "<" << true;
    QTest::newRow("greater-than") << int(Qt::Key_Greater) << ">" << true;
    QTest::newRow("vertical bar") << int(Qt::Key_Bar) << "|" << true;
    QTest::newRow("keypad slash") << int(Qt::Key_Slash) << "/" << true;
    // The key code says nothing here, so the refusal has to come from the text of the event. The
    // Chinese row is the counterpart: same unknown key, but accepted text.
    QTest::newRow("'?' under another key code") << int(Qt::Key_unknown) << "?" << true;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << false;
    QTest::newRow("dot") << int(Qt::Key_Period) << "." << false;
    QTest::newRow("hyphen") << int(Qt::Key_Minus) << "-" << false;
    QTest::newRow("Chinese") << int(Qt::Key_unknown) << QStringLiteral("课") << false;
}

void tst_FileOperateManger::forbiddenCharactersShowTheTip()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, refused);

    FileOperateManger d;
    d.show();
    d.nameEdit->setPlainText(QStringLiteral("ab"));
    // setPlainText() leaves the cursor at the start; without this an accepted "a" would give "aab"
    // and not "aba".
    d.nameEdit->moveCursor(QTextCursor::End);
    // Built by hand because the rows pair key codes and texts freely, such as an unknown key that
    // carries "?".
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(d.nameEdit, &press);

    QCOMPARE(d.nameEdit->toPlainText(), refused ? QStringLiteral("ab") : QStringLiteral("ab") + text);
    QCOMPARE(visibleTip() != nullptr, refused);
    QVERIFY(d.isVisible());   // a refused key does not end the dialog
    QWhatsThis::hideText();
    d.hide();

    // The tip names the nine characters in its own order, after a line break.
    QVERIFY(mTextEdit::forbiddenTip().endsWith(QStringLiteral("\n任何字符 \\/:*?\"<>|")));
}

void tst_FileOperateManger::pastedTextLosesBreaksAndForbiddenCharacters_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("tip");
    QTest::newRow("plain") << "Unit 3 review" << "Unit 3 review" << false;
    // Breaks vanish without a space in their place, so "3" and "review" join up. They also go
    // silently: only a forbidden character brings up the tip.
    QTest::newRow("line breaks") << "Unit 3\r\nreview\n" << "Unit 3review" << false;
    // Four characters go: the colon, two backslashes and the question mark. The dot stays, which
    // leaves "Clessonsa.wbb".
    QTest::newRow("a path") << "C:\\lessons\\a?.wbb" << "Clessonsa.wbb" << true;
    QTest::newRow("all nine") << "\\/:*?\"<>|" << "" << true;
}

void tst_FileOperateManger::pastedTextLosesBreaksAndForbiddenCharacters()
{
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(bool, tip);

    // The filter is checked by itself first, so it is covered even where the clipboard part below
    // is skipped.
    QCOMPARE(mTextEdit::acceptedText(pasted), kept);

    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setText(pasted);
    if (clipboard->text() != pasted)
        QSKIP("no clipboard on this platform");
    mTextEdit edit;
    edit.show();
    edit.setPlainText(QStringLiteral("x"));
    edit.moveCursor(QTextCursor::End);
    edit.paste();
    QCOMPARE(edit.toPlainText(), QStringLiteral("x") + kept);
    QCOMPARE(visibleTip() != nullptr, tip);
    QWhatsThis::hideText();
}

void tst_FileOperateManger::chapterListsFromTheTree_data()
{
    QTest::addColumn<QList<QStringList>>("tree");
    QTest::addColumn<QStringList>("chapters");
    QTest::addColumn<QList<QStringList>>("periods");

    QTest::newRow("empty") << QList<QStringList>() << QStringList() << QList<QStringList>();
    QTest::newRow("periods in tree order, wherever they stand")
        << SampleTree << QStringList{"Unit 1", "Unit 2", "Unit 3"}
        << QList<QStringList>{{"Lesson 1.1", "Lesson 1.2"}, {"Lesson 2.1"}, {}};
    // "7" hangs under "6", which is itself a period, and "99" does not exist. {"9", "5"} names a
    // real chapter as parent but has no third field, so it is left out, as is the empty record.
    QTest::newRow("orphans, grandchildren and short records stay out")
        << QList<QStringList>{{"5", "0", "Unit A"}, {"6", "5", "Lesson A1"}, {"7", "6", "Part"},
                              {"8", "99", "Lost"}, {"9", "5"}, {}}
        << QStringList{"Unit A"} << QList<QStringList>{{"Lesson A1"}};
    // Parent ids are compared as text, not as numbers: "00" and an empty id are not "0".
    QTest::newRow("parent id must be exactly 0")
        << QList<QStringList>{{"1", "00", "Not a chapter"}, {"2", "", "Nor this"}, {"3", "0", "Chapter"}}
        << QStringList{"Chapter"} << QList<QStringList>{{}};
}

void tst_FileOperateManger::chapterListsFromTheTree()
{
    QFETCH(QList<QStringList>, tree);
    QFETCH(QStringList, chapters);
    QFETCH(QList<QStringList>, periods);

    const ChapterLists lists = chapterListsFromTree(tree);
    QStringList names;
    for (const QStringList &c : lists.chapters) {
        QCOMPARE(c.size(), 1);
        names << c.first();
    }
    QCOMPARE(names, chapters);
    // The two lists run in parallel: the periods at index i belong to the chapter at index i, and
    // a chapter without any still has its empty entry.
    QCOMPARE(lists.periods, periods);
}

void tst_FileOperateManger::selectorsStandEmptyAndFetchAfterBuilding()
{
    // Atomic because the query runs on another thread than the one that reads the count. It is
    // declared before the dialog so that it outlives it.
    std::atomic<int> asked{0};
    QElapsedTimer clock;
    clock.start();
    FileOperateManger d;
    QVERIFY(clock.elapsed() < 2000);
    // Setting the query after construction is early enough, since the first fetch starts only when
    // the event loop turns. That does not happen before the wait below.
    d.chapterFetcher()->setQuery([&](const QStringList &, const QStringList &) {
        ++asked;
        return SampleTree;
    });
    // Nothing is asked while the dialog is built.
    QVERIFY(!d.chapterFetcher()->isPending());
    QCOMPARE(d.answer, -1);

    const QList<QPair<QComboBox *, QPoint>> boxes = {
        {d.subjectBox, {115, 119}}, {d.versionBox, {355, 119}}, {d.gradeBox, {115, 159}},
        {d.chapterBox, {355, 159}}, {d.volumeBox, {115, 199}}, {d.periodBox, {355, 199}}};
    for (const auto &b : boxes) {
        QCOMPARE(b.first->pos(), b.second);
        QCOMPARE(b.first->size(), QSize(120, 23));
        QVERIFY(!b.first->isEditable());
        QCOMPARE(b.first->count(), 0);
    }
    const QList<QPair<QLabel *, QPoint>> captions = {
        {d.subjectLabel, {35, 119}}, {d.versionLabel, {265, 119}}, {d.gradeLabel, {35, 159}},
        {d.chapterLabel, {265, 159}}, {d.volumeLabel, {35, 199}}, {d.periodLabel, {265, 199}}};
    for (const auto &c : captions) {
        QCOMPARE(c.first->pos(), c.second);
        QCOMPARE(c.first->size(), QSize(120, 23));
    }

    QSignalSpy arrived(d.chapterFetcher(), &ChapterFetcher::arrived);
    QVERIFY(arrived.wait(5000));
    // Exactly one question: building six selectors must not cause a fetch for each.
    QCOMPARE(asked.load(), 1);
    QCOMPARE(itemsOf(d.chapterBox), (QStringList{"Unit 1", "Unit 2", "Unit 3"}));
}

void tst_FileOperateManger::selectorsFollowTheChapterReply()
{
    FileOperateManger d;
    QMutex lock;
    QList<QStringList> questions;
    d.chapterFetcher()->setQuery([&](const QStringList &names, const QStringList &values) {
        QMutexLocker locked(&lock);
        // Each call adds two entries, first the names and then the values. Two calls therefore
        // give four, and entries 2 and 3 belong to the second.
        questions << names << values;
        return SampleTree;
    });
    QSignalSpy arrived(d.chapterFetcher(), &ChapterFetcher::arrived);
    QVERIFY(arrived.wait(5000));

    QCOMPARE(d.chapterTree, SampleTree);
    QCOMPARE(itemsOf(d.chapterBox), (QStringList{"Unit 1", "Unit 2", "Unit 3"}));
    QCOMPARE(itemsOf(d.periodBox), (QStringList{"Lesson 1.1", "Lesson 1.2"}));

    d.chapterBox->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it itself.
    emit d.chapterBox->activated(1);
    QCOMPARE(d.chapterLabel->text(), QStringLiteral("Unit 2"));
    QCOMPARE(itemsOf(d.periodBox), QStringList{"Lesson 2.1"});
    emit d.periodBox->activated(0);
    QCOMPARE(d.periodLabel->text(), QStringLiteral("Lesson 2.1"));

    // A chapter without periods leaves the period list empty.
    d.chapterBox->setCurrentIndex(2);
    emit d.chapterBox->activated(2);
    QCOMPARE(d.periodBox->count(), 0);

    // A new subject asks again with the ids of the current choices, empty where none.
    d.subjects = {{"GS7", "Music"}};
    d.subjectBox->addItem(QStringLiteral("Music"));
    d.volumes = {{"V1", "Volume 1"}, {"V2", "Volume 2"}};
    d.volumeBox->addItems({QStringLiteral("Volume 1"), QStringLiteral("Volume 2")});
    d.volumeBox->setCurrentIndex(1);
    emit d.subjectBox->activated(0);
    QCOMPARE(d.subjectLabel->text(), QStringLiteral("Music"));
    // The old list goes at once.
    QCOMPARE(d.chapterBox->count(), 0);
    QCOMPARE(d.periodBox->count(), 0);
    QVERIFY(d.chapters.isEmpty());
    QVERIFY(arrived.wait(5000));
    QMutexLocker locked(&lock);
    QCOMPARE(questions.size(), 4);
    QCOMPARE(questions.at(2), (QStringList{"subject", "grade", "version", "volume"}));
    // Subject row 0 has id "GS7" and volume index 1 has id "V2". Grade and version have no
    // entries, so they are sent as empty strings in their places and not left out.
    QCOMPARE(questions.at(3), (QStringList{"GS7", "", "", "V2"}));
    QCOMPARE(d.chapterBox->count(), 3);
}

void tst_FileOperateManger::lateAndSupersededRepliesAreDropped()
{
    FileOperateManger d;
    d.chapterFetcher()->setWaitMs(100);
    // Shared with the lambda, so a worker still blocked in acquire() has a valid semaphore even
    // after the test has returned.
    auto gate = std::make_shared<QSemaphore>();
    d.chapterFetcher()->setQuery([gate](const QStringList &, const QStringList &values) {
        if (values.value(0) == QLatin1String("slow"))
            gate->acquire();
        return SampleTree;
    });
    QSignalSpy arrived(d.chapterFetcher(), &ChapterFetcher::arrived);
    QSignalSpy gaveUp(d.chapterFetcher(), &ChapterFetcher::gaveUp);
    QSignalSpy dropped(d.chapterFetcher(), &ChapterFetcher::replyDropped);
    // No subject is chosen yet, so the first value is empty and this query passes the gate.
    QVERIFY(arrived.wait(5000));   // the one made after building

    // Too late: the wait runs out, the selectors stay empty and usable.
    d.subjects = {{"slow", "Slow"}, {"fast", "Fast"}};
    d.subjectBox->addItems({QStringLiteral("Slow"), QStringLiteral("Fast")});
    emit d.subjectBox->activated(0);
    QVERIFY(gaveUp.wait(5000));
    QCOMPARE(d.chapterBox->count(), 0);
    // Lets the blocked worker finish after its wait of 100 ms has run out. Its tree must be
    // dropped: the chapter box stays empty and arrived stays at 1.
    gate->release();
    QVERIFY(dropped.wait(5000));
    QCOMPARE(d.chapterBox->count(), 0);
    QCOMPARE(arrived.count(), 1);

    // Asked again meanwhile: only the newer answer counts.
    d.chapterFetcher()->setWaitMs(ChapterFetcher::DefaultWaitMs);
    d.subjectBox->setCurrentIndex(0);
    // Blocks again, because the earlier release() gave one permit and the first slow query used it
    // up.
    emit d.subjectBox->activated(0);
    d.subjectBox->setCurrentIndex(1);
    emit d.subjectBox->activated(1);
    QVERIFY(arrived.wait(5000));
    QCOMPARE(d.chapterBox->count(), 3);
    // The slow answer now comes in after the fast one has filled the box. It must change nothing,
    // so arrived stays at 2.
    gate->release();
    QVERIFY(dropped.wait(5000));
    QCOMPARE(arrived.count(), 2);
    QCOMPARE(d.chapterBox->count(), 3);
}

void tst_FileOperateManger::chaptersFromLocalCloud()
{
    // Set before the dialog exists, so that its own first fetch already goes to the local server.
    CloudApi::setDomainName(m_cloud->url());
    FileOperateManger d;
    QSignalSpy arrived(d.chapterFetcher(), &ChapterFetcher::arrived);
    QVERIFY(arrived.wait(5000));
    // Nothing chosen yet: the cloud has no chapters for an empty subject.
    QCOMPARE(d.chapterBox->count(), 0);

    d.subjects = {{"GS001", QStringLiteral("语文")}};
    d.subjectBox->addItem(QStringLiteral("语文"));
    emit d.subjectBox->activated(0);
    QVERIFY(arrived.wait(5000));
    QCOMPARE(itemsOf(d.chapterBox), (QStringList{QStringLiteral("第一单元"), QStringLiteral("第二单元")}));
    QCOMPARE(itemsOf(d.periodBox), (QStringList{QStringLiteral("1 春晓"), QStringLiteral("2 静夜思")}));
    d.chapterBox->setCurrentIndex(1);
    emit d.chapterBox->activated(1);
    QCOMPARE(itemsOf(d.periodBox), QStringList{QStringLiteral("3 小小的船")});

    const QJsonArray calls = m_cloud->log(QStringLiteral("selectChapter"));
    // One call from the dialog itself and one for the chosen subject, so index 1 below is the
    // latter.
    QCOMPARE(calls.size(), 2);
    QCOMPARE(CloudCalls::named(calls.at(1).toObject()),
             (QStringList{"subject=GS001", "grade=", "version=", "volume="}));

    // A failed reply empties the lists; the question still works.
    QVERIFY(m_cloud->setFault(QStringLiteral("selectChapter"), QStringLiteral("wrong-code")));
    emit d.subjectBox->activated(0);
    // A reply with an error code still counts as arrived and not as given up, though it brings no
    // chapters.
    QVERIFY(arrived.wait(5000));
    QCOMPARE(d.chapterBox->count(), 0);
    QCOMPARE(d.periodBox->count(), 0);
    ScriptedPrompts prompts;
    prompts.queue(1);
    d.askSave(QString());
    QCOMPARE(d.answer, 1);
}

void tst_FileOperateManger::deadCloudLeavesEmptyListsWithoutFreeze()
{
    CloudApi::setDomainName(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    QElapsedTimer clock;
    clock.start();
    FileOperateManger d;
    QVERIFY(clock.elapsed() < 2000);
    QSignalSpy arrived(d.chapterFetcher(), &ChapterFetcher::arrived);
    QSignalSpy gaveUp(d.chapterFetcher(), &ChapterFetcher::gaveUp);
    // Either ending will do, since a refused connection may be reported before or after the wait
    // runs out. The sum checks that the request ended once, and it must reach 2 after the next
    // one.
    QTRY_VERIFY_WITH_TIMEOUT(arrived.count() + gaveUp.count() == 1, 5000);
    QCOMPARE(d.chapterBox->count(), 0);
    QCOMPARE(d.periodBox->count(), 0);

    // Still usable: choosing asks again and the question answers.
    d.subjects = {{"GS001", QStringLiteral("语文")}};
    d.subjectBox->addItem(QStringLiteral("语文"));
    emit d.subjectBox->activated(0);
    QCOMPARE(d.subjectLabel->text(), QStringLiteral("语文"));
    QTRY_VERIFY_WITH_TIMEOUT(arrived.count() + gaveUp.count() == 2, 5000);
    QCOMPARE(d.chapterBox->count(), 0);
    bool stuck = !runOpen(d, [&] { d.askSave(QString()); }, [&] { d.noButton->click(); });
    QVERIFY(!stuck);
    QCOMPARE(d.answer, 2);
}

void tst_FileOperateManger::silentCloudIsNotWaitedFor()
{
    CloudApi::setDomainName(m_cloud->url());
    QVERIFY(m_cloud->setFault(QStringLiteral("selectChapter"), QStringLiteral("no-answer")));
    FileOperateManger d;
    // Far shorter than the library's own 5000 ms limit, so it is the fetcher that gives up while
    // the call is still held.
    d.chapterFetcher()->setWaitMs(150);
    QSignalSpy gaveUp(d.chapterFetcher(), &ChapterFetcher::gaveUp);
    QSignalSpy dropped(d.chapterFetcher(), &ChapterFetcher::replyDropped);

    // The GUI thread keeps turning while the cloud holds the call.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QVERIFY(gaveUp.wait(5000));
    // A 10 ms ticker could fire about 15 times in the 150 ms wait. Asking for two proves that the
    // event loop turned and leaves room for a slow machine.
    QVERIFY2(ticks >= 2, qPrintable(QString::number(ticks)));
    // Polled, because giving up says nothing about whether the request has reached the server's
    // log yet.
    QTRY_COMPARE_WITH_TIMEOUT(m_cloud->log(QStringLiteral("selectChapter")).size(), 1, 5000);
    QCOMPARE(d.chapterBox->count(), 0);

    // The question runs while the call is still held.
    bool stuck = !runOpen(d, [&] { d.askSave(QString()); }, [&] { QTest::keyClick(d.nameEdit, Qt::Key_Return); });
    QVERIFY(!stuck);
    QCOMPARE(d.answer, 1);

    // Once the cloud lets go, whatever comes back is too late.
    QVERIFY(m_cloud->clearFault(QStringLiteral("selectChapter")));
    QVERIFY(dropped.wait(5000));
    QCOMPARE(d.chapterBox->count(), 0);
}

KOVA_TEST_MAIN(tst_FileOperateManger)
#include "tst_FileOperateManger.moc"
