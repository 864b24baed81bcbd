/*
 * Drives the recording settings dialog, the small state indicator, RecWidget and HintDialog with
 * synthetic mouse and key events, then compares what is visible, what was saved and which codes
 * come back. The settings tests share one ini file, which is removed before each test so that
 * every one begins as a first run. Prompts are answered from a queue filled beforehand, and modal
 * hints are operated from a timer, since exec() blocks the test function. RecWidget is checked
 * through the global RecordingState it changes.
 */
#include "board/MessageBoxCount.h"
#include "board/RecordingStateWord.h"
#include "main/ProgramGlobals.h"
#include "recording/HintDialog.h"
#include "recording/PcmCapture.h"
#include "recording/RecWidget.h"
#include "recording/RecordSettingDialog.h"
#include "recording/recState.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// Reads the file directly, without going through the dialog. A missing key gives an invalid
// QVariant, which toInt() turns into 0 and toBool() into false.
QVariant stored(const QString &key)
{
    return QSettings(RecordSettingFile, QSettings::IniFormat).value(key);
}

// Sets only the keys given and leaves others in the file alone. The values are written out at the
// latest when the local QSettings is destroyed on return.
void store(const QMap<QString, QVariant> &values)
{
    QSettings settings(RecordSettingFile, QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.setValue(it.key(), it.value());
}

// Finds a child at any depth by its exact text, so a changed label on a button breaks the lookup.
// Returns null when nothing matches; clickOn checks for that, but callers that use the result
// directly depend on the widget being there.
template <typename T>
T *named(QWidget &dialog, const QString &text)
{
    for (T *w : dialog.findChildren<T *>())
        if (w->text() == text)
            return w;
    return nullptr;
}

// On the mark of a radio button or check box (their text ends well before their
// width), in the middle of a push button.
void clickOn(QAbstractButton *button)
{
    // A failed QVERIFY returns from this helper only; the calling test records the failure but
    // runs on.
    QVERIFY(button);
    const bool marked = qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button);
    const QPoint at = marked ? QPoint(6, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// Pointer events through the top-level window, at points on the screen.
void pressAt(QWidget &w, QPoint global, Qt::MouseButton button)
{
    // The window's origin is subtracted because the event takes window coordinates: with the
    // window at (100, 100), the screen point (120, 160) becomes (20, 60). The origin is read anew
    // on each call, as a drag moves the window between events. The widget must have been shown, or
    // it has no windowHandle().
    QTest::mousePress(w.windowHandle(), button, {}, global - w.geometry().topLeft());
}
void moveTo(QWidget &w, QPoint global)
{
    QTest::mouseMove(w.windowHandle(), global - w.geometry().topLeft());
}
void releaseAt(QWidget &w, QPoint global, Qt::MouseButton button)
{
    QTest::mouseRelease(w.windowHandle(), button, {}, global - w.geometry().topLeft());
}

// Runs the dialog modally and lets act() press something once it is up.
int runHint(HintDialog &hint, std::function<void()> act)
{
    // The timer fires only once exec() below runs its event loop, so act() meets a dialog that is
    // already modal. It has to be started before exec(), which does not return until the dialog
    // closes.
    QTimer::singleShot(0, &hint, [&hint, act] {
        QTRY_VERIFY(hint.isVisible());
        act();
    });
    hint.exec();
    // The result is the dialog's own buttonCode, not the return value of exec().
    return hint.buttonCode;
}
}

class tst_recorddialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstRunDefaults_data();
    void firstRunDefaults();
    void unknownRatioShowsAsFourThreeAndSavesAsOne();
    void untickedBoxThenCloseAsksNothingAndOkSaves();
    void applyEnablesThenDisables();
    void closeAfterAChangeAsks_data();
    void closeAfterAChangeAsks();
    void indicatorStartsInTheCornerAndStaysOnTheScreen();
    void indicatorShowsTheState();
    void recWidgetDrivesTheStateWord();
    void hintButtonsGiveTheirCodes_data();
    void hintButtonsGiveTheirCodes();
    void hintEscapeLeavesMinusOne();
    void hintModesShowTheirButtons();
    void hintMessageOfTwoLinesIsShownWhole();
    void hintMovesOnlyWithTheLeftButton();

private:
    QTemporaryDir m_dir;
};

void tst_recorddialogs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Relative paths resolve inside the temporary directory from here on, which keeps files
    // written by the tests out of the working directory.
    QDir::setCurrent(m_dir.path());
}

void tst_recorddialogs::init()
{
    // Runs before every test function and every data row, so no row sees settings saved by the one
    // before it.
    QFile::remove(RecordSettingFile);
    resetMessageBoxCount();
}

void tst_recorddialogs::firstRunDefaults_data()
{
    QTest::addColumn<bool>("dialogFirst");
    QTest::addColumn<bool>("border");
    // Whoever touches the settings first creates the file, and the two ways differ in one default:
    // the dialog stores isShowBorder as true, a static reader stores it as false.
    QTest::newRow("the dialog comes first") << true << true;
    QTest::newRow("a reader comes first") << false << false;
}

void tst_recorddialogs::firstRunDefaults()
{
    QFETCH(bool, dialogFirst);
    QFETCH(bool, border);
    if (dialogFirst) {
        RecordSettingDialog dialog;
        QVERIFY(named<QRadioButton>(dialog, QStringLiteral("4:3"))->isChecked());
        QVERIFY(!named<QCheckBox>(dialog, QStringLiteral("openCamera"))->isChecked());
        QVERIFY(!named<QPushButton>(dialog, QStringLiteral("apply"))->isEnabled());
    } else {
        // This call both returns the default and creates the file whose existence is checked
        // below.
        QCOMPARE(RecordSettingDialog::readRatio(), 1);
    }
    QVERIFY(QFile::exists(RecordSettingFile));
    QCOMPARE(stored(QStringLiteral("ratio")).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("isShowBorder")).toBool(), border);
    QCOMPARE(stored(QStringLiteral("isOpenCamera")).toBool(), false);
    // Later readers never rewrite it.
    store({{QStringLiteral("isOpenCamera"), true}});
    QVERIFY(RecordSettingDialog::readIsOpenCamera());
    // Had the reader written its defaults again, isOpenCamera would be false and, in the dialog
    // row, the border would have turned from true to false.
    QCOMPARE(stored(QStringLiteral("isShowBorder")).toBool(), border);
}

void tst_recorddialogs::unknownRatioShowsAsFourThreeAndSavesAsOne()
{
    // The ratios the dialog offers are stored as 1 for 4:3, 2 for 16:9 and 3 for fullScreen, so 7
    // matches no radio button. Pressing ok without touching anything replaces it with 1.
    store({{QStringLiteral("ratio"), 7}});
    RecordSettingDialog dialog;
    dialog.show();
    QVERIFY(named<QRadioButton>(dialog, QStringLiteral("4:3"))->isChecked());
    clickOn(named<QPushButton>(dialog, QStringLiteral("ok")));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(stored(QStringLiteral("ratio")).toInt(), 1);
}

void tst_recorddialogs::untickedBoxThenCloseAsksNothingAndOkSaves()
{
    store({{QStringLiteral("ratio"), 2}, {QStringLiteral("isOpenCamera"), true}});
    ScriptedPrompts prompts;
    {
        // The inner scope destroys this dialog before the second one is built, which must then
        // load its state from the file.
        RecordSettingDialog dialog;
        dialog.show();
        QCheckBox *camera = named<QCheckBox>(dialog, QStringLiteral("openCamera"));
        QVERIFY(camera->isChecked());
        clickOn(camera);
        QVERIFY(!camera->isChecked());
        // Unticking the box enables apply but does not set modified, and closing asks only about a
        // modified dialog. The change is dropped without a prompt, so the file still says true.
        QVERIFY(!dialog.modified);
        QVERIFY(named<QPushButton>(dialog, QStringLiteral("apply"))->isEnabled());
        clickOn(dialog.findChild<QPushButton *>(QStringLiteral("closeButton")));
        QVERIFY(!dialog.isVisible());
        QVERIFY(prompts.asked().isEmpty());
        QVERIFY(RecordSettingDialog::readIsOpenCamera());
    }
    RecordSettingDialog dialog;
    dialog.show();
    QVERIFY(named<QRadioButton>(dialog, QStringLiteral("16:9"))->isChecked());
    clickOn(named<QCheckBox>(dialog, QStringLiteral("openCamera")));
    clickOn(named<QPushButton>(dialog, QStringLiteral("ok")));
    // The same untick followed by ok is saved, although modified plays no part in it, and the
    // ratio of 2 survives the save.
    QVERIFY(!RecordSettingDialog::readIsOpenCamera());
    QCOMPARE(RecordSettingDialog::readRatio(), 2);
    QVERIFY(prompts.asked().isEmpty());
}

void tst_recorddialogs::applyEnablesThenDisables()
{
    RecordSettingDialog dialog;
    dialog.show();
    QPushButton *apply = named<QPushButton>(dialog, QStringLiteral("apply"));
    QVERIFY(!apply->isEnabled());
    clickOn(named<QRadioButton>(dialog, QStringLiteral("fullScreen")));
    clickOn(named<QCheckBox>(dialog, QStringLiteral("openCamera")));
    QVERIFY(apply->isEnabled());
    // The ratio click is what sets modified here; unticking the box alone leaves it false, as the
    // test above shows.
    QVERIFY(dialog.modified);
    QCOMPARE(stored(QStringLiteral("ratio")).toInt(), 1);   // nothing saved yet
    clickOn(apply);
    QVERIFY(!apply->isEnabled());
    // Unlike ok, apply saves and leaves the dialog open.
    QVERIFY(dialog.isVisible());
    QCOMPARE(stored(QStringLiteral("ratio")).toInt(), 3);
    QVERIFY(stored(QStringLiteral("isOpenCamera")).toBool());
    saveShot(dialog, QStringLiteral("recordsettingdialog.png"));
}

void tst_recorddialogs::closeAfterAChangeAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("ratio");
    // The file starts with ratio 1 and the test picks 16:9, so yes must leave 2 and no must leave
    // 1.
    QTest::newRow("yes saves") << int(QMessageBox::Yes) << 2;
    QTest::newRow("no keeps the file") << int(QMessageBox::No) << 1;
}

void tst_recorddialogs::closeAfterAChangeAsks()
{
    QFETCH(int, answer);
    QFETCH(int, ratio);
    RecordSettingDialog dialog;
    dialog.show();
    clickOn(named<QRadioButton>(dialog, QStringLiteral("16:9")));
    ScriptedPrompts prompts;
    // The answer has to be queued before the click, because the prompt opens and is answered
    // inside clickOn.
    prompts.queue(answer);
    clickOn(dialog.findChild<QPushButton *>(QStringLiteral("closeButton")));
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().at(0).title, QStringLiteral("warning"));
    QCOMPARE(prompts.asked().at(0).text, QStringLiteral("If you need to save the Settings you just modified?"));
    QVERIFY(!dialog.isVisible());
    // The counter was reset to 0 in init() and must be back at 0 once the prompt is gone.
    QCOMPARE(MessageBoxCount, 0);
    QCOMPARE(stored(QStringLiteral("ratio")).toInt(), ratio);
}

void tst_recorddialogs::indicatorStartsInTheCornerAndStaysOnTheScreen()
{
    // The virtual geometry spans all joined screens, not just the primary one.
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    recState indicator;
    indicator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&indicator));
    // The indicator is 32 pixels square and starts a further 32 pixels away from the right and
    // bottom edges, hence 64.
    QCOMPARE(indicator.pos(), QPoint(screen.width() - 64, screen.height() - 64));
    QCOMPARE(indicator.size(), QSize(32, 32));

    // Dragged 100 pixels right: it stops at the right edge.
    const QPoint grip = indicator.pos() + QPoint(10, 10);
    pressAt(indicator, grip, Qt::LeftButton);
    moveTo(indicator, grip + QPoint(100, 0));
    // Unlimited, x would be width - 64 + 100 = width + 36; the largest x that keeps all 32 pixels
    // visible is width - 32. The vertical position is unchanged, as the pointer moved only
    // sideways.
    QCOMPARE(indicator.pos(), QPoint(screen.width() - 32, screen.height() - 64));
    releaseAt(indicator, grip + QPoint(100, 0), Qt::LeftButton);

    // Past the top-left corner: it stops at 0, 0.
    const QPoint grip2 = indicator.pos() + QPoint(10, 10);
    pressAt(indicator, grip2, Qt::LeftButton);
    moveTo(indicator, QPoint(-500, -500));
    QCOMPARE(indicator.pos(), QPoint(0, 0));
    moveTo(indicator, QPoint(200, 150));
    // The grip offset of (10, 10) taken at the press still holds after the pointer went far
    // outside, so the indicator lands at (190, 140). Moving it by steps from the limited position
    // would give another result.
    QCOMPARE(indicator.pos(), QPoint(200, 150) - (grip2 - QPoint(screen.width() - 32, screen.height() - 64)));
    releaseAt(indicator, QPoint(200, 150), Qt::LeftButton);

    // On an 800 by 600 area the largest position is (768, 568). So x = 790 is pulled back to 768
    // and y = 600 to 568, while the limit itself and anything below it pass unchanged.
    QCOMPARE(recState::keptOnScreen(QPoint(790, 10), 800, 600), QPoint(768, 10));
    QCOMPARE(recState::keptOnScreen(QPoint(767, 567), 800, 600), QPoint(767, 567));
    QCOMPARE(recState::keptOnScreen(QPoint(768, 568), 800, 600), QPoint(768, 568));
    QCOMPARE(recState::keptOnScreen(QPoint(5, 600), 800, 600), QPoint(5, 568));
}

void tst_recorddialogs::indicatorShowsTheState()
{
    recState indicator;
    indicator.show();
    QList<QLabel *> labels = indicator.findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    // The labels are told apart by their style sheet, so the test does not depend on the order in
    // which the indicator creates them.
    QLabel *playing = labels[0]->styleSheet().contains(QStringLiteral("rec_play")) ? labels[0] : labels[1];
    QLabel *paused = playing == labels[0] ? labels[1] : labels[0];
    QVERIFY(playing->isVisible());
    QVERIFY(!paused->isVisible());
    indicator.sltSetState(false);
    QVERIFY(!playing->isVisible());
    QVERIFY(paused->isVisible());
    saveShot(indicator, QStringLiteral("recstate_paused.png"));
    // Called without an argument, the slot returns to the recording look.
    indicator.sltSetState();
    QVERIFY(playing->isVisible());
    saveShot(indicator, QStringLiteral("recstate_recording.png"));
}

void tst_recorddialogs::recWidgetDrivesTheStateWord()
{
    // Cleared first so that the check after construction proves that creating RecWidget sets it.
    // RecordingState is global too and is reset for the same reason.
    audioPresentFlag = false;
    RecordingState.reset();
    RecWidget control;
    QVERIFY(audioPresentFlag);
    control.slotPause();
    QCOMPARE(RecordingState.value(), 2);
    control.slotContinue();
    QCOMPARE(RecordingState.value(), 3);
    // Looking for devices must not disturb a recording in progress: the word stays at 3.
    control.detectionDev();
    QCOMPARE(RecordingState.value(), 3);
    control.slotStop();
    QCOMPARE(RecordingState.value(), 1);
    // Comes after slotStop; the locks are checked only once this wait has returned.
    control.waitRecorder();
    QVERIFY(RecordingState.locksReleased());
}

void tst_recorddialogs::hintButtonsGiveTheirCodes_data()
{
    QTest::addColumn<bool>("noSoundMode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    // Closing gives 0 in both modes, the same as Ignore. Code 1 belongs to DownLoad in one mode
    // and to Sure in the other, so a caller has to know which mode it showed.
    QTest::newRow("close") << true << "close" << 0;
    QTest::newRow("Ignore") << true << "Ignore" << 0;
    QTest::newRow("DownLoad") << true << "DownLoad" << 1;
    QTest::newRow("NoHint") << true << "NoHint" << 2;
    QTest::newRow("Sure") << false << "Sure" << 1;
    QTest::newRow("close, warning") << false << "close" << 0;
}

void tst_recorddialogs::hintButtonsGiveTheirCodes()
{
    QFETCH(bool, noSoundMode);
    QFETCH(QString, button);
    QFETCH(int, code);
    HintDialog hint;
    // Before any button is pressed the code is -1, which keeps "not answered" apart from 0.
    QCOMPARE(hint.buttonCode, -1);
    if (noSoundMode)
        hint.showNoSoundData(QImage(QStringLiteral(":/images/classRecordWin/warningHigher.png")));
    else
        hint.showWarning(QStringLiteral("Export file failed!"));
    QPushButton *target = nullptr;
    // The buttons are identified by tool tip here, not by text as in named().
    for (QPushButton *b : hint.findChildren<QPushButton *>())
        if (b->toolTip() == button)
            target = b;
    QVERIFY(target);
    QCOMPARE(runHint(hint, [target] { clickOn(target); }), code);
    QVERIFY(!hint.isVisible());
}

void tst_recorddialogs::hintEscapeLeavesMinusOne()
{
    HintDialog hint;
    hint.showInvalidFileName(QImage(QStringLiteral(":/images/classRecordWin/warning.png")));
    QCOMPARE(hint.message(), QStringLiteral("Invalid filenaem or empty filename!"));
    // Escape closes the dialog without touching the code, so a caller can tell it from the close
    // button, which gives 0.
    QCOMPARE(runHint(hint, [&hint] { QTest::keyClick(&hint, Qt::Key_Escape); }), -1);
    QVERIFY(!hint.isVisible());
}

void tst_recorddialogs::hintModesShowTheirButtons()
{
    HintDialog hint;
    QCOMPARE(hint.size(), QSize(528, 244));
    QCOMPARE(hint.sureButton()->geometry(), QRect(221, 154, 84, 32));
    QCOMPARE(hint.closeButton()->geometry(), QRect(486, 22, 22, 22));
    // No button may take the keyboard focus, by tab or by click.
    for (QPushButton *b : hint.findChildren<QPushButton *>())
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    hint.showNoSoundData(QImage(QStringLiteral(":/images/classRecordWin/warningHigher.png")));
    hint.show();
    QCOMPARE(hint.message(), QStringLiteral("no sound data!"));
    QVERIFY(hint.closeButton()->isVisible() && hint.noHintButton()->isVisible()
            && hint.ignoreButton()->isVisible() && hint.downLoadButton()->isVisible());
    QVERIFY(!hint.sureButton()->isVisible());
    saveShot(hint, QStringLiteral("hintdialog_nosound.png"));

    // The mode is switched on the same visible dialog, so showWarning has to hide the three
    // buttons of the earlier mode as well as show its own.
    hint.showWarning(QStringLiteral("Export file failed!"));
    QVERIFY(hint.closeButton()->isVisible() && hint.sureButton()->isVisible());
    QVERIFY(!hint.noHintButton()->isVisible() && !hint.ignoreButton()->isVisible()
            && !hint.downLoadButton()->isVisible());
    QCOMPARE(hint.message(), QStringLiteral("Export file failed!"));
    QVERIFY(!hint.grab().toImage().isNull());
    saveShot(hint, QStringLiteral("hintdialog_warning.png"));
}

void tst_recorddialogs::hintMessageOfTwoLinesIsShownWhole()
{
    HintDialog hint;
    hint.showWarning(QStringLiteral("Export file failed!"));
    QLabel *message = nullptr;
    // The label is looked up by its current text, and the pointer is then kept: the checks below
    // need the dialog to reuse this label for later messages.
    for (QLabel *label : hint.findChildren<QLabel *>())
        if (label->text() == hint.message())
            message = label;
    QVERIFY(message);
    QCOMPARE(message->geometry(), QRect(165, 110, 325, 27));
    // The mail failure's two lines both show, above the buttons.
    hint.showWarning(QStringLiteral("Start email client error!\n Please make sure your have set it!"));
    // One line fits the normal height of 27; two lines need at least twice the font's line
    // spacing, and the label may grow only as far as the top of the Sure button.
    QVERIFY(message->height() >= 2 * message->fontMetrics().lineSpacing());
    QVERIFY(message->geometry().bottom() < hint.sureButton()->y());
    saveShot(hint, QStringLiteral("hintdialog_mail.png"));
    hint.showWarning(QStringLiteral("Export file failed!"));
    // The height must shrink back for a short message, or a reused dialog would keep the taller
    // layout.
    QCOMPARE(message->height(), 27);
}

void tst_recorddialogs::hintMovesOnlyWithTheLeftButton()
{
    HintDialog hint;
    hint.showWarning(QStringLiteral("moving"));
    hint.move(100, 100);
    hint.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hint));
    const QPoint start = hint.pos();
    const QPoint grip = start + QPoint(20, 60);
    // A complete right-button drag must leave the window where it was; the left-button drag below
    // repeats the same movement.
    pressAt(hint, grip, Qt::RightButton);
    moveTo(hint, grip + QPoint(50, 40));
    releaseAt(hint, grip + QPoint(50, 40), Qt::RightButton);
    QCOMPARE(hint.pos(), start);

    pressAt(hint, grip, Qt::LeftButton);
    moveTo(hint, grip + QPoint(50, 40));
    QCOMPARE(hint.pos(), start + QPoint(50, 40));
    releaseAt(hint, grip + QPoint(60, 45), Qt::LeftButton);
    // The release lands (10, 5) beyond the last move, and the window has to follow to that final
    // point: from (150, 140) to (160, 145) if it started at (100, 100).
    QCOMPARE(hint.pos(), start + QPoint(60, 45));
}

KOVA_TEST_MAIN(tst_recorddialogs)
#include "tst_recorddialogs.moc"
