#include "board/BoardItemOrder.h"
#include "board/BoardManage.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/ezItemStore.h"
#include "board/prepareTmpFolder.h"
#include "items/MyTextEdit.h"
#include "items/RichTextEditWin.h"
#include "items/ezPaint_richText.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/ProgramLauncher.h"
#include "tests/board/BoardRoad.h"
#include "tests/support/KovaTest.h"
#include "tests/support/MenuEntry.h"
#include "tests/support/SaveShot.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/WindowMouse.h"
#include "tools/Character.h"
#include "tools/characterthread.h"

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

// A person plays the strokes of a board text: a rich text typed, its right-button menu,
// stroke-order playback, a character chosen in the picker, ok; the player starts with
// that character's movie.
class tst_strokeorderroad : public QObject
{
    Q_OBJECT
private slots:
    void aPersonPlaysTheStrokesOfAText();
};

void tst_strokeorderroad::aPersonPlaysTheStrokesOfAText()
{
    TestAppDir dir;
    ProgramLauncher::setProgramFolder(qEnvironmentVariable("KOVA_BIN_DIR"));
    const QString standIn = qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/standin-flashplay");
    QVERIFY(QFileInfo(standIn).isExecutable());
    {
        // The inner block ends the QSettings object, which writes the entry to the ini file before
        // the window and its tools are created.
        QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Programs/TZFlashPlay"), standIn);
    }
    const ScopedEnv log("KOVA_FLASH_STANDIN_LOG", dir.file(QStringLiteral("player.log")).toUtf8());
    const ScopedEnv stay("KOVA_FLASH_STANDIN_MS", "0");
    Character::setRaiseDelay(0);
    // The test writes a movie for b only, so b is the character that has to be chosen below.
    QVERIFY(dir.write(QStringLiteral("teachchinese/b.swf"), "FWS"));
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BoardManage &b = *window.board();
    QPanel *panel = window.toolPanel();
    panel->show();

    // A rich text typed on the board.
    click(panel->button(QStringLiteral("text")));
    click(panel->button(QStringLiteral("richtext")));
    RichTextEditWin *editor = b.richTextEditor();
    QVERIFY(editor->isVisible());
    QTest::keyClicks(editor->textArea(), QStringLiteral("ab a"));
    WindowMouse::click(&window, QPoint(120, 450));
    // The click on the board outside the editor leaves the typed text as the last item of the
    // order.
    auto *rich = dynamic_cast<ezPaint_richText *>(BoardItemOrder.last());
    QVERIFY(rich);

    // Selected; its right-button menu plays the strokes.
    click(panel->button(QStringLiteral("edit")));
    WindowMouse::click(&window, rich->box().center());
    // The cast gives both sides of QCOMPARE the same pointer type, which the template needs.
    QCOMPARE(b.store()->selection(), static_cast<ezPaint *>(rich));
    WindowMouse::click(&window, rich->box().center(), Qt::RightButton);
    QMenu *menu = window.contextMenu();
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(chooseMenuEntry(menu, window.editAction("slotPaintReview")));

    Character *picker = b.context().character;
    QVERIFY(picker);
    QTRY_VERIFY(picker->isVisible());
    // The text "ab a" holds four characters; the blank and the second a are not offered.
    QCOMPARE(picker->characters(), QStringList({"a", "b"}));
    saveShot(*picker, QStringLiteral("strokepicker.png"));

    // The second row, chosen: the list keeps that character only, selected.
    QListWidget *list = picker->list();
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(picker->characters(), QStringList{"b"});
    // The list has shrunk, so b moved from row 1 to row 0 and its rectangle has to be asked for
    // again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QVERIFY(list->item(0)->isSelected());
    click(picker->okButton());
    QVERIFY(prompts.asked().isEmpty());
    const QString movie = WorkDirPath + QStringLiteral("teachchinese/b.swf");
    // The log is read only after the worker has finished, within ten seconds; earlier it could be
    // missing or incomplete.
    QVERIFY(picker->worker()->wait(10000));
    QCOMPARE(picker->worker()->arguments(), QStringList{movie});
    QFile written(dir.file(QStringLiteral("player.log")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()),
             QStringLiteral("argument %1\ntitle b.swf\n").arg(movie));
    // The player has ended: the picker is back.
    QTRY_VERIFY(picker->isVisible());
    Character::setRaiseDelay(-1);
}

KOVA_TEST_MAIN(tst_strokeorderroad)
#include "tst_strokeorderroad.moc"
