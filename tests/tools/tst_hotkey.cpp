/*
 * Drives the shortcut window with simulated key presses and clicks, and checks what it keeps in
 * memory, shows in its rows and stores in "info.ini". The window finds that file by a relative
 * path, so a test sets up its TestAppDir first, writes a stored list if it wants one, and only
 * then makes the HotKey that reads it. Chords enter through a row's field, refusals are read back
 * from ScriptedPrompts, and the list is saved when the close button's slot runs. Two table tests
 * check the key-code and key-name functions without a window.
 */
#include "tests/support/KovaTest.h"

#include "tests/support/SaveShot.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/ShortcutCapture.h"
#include "tests/support/TestAppDir.h"
#include "tools/HotKey.h"
#include "tools/MyItem.h"
#include "tools/MyLineEdit.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

// The shortcut window: its list of 25 commands, "info.ini", capturing and judging a
// chord, "default", and the virtual-key codes of the three global keys.
class tst_hotkey : public QObject
{
    Q_OBJECT
private slots:
    void defaultsWithoutASettingsFile();
    void savedListLoadsBack();
    // QtTest calls the slot with the _data ending first to fill a table, then runs its partner
    // once for each row. The two are paired by name alone, so they must be renamed together.
    void settingsFileForms_data();
    void settingsFileForms();
    void chordSetsTheRowsCommand();
    void refusedChords_data();
    void refusedChords();
    void takenAgainstAStoredLowerCaseText();
    void defaultKeepsADuplicateAndRenewsTheGlobalKeys();
    void rowsMadeWhenFirstShownShowTheListOfThatTime();
    void virtualKeyCodes_data();
    void virtualKeyCodes();
    void keyNames_data();
    void keyNames();
    void selectingRows();
    void windowLooks();
};

namespace {
// Each command's text is followed by its own "@", so 25 commands give 25 separators and the last
// one closes command 24. Counting them finds a command's place: the three after "Ctrl+V" at 1
// close 1, 2 and 3, so "Ctrl+X" stands at 4.
const QString DefaultList = QStringLiteral(
    "Ctrl+C@Ctrl+V@@@Ctrl+X@@@Ctrl+B@@@@@@@@@@@@Ctrl+T@@@@@@");

QString storedList(const TestAppDir &dir)
{
    return QSettings(dir.file(QStringLiteral("info.ini")), QSettings::IniFormat)
        .value(QStringLiteral("list"))
        .toString();
}

void writeList(const QString &list)
{
    // QSettings writes pending changes when it is destroyed, so the file is complete on return and
    // a HotKey made next can read it. Going through QSettings also matters for a list that begins
    // with "@": it doubles a leading "@" on writing and drops the extra one on reading.
    QSettings settings(QStringLiteral("info.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("list"), list);
}
}

void tst_hotkey::defaultsWithoutASettingsFile()
{
    TestAppDir dir;
    HotKey keys;
    QCOMPARE(keys.commandNames.size(), 25);
    QCOMPARE(keys.commandNames.first(), QStringLiteral("copy"));
    QCOMPARE(keys.commandNames.last(), QStringLiteral("subtrans"));
    // Only commands with a default are listed. For the other indexes value(i) returns an empty
    // string, which is also the text of an empty key sequence, so one comparison serves all 25
    // rows.
    const QMap<int, QString> defaults = {{0, "Ctrl+C"}, {1, "Ctrl+V"}, {4, "Ctrl+X"},
                                         {7, "Ctrl+B"}, {19, "Ctrl+T"}};
    for (int i = 0; i < 25; ++i) {
        const QString expected = defaults.value(i);
        QCOMPARE(keys.shortcut(i).toString(QKeySequence::PortableText), expected);
        QCOMPARE(keys.rowEdit(i)->text(), expected);
        QCOMPARE(keys.texts().at(i), expected);
        auto *row = qobject_cast<MyItem *>(keys.list()->itemWidget(keys.list()->item(i)));
        // Rows count from 1 and are padded to three digits: index 0 shows "001" and index 24 shows
        // "025".
        QCOMPARE(row->numberLabel()->text(), QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        QCOMPARE(row->nameLabel()->text(), keys.commandNames.at(i));
    }
    // The commands behind the global keys have no default chord, and an empty chord has the code
    // 0.
    QCOMPARE(keys.screencapKey, 0);
    QCOMPARE(keys.recordSKey, 0);
    QCOMPARE(keys.recordPKey, 0);

    // Making the window and reading its rows must not create the file; it appears only after the
    // close button is clicked.
    QVERIFY(!dir.exists(QStringLiteral("info.ini")));
    keys.show();
    QTest::mouseClick(keys.closeBtn(), Qt::LeftButton);
    QVERIFY(keys.isHidden());
    QCOMPARE(storedList(dir), DefaultList);
    QCOMPARE(storedList(dir).count(QLatin1Char('@')), 25);
}

void tst_hotkey::savedListLoadsBack()
{
    TestAppDir dir;
    ScriptedPrompts prompts;
    QStringList saved;
    {
        // The first window lives in its own block, so it is gone before the second one reads the
        // file. What the second shows can then only come from the stored list.
        HotKey keys;
        typeShortcut(keys, 5, Qt::ControlModifier, Qt::Key_Q);
        typeShortcut(keys, 10, Qt::ControlModifier, Qt::Key_F7);
        typeShortcut(keys, 8, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_R);
        // A comma separates list entries in an INI value, so this row also proves that "Alt+,"
        // comes back as part of one string and does not split the list.
        typeShortcut(keys, 24, Qt::AltModifier, Qt::Key_Comma);
        QVERIFY(prompts.asked().isEmpty());
        keys.on_close_btn_clicked();
        for (int i = 0; i < 25; ++i)
            saved << keys.shortcut(i).toString(QKeySequence::PortableText);
    }
    HotKey again;
    for (int i = 0; i < 25; ++i)
        QCOMPARE(again.shortcut(i).toString(QKeySequence::PortableText), saved.at(i));
    QCOMPARE(saved.at(5), QStringLiteral("Ctrl+Q"));
    QCOMPARE(saved.at(8), QStringLiteral("Ctrl+Shift+R"));
    QCOMPARE(saved.at(24), QStringLiteral("Alt+,"));
    QCOMPARE(again.rowEdit(10)->text(), QStringLiteral("Ctrl+F7"));
    // A new start works out the global keys from what was saved.
    QCOMPARE(again.screencapKey, 0x76);
    QCOMPARE(again.recordSKey, 0x52);
    QCOMPARE(again.recordPKey, 0);
}

void tst_hotkey::settingsFileForms_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("expected");   // index=text for the non-empty ones
    QTest::newRow("missing key gives the defaults")
        << QString() << QStringList{"0=Ctrl+C", "1=Ctrl+V", "4=Ctrl+X", "7=Ctrl+B", "19=Ctrl+T"};
    // Empty parts keep the default; commands no part reaches keep theirs too.
    QTest::newRow("short list") << QStringLiteral("@Ctrl+Q@@")
                                << QStringList{"0=Ctrl+C", "1=Ctrl+Q", "4=Ctrl+X", "7=Ctrl+B",
                                               "19=Ctrl+T"};
    // A part counts only once an "@" closes it. "Ctrl+D" is closed and replaces command 0;
    // "Ctrl+E" is not, so command 1 keeps "Ctrl+V".
    QTest::newRow("the part after the last @ is left out")
        << QStringLiteral("Ctrl+D@Ctrl+E")
        << QStringList{"0=Ctrl+D", "1=Ctrl+V", "4=Ctrl+X", "7=Ctrl+B", "19=Ctrl+T"};
    // The 25 separators use up commands 0 to 24 with empty parts, which puts "Ctrl+K" at index 25,
    // past the last command. It must be ignored and must not lengthen the list.
    QTest::newRow("more than 25 parts") << QString(QStringLiteral("@").repeated(25) + "Ctrl+K@")
                                        << QStringList{"0=Ctrl+C", "1=Ctrl+V", "4=Ctrl+X",
                                                       "7=Ctrl+B", "19=Ctrl+T"};
}

void tst_hotkey::settingsFileForms()
{
    QFETCH(QString, list);
    QFETCH(QStringList, expected);
    TestAppDir dir;
    // Storing an unrelated key makes a file that exists but has no "list", a different case from
    // having no file at all. The temporary QSettings is destroyed at the end of the statement, so
    // the file is written before the window is made.
    if (list.isEmpty())
        QSettings(QStringLiteral("info.ini"), QSettings::IniFormat).setValue("other", 1);
    else
        writeList(list);
    HotKey keys;
    QStringList got;
    for (int i = 0; i < 25; ++i) {
        const QString text = keys.shortcut(i).toString(QKeySequence::PortableText);
        if (!text.isEmpty())
            got << QStringLiteral("%1=%2").arg(i).arg(text);
    }
    QCOMPARE(got, expected);
    QCOMPARE(keys.texts().size(), 25);
}

void tst_hotkey::chordSetsTheRowsCommand()
{
    TestAppDir dir;
    ScriptedPrompts prompts;
    HotKey keys;
    QSignalSpy set(&keys, &HotKey::keyNum);
    MyLineEdit *edit = keys.rowEdit(5);
    QTest::keyPress(edit, Qt::Key_Control);
    QCOMPARE(edit->text(), QStringLiteral("Ctrl+"));
    QTest::keyPress(edit, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("Ctrl+Q"));
    // Pressing keys only changes the text in the field. The chord is judged and keyNum sent when
    // the main key is released, so a test that stops after the press sees no change in the
    // command.
    QVERIFY(set.isEmpty());
    QKeyEvent releaseQ(QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier);
    QApplication::sendEvent(edit, &releaseQ);
    QCOMPARE(set.count(), 1);
    QCOMPARE(set.at(0).at(0).toInt(), 5);
    // An accepted chord has to reach three places together: the key sequence, the list of texts
    // that is saved, and the field's committed text.
    QCOMPARE(keys.shortcut(5), QKeySequence(Qt::CTRL + Qt::Key_Q));
    QCOMPARE(keys.texts().at(5), QStringLiteral("Ctrl+Q"));
    QCOMPARE(edit->committed(), QStringLiteral("Ctrl+Q"));

    // Letting go of Ctrl afterwards judges nothing.
    QKeyEvent releaseCtrl(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(edit, &releaseCtrl);
    QCOMPARE(set.count(), 1);
    QVERIFY(prompts.asked().isEmpty());
    QCOMPARE(edit->text(), QStringLiteral("Ctrl+Q"));

    // Tab neither captures nor judges.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->text(), QStringLiteral("Ctrl+Q"));
    QVERIFY(prompts.asked().isEmpty());
}

void tst_hotkey::refusedChords_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    // An empty warning marks a chord that must be accepted.
    QTest::addColumn<QString>("warning");
    const QString error = QStringLiteral("this shortcut has a error, please reset");
    const QString taken = QStringLiteral("shortcut is exist, please reset");
    QTest::newRow("F5 alone") << 2 << 0 << int(Qt::Key_F5) << error;
    QTest::newRow("Ctrl alone") << 2 << 0 << int(Qt::Key_Control) << error;
    QTest::newRow("Windows key and Z") << 2 << int(Qt::MetaModifier) << int(Qt::Key_Z) << error;
    // captureKeyName gives an empty string for Return, so the chord has a modifier but no key to
    // go with it.
    QTest::newRow("Ctrl and a key without a name")
        << 2 << int(Qt::ControlModifier) << int(Qt::Key_Return) << error;
    // Covers a row with a default of its own, an empty row and the last row, since the search for
    // a taken chord must work from each of them.
    for (int row : {1, 5, 24})
        QTest::newRow(qPrintable(QStringLiteral("Ctrl+C in row %1").arg(row)))
            << row << int(Qt::ControlModifier) << int(Qt::Key_C) << taken;
    // A row is not compared with itself: typing the chord it already has is accepted and still
    // sends keyNum.
    QTest::newRow("Ctrl+C in copy's own row") << 0 << int(Qt::ControlModifier) << int(Qt::Key_C)
                                              << QString();
}

void tst_hotkey::refusedChords()
{
    QFETCH(int, row);
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(QString, warning);
    TestAppDir dir;
    ScriptedPrompts prompts;
    HotKey keys;
    QSignalSpy set(&keys, &HotKey::keyNum);
    // Taken before typing, because a refusal must put both the command and the field's text back
    // to this value.
    const QKeySequence before = keys.shortcut(row);
    typeShortcut(keys, row, Qt::KeyboardModifiers(modifiers), Qt::Key(key));
    if (warning.isEmpty()) {
        QVERIFY(prompts.asked().isEmpty());
        QCOMPARE(set.count(), 1);
        return;
    }
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().at(0).title, QStringLiteral("warning"));
    QCOMPARE(prompts.asked().at(0).text, warning);
    QVERIFY(set.isEmpty());
    QCOMPARE(keys.shortcut(row), before);
    QCOMPARE(keys.rowEdit(row)->text(), before.toString(QKeySequence::PortableText));
}

void tst_hotkey::takenAgainstAStoredLowerCaseText()
{
    TestAppDir dir;
    // The two leading separators leave commands 0 and 1 at their defaults and put the lower-case
    // text at command 2. The list keeps that spelling, while typing the chord gives capitals, so a
    // comparison that minds the case would miss the clash.
    writeList(QStringLiteral("@@ctrl+shift+k@"));
    ScriptedPrompts prompts;
    HotKey keys;
    QCOMPARE(keys.texts().at(2), QStringLiteral("ctrl+shift+k"));
    typeShortcut(keys, 6, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K);
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().at(0).text, QStringLiteral("shortcut is exist, please reset"));
    QVERIFY(keys.shortcut(6).isEmpty());
}

void tst_hotkey::defaultKeepsADuplicateAndRenewsTheGlobalKeys()
{
    TestAppDir dir;
    ScriptedPrompts prompts;
    HotKey keys;
    QSignalSpy defaults(&keys, &HotKey::defaultkey);
    // The order matters: moving command 0 to "Ctrl+J" first frees "Ctrl+C" for row 5. The other
    // way round, row 5 would be refused as taken.
    typeShortcut(keys, 0, Qt::ControlModifier, Qt::Key_J);
    typeShortcut(keys, 5, Qt::ControlModifier, Qt::Key_C);
    typeShortcut(keys, 10, Qt::ControlModifier, Qt::Key_F7);
    QVERIFY(prompts.asked().isEmpty());
    QCOMPARE(keys.shortcut(5), QKeySequence(Qt::CTRL + Qt::Key_C));
    // A changed row leaves the global keys as they were until "default" or a new start.
    QCOMPARE(keys.screencapKey, 0);

    keys.show();
    QTest::mouseClick(keys.defaultBtn(), Qt::LeftButton);
    QCOMPARE(defaults.count(), 1);
    // "default" restores only commands that have a default and does not look for clashes. Command
    // 0 gets "Ctrl+C" back while row 5, which has no default, keeps the same chord, and row 10
    // keeps "Ctrl+F7" for the global key below.
    QCOMPARE(keys.shortcut(0), QKeySequence(Qt::CTRL + Qt::Key_C));
    QCOMPARE(keys.shortcut(5), QKeySequence(Qt::CTRL + Qt::Key_C));
    QCOMPARE(keys.rowEdit(0)->text(), QStringLiteral("Ctrl+C"));
    QCOMPARE(keys.rowEdit(5)->text(), QStringLiteral("Ctrl+C"));
    QCOMPARE(keys.rowEdit(10)->text(), QStringLiteral("Ctrl+F7"));
    QCOMPARE(keys.screencapKey, 0x76);
}

void tst_hotkey::rowsMadeWhenFirstShownShowTheListOfThatTime()
{
    TestAppDir dir;
    // "Ctrl+F7" stands at index 10: one separator closes command 0 and nine close commands 1 to 9.
    // The 14 added at the end close commands 11 to 24.
    writeList(QStringLiteral("Ctrl+J@Ctrl+V@@@@@@@@@Ctrl+F7@") + QString(14, QLatin1Char('@')));
    HotKey keys;
    // The board makes the window at start for its key list; the rows wait for a show.
    QVERIFY(keys.findChildren<MyLineEdit *>().isEmpty());
    QCOMPARE(keys.shortcut(0), QKeySequence(Qt::CTRL + Qt::Key_J));
    QCOMPARE(keys.screencapKey, 0x76);

    // Called while there are no rows, so it can change only the list. The rows made by show() must
    // then take their texts from that changed list.
    keys.on_default_btn_clicked();
    keys.show();
    QCOMPARE(keys.findChildren<MyLineEdit *>().size(), int(HotKey::CommandCount));
    QCOMPARE(keys.rowEdit(0)->text(), QStringLiteral("Ctrl+C"));
    QCOMPARE(keys.rowEdit(4)->text(), QStringLiteral("Ctrl+X"));
    QCOMPARE(keys.rowEdit(10)->text(), QStringLiteral("Ctrl+F7"));
    // The buttons work once made: closing writes the list and hides the window.
    QTest::mouseClick(keys.closeBtn(), Qt::LeftButton);
    QVERIFY(keys.isHidden());
    QCOMPARE(storedList(dir).section(QLatin1Char('@'), 0, 0), QStringLiteral("Ctrl+C"));
}

void tst_hotkey::virtualKeyCodes_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<int>("code");
    QTest::newRow("none") << QString() << 0;
    QTest::newRow("F7") << "Ctrl+F7" << 0x76;
    // Function keys run on from F1 at 0x70, so F24 is 0x70 + 23 = 0x87.
    QTest::newRow("F24") << "Alt+F24" << 0x87;
    QTest::newRow("letter") << "Ctrl+Shift+A" << 0x41;
    QTest::newRow("digit: the main row, not the keypad") << "Ctrl+5" << 0x35;
    QTest::newRow("space") << "Ctrl+Space" << 0x20;
    QTest::newRow("home") << "Ctrl+Home" << 0x24;
    QTest::newRow("semicolon") << "Ctrl+;" << 0xBA;
    // The keypad's minus is 0x6D and the main one 0xBD; the lower code wins. The digit 5 follows
    // the same order, 0x35 before the keypad's 0x65.
    QTest::newRow("minus: the lowest code holding it") << "Ctrl+-" << 0x6D;
    // The escaped bytes are the UTF-8 form of an accented e; a character without a key must give
    // 0.
    QTest::newRow("no such key") << "Ctrl+\xc3\xa9" << 0;
}

void tst_hotkey::virtualKeyCodes()
{
    QFETCH(QString, sequence);
    QFETCH(int, code);
    QCOMPARE(virtualKeyCode(QKeySequence::fromString(sequence, QKeySequence::PortableText)), code);
}

void tst_hotkey::keyNames_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("space") << int(Qt::Key_Space) << "SPACE";
    QTest::newRow("digit") << int(Qt::Key_7) << "7";
    // Qt reports the shifted character, here "(", and the name goes back to the digit on the same
    // key. The backslash below goes the other way and is named by its shifted character, so the
    // names follow no single rule.
    QTest::newRow("shifted digit") << int(Qt::Key_ParenLeft) << "9";
    QTest::newRow("letter") << int(Qt::Key_Q) << "Q";
    QTest::newRow("underscore") << int(Qt::Key_Underscore) << "-";
    QTest::newRow("backslash") << int(Qt::Key_Backslash) << "|";
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << "Enter";
    QTest::newRow("return has none") << int(Qt::Key_Return) << "";
    QTest::newRow("double quote has none") << int(Qt::Key_QuoteDbl) << "";
    QTest::newRow("page down") << int(Qt::Key_PageDown) << "PageDown";
    QTest::newRow("F24") << int(Qt::Key_F24) << "F24";
    QTest::newRow("escape") << int(Qt::Key_Escape) << "Esc";
}

void tst_hotkey::keyNames()
{
    QFETCH(int, key);
    QFETCH(QString, name);
    QCOMPARE(captureKeyName(key), name);
}

void tst_hotkey::selectingRows()
{
    TestAppDir dir;
    HotKey keys;
    keys.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keys));
    // The click goes to the field itself, so its row is scrolled into view first.
    keys.list()->scrollToItem(keys.list()->item(3));
    QTest::mouseClick(keys.rowEdit(3), Qt::LeftButton);
    QCOMPARE(keys.list()->currentRow(), 3);
    QCOMPARE(keys.rowHint(3)->text(), QStringLiteral("set hotkey enter keyboard immediately"));
    QCOMPARE(keys.rowEdit(3)->styleSheet(), QStringLiteral("border:2px;\n"));
    QVERIFY(keys.rowEdit(3)->hasFocus());

    QTest::mouseClick(keys.rowEdit(4), Qt::LeftButton);
    QCOMPARE(keys.list()->currentRow(), 4);
    QVERIFY(keys.rowHint(3)->text().isEmpty());
    // The style texts are compared whole, line break included. A row that loses the selection must
    // get its transparent background back and its hint cleared.
    QCOMPARE(keys.rowEdit(3)->styleSheet(), QStringLiteral("border:2px;background-color: transparent;\n"));
    QVERIFY(keys.rowEdit(4)->hasFocus());

    // Beside the first row's field a click selects nothing.
    keys.witchItemIsClick(keys.list()->item(0));
    QCOMPARE(keys.list()->currentRow(), 4);
    keys.witchItemIsClick(keys.list()->item(6));
    QCOMPARE(keys.list()->currentRow(), 6);
    QVERIFY(keys.rowEdit(6)->hasFocus());
}

void tst_hotkey::windowLooks()
{
    TestAppDir dir;
    HotKey keys;
    QCOMPARE(keys.size(), QSize(788, 600));
    QCOMPARE(keys.windowTitle(), QStringLiteral("setShortCut"));
    QVERIFY(keys.windowFlags() & Qt::FramelessWindowHint);
    // These names fit the pattern Qt uses to connect slots by name, as in on_close_btn_clicked, so
    // a button and its slot should be renamed together.
    QCOMPARE(keys.closeBtn()->objectName(), QStringLiteral("close_btn"));
    QCOMPARE(keys.defaultBtn()->objectName(), QStringLiteral("default_btn"));
    QCOMPARE(keys.settingsFile(), QStringLiteral("./info.ini"));
    keys.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keys));
    const QImage shot = keys.grab().toImage();
    saveShot(keys, QStringLiteral("shortcuts.png"));
    // The background picture is drawn: the title band at the top is not transparent.
    QVERIFY(qAlpha(shot.pixel(400, 5)) > 0);

    // A left drag moves the window with the pointer.
    const QPoint start = keys.pos();
    QTest::mousePress(&keys, Qt::LeftButton, {}, QPoint(300, 20));
    // Built by hand so that the move carries the left button as held. From (300, 20) to (340, 50)
    // is a step of 40 and 30, which the window must follow exactly.
    QMouseEvent move(QEvent::MouseMove, QPointF(340, 50), QPointF(keys.mapToGlobal(QPoint(340, 50))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&keys, &move);
    QTest::mouseRelease(&keys, Qt::LeftButton, {}, QPoint(340, 50));
    QCOMPARE(keys.pos(), start + QPoint(40, 30));
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here as well.
KOVA_TEST_MAIN(tst_hotkey)
#include "tst_hotkey.moc"
