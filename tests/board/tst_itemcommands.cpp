/*
 * Runs item commands through a real board window and looks at what they leave behind: the items in
 * the store, the global BoardItemOrder, the records added to the history, and files on disk. Every
 * test function gets its own directory, prompts and window from init() and gives them back in
 * cleanup(). Items are made by drawing or inserting, selected by mouse or directly in the store,
 * and then a window slot is called. Where history matters, a test notes the record count just
 * before the command and reads only the records after it. Questions to the user are answered from
 * a queue that has to be filled before the command runs.
 */
#include "board/BoardFile.h"
#include "board/BoardItemOrder.h"
#include "board/BoardManage.h"
#include "board/ItemTypeCodes.h"
#include "board/OfficeExport.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "cloud/urlfile.h"
#include "desktop/PlayMainWin.h"
#include "items/EditMenu.h"
#include "items/TextEditMenu.h"
#include "items/ezPaint_richText.h"
#include "main/ProgramGlobals.h"
#include "tests/board/BoardRoad.h"
#include "tests/desktop/FakePlayer.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

// The item commands of the board window and its controller on real items: clipboard,
// delete, grouping, state, files, the dictionary and the edit bar.
class tst_itemcommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cutPasteAndSecondPaste();
    void cloneLeavesNothingToPaste();
    void deleteMultipleSelection();
    void groupAndUngroup();
    void lockAndLinkRecordStateChanges();
    void topObjectOnGroup();
    void transparencyLimits();
    void zoomTextRoundTrip();
    void mediaBesideBoardFile();
    void pasteImageLeavesNoFolder();
    void openOfficeOpensDocument();
    void strokeDataQuestion_data();
    void strokeDataQuestion();
    void strokeDataPresentPlays();
    void recognizedTextBecomesRichText();
    void noteFileQuestion();
    void damagedNoteKeepsBoard();
    void slowConverterIsEnded();
    void dictionarySegment_data();
    void dictionarySegment();
    void folderTreeKeepsLinkTargets();
    void editBarFollowsSelection();
    void editBarSaveAsWritesPicture();
    void editBarHideDelay();

private:
    // A stroke drawn with the pen.
    ezPaint *stroke(const QPoint &from, const QPoint &to);
    // A click or a rubber band with the edit tool.
    void select(const QPoint &from, const QPoint &to);
    QVector<WorkRecord> recordsSince(int count) const;
    ezPaint *picture(const QPoint &at);

    // Declared in the order in which they are built, so even without cleanup() the window would be
    // destroyed before the prompts and the directory.
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Widget> m_window;
};

// Qt Test calls this before each test function and each data row. The screen size and the
// temporary folder are set up before the Widget is constructed, so they are in place when its
// constructor runs.
void tst_itemcommands::init()
{
    m_dir = std::make_unique<TestAppDir>();
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_window = std::make_unique<Widget>();
    m_window->setQuitAction([] {});
}

void tst_itemcommands::cleanup()
{
    // The reverse of init(): the window goes while its prompts and its directory still exist.
    m_window.reset();
    m_prompts.reset();
    m_dir.reset();
}

// Returns the newest store item, or null when the drag added nothing. It leaves the board in draw
// mode, so a test that goes on to work with a selection has to change the mode, through select()
// or setMode().
ezPaint *tst_itemcommands::stroke(const QPoint &from, const QPoint &to)
{
    BoardManage &b = *m_window->board();
    b.setMode(BoardManage::DrawMode);
    b.setToolMode(BoardManage::DrawingTools);
    b.setToolCode(211);
    const int before = b.store()->items().size();
    dragOn(*m_window, from, to);
    return b.store()->items().size() > before ? b.store()->items().last() : nullptr;
}

// Equal points mean a click and different points a rubber band. The board stays in select mode
// afterwards.
void tst_itemcommands::select(const QPoint &from, const QPoint &to)
{
    m_window->board()->setMode(BoardManage::SelectMode);
    if (from == to) {
        send(*m_window, QEvent::MouseButtonPress, from);
        send(*m_window, QEvent::MouseButtonRelease, from);
    } else {
        dragOn(*m_window, from, to);
    }
}

// The count is the history size taken before the action: with 2 records then and 5 now, the result
// is the records at 2, 3 and 4. If nothing was recorded the result is empty.
QVector<WorkRecord> tst_itemcommands::recordsSince(int count) const
{
    const QVector<WorkRecord> all = m_window->board()->history().snapshot();
    return all.mid(count);
}

// Makes an opaque image of 60 x 40 and inserts it at the given point. The file name is fixed, so a
// second call in one test overwrites the first file.
ezPaint *tst_itemcommands::picture(const QPoint &at)
{
    QImage image(60, 40, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString file = m_dir->file(QStringLiteral("red.png"));
    image.save(file);
    return m_window->board()->insertImage(file, at);
}

void tst_itemcommands::cutPasteAndSecondPaste()
{
    BoardManage &b = *m_window->board();
    ezPaint *line = stroke(QPoint(100, 100), QPoint(200, 150));
    QVERIFY(line);
    select(QPoint(150, 125), QPoint(150, 125));
    QCOMPARE(b.store()->selection(), line);
    // Taken after drawing and selecting, so that only the cut and the pastes are counted.
    const int start = b.history().count();

    m_window->cutobject();
    QVERIFY(!BoardItemOrder.contains(line));
    QVERIFY(b.cutPending());
    m_window->pasteobject();
    m_window->pasteobject();
    // One cut and two pastes make exactly three records, the deletion first.
    const QVector<WorkRecord> done = recordsSince(start);
    QCOMPARE(done.size(), 3);
    QCOMPARE(done[0].action, int(Work::ItemsDeleted));
    QCOMPARE(done[0].items, QVector<int>{line->itemId()});
    QCOMPARE(done[1].action, int(Work::ItemAdded));
    QCOMPARE(done[2].action, int(Work::ItemAdded));
    // Each paste has to make an item with an id of its own. The cut line is gone, so the order
    // holds just the two copies.
    QVERIFY(done[1].items != done[2].items);
    QCOMPARE(BoardItemOrder.size(), 2);
    // The store alone gives one copy of a cut item; the second came from the copy the
    // controller took again.
    QCOMPARE(b.store()->clipboardMode(), int(ezItemStore::CopyMode));
}

void tst_itemcommands::cloneLeavesNothingToPaste()
{
    BoardManage &b = *m_window->board();
    stroke(QPoint(100, 100), QPoint(200, 150));
    select(QPoint(150, 125), QPoint(150, 125));
    const int start = b.history().count();
    m_window->cloneobject();
    const QVector<WorkRecord> done = recordsSince(start);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0].action, int(Work::ItemAdded));
    // Clone must not leave its copy on the clipboard: the mode is back to 0, and the paste below
    // adds no record, so the history stays at start + 1.
    QCOMPARE(b.store()->clipboardMode(), 0);
    QVERIFY(!b.store()->canPaste());
    QCOMPARE(BoardItemOrder.size(), 2);
    m_window->pasteobject();
    QCOMPARE(b.history().count(), start + 1);
}

void tst_itemcommands::deleteMultipleSelection()
{
    BoardManage &b = *m_window->board();
    stroke(QPoint(100, 100), QPoint(150, 130));
    stroke(QPoint(200, 100), QPoint(250, 130));
    stroke(QPoint(300, 100), QPoint(350, 130));
    // The band encloses all three strokes, and the store then presents them as one selection of
    // type MultiType.
    select(QPoint(50, 50), QPoint(420, 200));
    QCOMPARE(b.store()->selection()->typeCode(), MultiType);
    const int start = b.history().count();
    m_window->deleteobject();
    const QVector<WorkRecord> done = recordsSince(start);
    // Deleting a multiple selection writes one record per item, not one record with three ids.
    QCOMPARE(done.size(), 3);
    for (const WorkRecord &r : done) {
        QCOMPARE(r.action, int(Work::ItemsDeleted));
        QCOMPARE(r.items.size(), 1);
    }
    QVERIFY(BoardItemOrder.isEmpty());
    QVERIFY(!b.store()->selection());
    // Store and canvas each keep a selection. Both have to be cleared, or the canvas would go on
    // pointing at a deleted item.
    QVERIFY(!b.canvas()->selectedItem());
}

void tst_itemcommands::groupAndUngroup()
{
    BoardManage &b = *m_window->board();
    // A braced list is evaluated from left to right, so the lines stand here in the order they
    // were drawn. The comparison of ids below depends on that.
    QList<ezPaint *> lines{stroke(QPoint(100, 100), QPoint(150, 130)),
                           stroke(QPoint(200, 100), QPoint(250, 130)),
                           stroke(QPoint(300, 100), QPoint(350, 130))};
    select(QPoint(50, 50), QPoint(420, 200));
    int start = b.history().count();
    m_window->slotcombin();
    QVector<WorkRecord> done = recordsSince(start);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0].action, int(Work::Grouped));
    // The Grouped record holds the three members in drawing order and then the id of the new
    // group, four in all.
    QCOMPARE(done[0].items.size(), 4);
    ezPaint *group = b.store()->selection();
    QVERIFY(group);
    QCOMPARE(group->typeCode(), GroupType);
    QCOMPARE(done[0].items.last(), group->itemId());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(done[0].items[i], lines[i]->itemId());
    // The members leave the board order while they are grouped; the group alone takes their place.
    QCOMPARE(BoardItemOrder, QList<ezPaint *>{group});

    start = b.history().count();
    // The same slot works both ways: with a group selected it takes the group apart. This record
    // names three items, and nothing stays selected.
    m_window->slotcombin();
    done = recordsSince(start);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0].action, int(Work::Ungrouped));
    QCOMPARE(done[0].items.size(), 3);
    QCOMPARE(BoardItemOrder.size(), 3);
    QVERIFY(!BoardItemOrder.contains(group));
    QVERIFY(!b.store()->selection());
}

void tst_itemcommands::lockAndLinkRecordStateChanges()
{
    BoardManage &b = *m_window->board();
    ezPaint *line = stroke(QPoint(100, 100), QPoint(200, 150));
    select(QPoint(150, 125), QPoint(150, 125));
    int start = b.history().count();
    m_window->ToLock();
    QVERIFY(line->isLocked());
    QCOMPARE(m_window->editAction("ToLock")->text(), QStringLiteral("UnLock"));
    QVector<WorkRecord> done = recordsSince(start);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0].action, int(Work::StateChanged));
    // A state change is recorded with the single id -1 in place of the item's own id.
    QCOMPARE(done[0].items, QVector<int>{-1});
    m_window->ToLock();
    QVERIFY(!line->isLocked());

    // The link dialog, answered with a web address.
    start = b.history().count();
    // slotUrlShow() does not return while its modal dialog is open, so the answer has to be
    // scheduled first. The timer fires inside the dialog's own event loop, fills in the address
    // and presses OK. The start count was taken again just above, so the records of the lock and
    // unlock do not count here.
    QTimer::singleShot(0, this, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto *edit = dialog->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->setText(QStringLiteral("http://example.org/"));
        auto *links = qobject_cast<urlfile *>(dialog);
        QVERIFY(links);
        QTest::mouseClick(links->okButton, Qt::LeftButton);
    });
    m_window->slotUrlShow();
    done = recordsSince(start);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0].action, int(Work::StateChanged));
    QCOMPARE(done[0].items, QVector<int>{-1});
    // A web address gives link kind 1 and leaves the linked page id at -1.
    QCOMPARE(line->linkKind(), 1);
    QCOMPARE(line->linkedPageId(), -1);
}

void tst_itemcommands::topObjectOnGroup()
{
    BoardManage &b = *m_window->board();
    stroke(QPoint(100, 100), QPoint(150, 130));
    stroke(QPoint(200, 100), QPoint(250, 130));
    select(QPoint(50, 50), QPoint(300, 200));
    m_window->slotcombin();
    ezPaint *group = b.store()->selection();
    ezPaint *above = stroke(QPoint(90, 90), QPoint(260, 140));
    QCOMPARE(BoardItemOrder.last(), above);
    b.setMode(BoardManage::SelectMode);
    // The group is selected directly, because the later stroke runs across it and a click could
    // hit that stroke. Store and canvas keep separate selections, so both are set.
    b.store()->setSelection(group);
    b.canvas()->setSelectedItem(group);
    m_window->topObject();
    QVERIFY(!b.store()->raising());
    // Raising puts another group item at the end of the order in place of the old one. A pointer
    // to the group taken before topObject() must therefore not be used after it; here it is only
    // compared.
    QVERIFY(!BoardItemOrder.contains(group));
    QCOMPARE(BoardItemOrder.size(), 2);
    // Two entries before and two after: the stroke that was on top is now first, and the group is
    // last.
    QCOMPARE(BoardItemOrder.first(), above);
    QCOMPARE(BoardItemOrder.last()->typeCode(), GroupType);
}

void tst_itemcommands::transparencyLimits()
{
    BoardManage &b = *m_window->board();
    ezPaint *item = picture(QPoint(100, 100));
    QVERIFY(item);
    b.setMode(BoardManage::SelectMode);
    b.store()->setSelection(item);
    // Fully at 255: only "less" acts.
    QCOMPARE(b.store()->selectionAlphaState(), 2);
    // State 2 is fully opaque, so a step towards more changes nothing.
    m_window->slotAddTrans();
    QCOMPARE(b.store()->selectionAlphaState(), 2);
    for (int i = 0; i < 5; ++i)
        m_window->slotSubTrans();
    // Five steps down reach the lower limit, state 1, and a sixth stays there. One step up from
    // the limit gives state 0, where both directions are possible.
    QCOMPARE(b.store()->selectionAlphaState(), 1);
    m_window->slotSubTrans();
    QCOMPARE(b.store()->selectionAlphaState(), 1);
    m_window->slotAddTrans();
    QCOMPARE(b.store()->selectionAlphaState(), 0);
}

void tst_itemcommands::zoomTextRoundTrip()
{
    QAction *zoom = m_window->editAction("slotZoom");
    QCOMPARE(zoom->text(), QStringLiteral("Zoom of equal ratio"));
    m_window->slotZoom();
    QCOMPARE(zoom->text(), QStringLiteral("Zoom of freedom"));
    // Action text and resize flag have to change together: "Zoom of equal ratio" goes with
    // cornerResize() true, "Zoom of freedom" with false.
    QVERIFY(!m_window->board()->store()->cornerResize());
    m_window->slotZoom();
    QCOMPARE(zoom->text(), QStringLiteral("Zoom of equal ratio"));
    QVERIFY(m_window->board()->store()->cornerResize());
}

void tst_itemcommands::mediaBesideBoardFile()
{
    BoardManage &b = *m_window->board();
    QDir().mkpath(m_dir->file(QStringLiteral("lessons")));
    const QString media = m_dir->file(QStringLiteral("lessons/clip.mp4"));
    QVERIFY(m_dir->write(QStringLiteral("lessons/clip.mp4"), "movie"));
    FakePlayer fake(*m_dir);
    // The folder of the current board file is where the clip is looked for, so it has to be set
    // before playing.
    b.boardFile()->setCurrentFile(m_dir->file(QStringLiteral("lessons/lesson.wbb")));
    // The stored path is a Windows path from another machine. Only its file name, clip.mp4,
    // matches the file beside the lesson, and the play list must name that local file with the
    // "board|" prefix kept.
    ezPaint *item = b.insertMedia(QStringLiteral("board|C:\\elsewhere\\clip.mp4"), 100, 100);
    QVERIFY(item);
    b.store()->setSelection(item);
    m_window->slotMediaPlay();
    PlayMainWin *player = m_window->mediaPlayer();
    QVERIFY(player);
    QCOMPARE(player->playList(), QStringList{QStringLiteral("board|") + media});
}

void tst_itemcommands::pasteImageLeavesNoFolder()
{
    BoardManage &b = *m_window->board();
    // Folders that other runs left behind are listed first, so the comparison at the end shows
    // only what this paste left.
    const QStringList before = QDir::temp().entryList({QStringLiteral("TmpImages-*")}, QDir::Dirs);
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QApplication::clipboard()->setImage(image);
    m_window->pasteImageSlot();
    QCOMPARE(b.store()->items().size(), 1);
    QCOMPARE(b.store()->items().first()->typeCode(), 420);
    QCOMPARE(QDir::temp().entryList({QStringLiteral("TmpImages-*")}, QDir::Dirs), before);
    QVERIFY(!QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/TmpImages")).exists());
}

// Receives file URLs in place of the desktop. QDesktopServices calls the handler by the slot's
// name, so this has to be a QObject with open() as a slot.
class tst_itemcommandsUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

void tst_itemcommands::openOfficeOpensDocument()
{
    BoardManage &b = *m_window->board();
    QVERIFY(m_dir->write(QStringLiteral("plan.docx"), "doc"));
    ezPaint *item = b.insertOffice(m_dir->file(QStringLiteral("plan.docx")), 100, 100);
    QVERIFY(item);
    b.store()->setSelection(item);
    tst_itemcommandsUrls urls;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
    m_window->slotOpenOffice();
    // Taken off before the checks: a failing QCOMPARE returns at once, and the handler would then
    // point at a destroyed object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(urls.opened.size(), 1);
    QCOMPARE(urls.opened.first().toLocalFile(), m_dir->file(QStringLiteral("plan.docx")));
}

// Each row gives the answer to the question and the two flags expected after it. Only answer 1
// offers the download. Answer 2 sets the data flag although there is no data, and answer 0 leaves
// both flags false.
void tst_itemcommands::strokeDataQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("dataFlag");
    QTest::addColumn<bool>("offered");
    QTest::newRow("closed") << 0 << false << false;
    QTest::newRow("download") << 1 << false << true;
    QTest::newRow("never ask") << 2 << true << false;
}

void tst_itemcommands::strokeDataQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, dataFlag);
    QFETCH(bool, offered);
    BoardManage &b = *m_window->board();
    // The store only prepares the rich text here; commitInsertedItem() completes the insertion and
    // returns the item.
    QVERIFY(b.store()->createRichTextItem(100, 100, 300, 200, QStringLiteral("<p>hi</p>")));
    ezPaint *rich = b.commitInsertedItem();
    b.store()->setSelection(rich);
    // Queued before the command, because the question is asked and answered inside
    // slotPaintReview().
    m_prompts->queue(answer);
    m_window->slotPaintReview();
    QCOMPARE(m_prompts->asked().size(), 1);
    QCOMPARE(m_prompts->asked().first().text, QStringLiteral("no sound data!"));
    QCOMPARE(m_window->strokeDataPresent(), dataFlag);
    QCOMPARE(m_window->downloadOffered(), offered);
}

void tst_itemcommands::strokeDataPresentPlays()
{
    BoardManage &b = *m_window->board();
    // The file is named after the text of the item, "hi". With it in place the same kind of item
    // brings up no question, unlike in strokeDataQuestion().
    QVERIFY(m_dir->write(QStringLiteral("teachchinese/hi.swf"), "movie"));
    QVERIFY(b.store()->createRichTextItem(100, 100, 300, 200, QStringLiteral("<p>hi</p>")));
    b.store()->setSelection(b.commitInsertedItem());
    // The menu handle of a rich text asks the window, which plays at once.
    b.playStrokes();
    QVERIFY(m_prompts->asked().isEmpty());
    QVERIFY(m_window->strokeDataPresent());
}

void tst_itemcommands::recognizedTextBecomesRichText()
{
    BoardManage &b = *m_window->board();
    const int start = b.history().count();
    ezPaint *item = b.insertRecognizedText(QStringLiteral("写字"), QRect(100, 120, 200, 40),
                                           QFont(QStringLiteral("WenQuanYi Zen Hei")), Qt::red);
    auto *rich = dynamic_cast<ezPaint_richText *>(item);
    QVERIFY(rich);
    QCOMPARE(rich->plainText(), QStringLiteral("写字"));
    QCOMPARE(rich->topLeft(), QPoint(100, 120));
    QCOMPARE(b.store()->selection(), item);
    QCOMPARE(BoardItemOrder.last(), item);
    const QVector<WorkRecord> done = recordsSince(start);
    QCOMPARE(done.size(), 1);
    // Recognized text is recorded as ItemDrawn, like something made on the board, where a paste
    // records ItemAdded.
    QCOMPARE(done[0].action, int(Work::ItemDrawn));
    QCOMPARE(done[0].items, QVector<int>{item->itemId()});
}

void tst_itemcommands::noteFileQuestion()
{
    BoardManage &b = *m_window->board();
    // The document is not a real presentation, so the time given to converting it is limited.
    b.officeExport()->setTimeoutMs(5000);
    const QString doc = m_dir->file(QStringLiteral("talk.pptx"));
    QVERIFY(m_dir->write(QStringLiteral("talk.pptx"), "not a presentation"));
    QVERIFY(m_dir->write(QStringLiteral("talk.wbm"), "old notes"));
    // Answering No gives up the old notes: talk.wbm, which shares the document's base name, is
    // deleted.
    m_prompts->queue(int(QMessageBox::No));
    b.openFile(doc);
    // Counts only the question about the notes, since opening this document may bring up other
    // messages too.
    const auto noteQuestions = [this] {
        int n = 0;
        for (const PromptRequest &r : m_prompts->asked())
            n += r.title == QLatin1String("look out") ? 1 : 0;
        return n;
    };
    QCOMPARE(noteQuestions(), 1);
    QVERIFY(!QFile::exists(m_dir->file(QStringLiteral("talk.wbm"))));

    // The open note again: answered 2, nothing asked, nothing changed.
    b.boardFile()->setCurrentFile(m_dir->file(QStringLiteral("talk.wbm")));
    const int records = b.history().count();
    // The note was deleted above, so it is the path of the current file that matches, not a file
    // on disk. The answer comes before any question or record.
    QCOMPARE(b.openFile(doc), int(BoardFile::AlreadyOpen));
    QCOMPARE(noteQuestions(), 1);
    QCOMPARE(b.history().count(), records);
}

void tst_itemcommands::damagedNoteKeepsBoard()
{
    BoardManage &b = *m_window->board();
    // Stands for a page of the board that is open. A note that cannot be read has to fail before
    // the temporary folder is emptied, or the user would lose the current board.
    QVERIFY(m_dir->write(QStringLiteral("tmp/.0.tpg"), "page"));
    QVERIFY(m_dir->write(QStringLiteral("talk.pptx"), "slides"));
    QVERIFY(m_dir->write(QStringLiteral("talk.wbm"), "damaged"));
    m_prompts->queue(int(QMessageBox::Yes));
    QCOMPARE(b.openFile(m_dir->file(QStringLiteral("talk.pptx"))), int(BoardFile::Failed));
    QVERIFY(m_dir->exists(QStringLiteral("tmp/.0.tpg")));
    // The same has to hold when the note is opened directly and not through its document.
    QCOMPARE(b.openFile(m_dir->file(QStringLiteral("talk.wbm"))), int(BoardFile::Failed));
    QVERIFY(m_dir->exists(QStringLiteral("tmp/.0.tpg")));
}

void tst_itemcommands::slowConverterIsEnded()
{
    // A converter that never ends by itself.
    QVERIFY(m_dir->write(QStringLiteral("outputppt"), "#!/bin/sh\nexec sleep 60\n"));
    // The script needs the execute permission to be started. Its exec lets sleep take over the
    // shell's process, so ending the converter ends the sleep as well and leaves no child behind.
    QFile(m_dir->file(QStringLiteral("outputppt")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(m_dir->write(QStringLiteral("talk.pptx"), "slides"));
    BoardManage &b = *m_window->board();
    b.officeExport()->setTimeoutMs(300);
    // Input while it runs waits: the press never reaches the board.
    QTimer::singleShot(50, this, [this] {
        // Sent after 50 ms, well inside the 300 ms the converter is given, so it arrives while
        // openFile() is still waiting.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &press);
    });
    QElapsedTimer clock;
    clock.start();
    b.openFile(m_dir->file(QStringLiteral("talk.pptx")));
    // Far more than the 300 ms limit but well under the 60 seconds of sleep, so passing means that
    // the converter was ended and not waited for.
    QVERIFY(clock.elapsed() < 20000);
    QVERIFY(!m_window->isPressed());
    QVERIFY(b.officeExport()->lastError().contains(QStringLiteral("took longer")));
    // The override cursor has to be taken back on the timeout path too, or the whole application
    // would keep it.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(b.officeExport()->documentPath(), m_dir->file(QStringLiteral("talk.pptx")));
}

void tst_itemcommands::dictionarySegment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    // Sizes count UTF-8 bytes with the closing zero, and fit a minimum of two bytes per character.
    // "board" needs 6 and gets 10; 你好 needs 7, more than its minimum of 4, and gets 7; "a" needs 2
    // and gets 2.
    QTest::newRow("ascii") << QStringLiteral("board") << 10;
    QTest::newRow("chinese") << QStringLiteral("你好") << 7;
    QTest::newRow("one letter") << QStringLiteral("a") << 2;
}

void tst_itemcommands::dictionarySegment()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    BoardManage &b = *m_window->board();
    // The store takes HTML, so the plain text is escaped first.
    QVERIFY(b.store()->createRichTextItem(100, 100, 300, 200, text.toHtmlEscaped()));
    ezPaint *rich = b.commitInsertedItem();
    b.store()->setSelection(rich);
    QCOMPARE(static_cast<ezPaint_richText *>(rich)->plainText(), text);
    b.lookUpWord();
    const QByteArray bytes = b.dictionaryBytes();
    QCOMPARE(bytes.size(), size);
    // Reads up to the first zero, so the spare bytes after "board" do not count as text.
    QCOMPARE(QString::fromUtf8(bytes.constData()), text);
    QCOMPARE(bytes.back(), '\0');
    // The lookup thread is stopped before cleanup() destroys the window.
    b.dictThread().stop();
}

void tst_itemcommands::folderTreeKeepsLinkTargets()
{
    QVERIFY(m_dir->write(QStringLiteral("keep/precious.txt"), "mine"));
    QVERIFY(m_dir->write(QStringLiteral("gone/a/b.txt"), "x"));
    // A hidden entry has to be removed as well, since a folder that still holds one cannot be
    // deleted.
    QVERIFY(m_dir->write(QStringLiteral("gone/.hidden"), "x"));
    QVERIFY(QFile::link(m_dir->file(QStringLiteral("keep")), m_dir->file(QStringLiteral("gone/link"))));
    // The link itself is removed but not followed: the folder it points to keeps its file.
    QVERIFY(Widget::removeFolderTree(m_dir->file(QStringLiteral("gone"))));
    QVERIFY(!m_dir->exists(QStringLiteral("gone")));
    QVERIFY(m_dir->exists(QStringLiteral("keep/precious.txt")));
    // An empty path and a path that does not exist both report failure.
    QVERIFY(!Widget::removeFolderTree(QString()));
    QVERIFY(!Widget::removeFolderTree(m_dir->file(QStringLiteral("none"))));
}

void tst_itemcommands::editBarFollowsSelection()
{
    BoardManage &b = *m_window->board();
    EditMenu &bar = *b.editMenu();
    ezPaint *line = stroke(QPoint(100, 100), QPoint(150, 130));
    stroke(QPoint(200, 100), QPoint(250, 130));
    select(QPoint(125, 115), QPoint(125, 115));
    bar.showForSelection();
    // With a single item the combine button is shown but disabled, because there is nothing to
    // combine it with.
    QVERIFY(bar.combineButton()->isVisible());
    QVERIFY(!bar.combineButton()->isEnabled());
    QVERIFY(bar.stickButton()->isEnabled());
    QVERIFY(!bar.saveAsButton()->isEnabled());
    // Locking disables the stick button at the next showForSelection(). The lock is taken off
    // again so that it plays no part in the multiple selection below.
    line->setLocked(true);
    bar.showForSelection();
    QVERIFY(!bar.stickButton()->isEnabled());
    line->setLocked(false);

    select(QPoint(50, 50), QPoint(300, 200));
    bar.showForSelection();
    QVERIFY(bar.combineButton()->isVisible());
    QVERIFY(bar.combineButton()->isEnabled());
    QVERIFY(!bar.cancelCombineButton()->isVisible());
    // Using a button puts the bar away, so it has to be shown again before the group's buttons can
    // be checked.
    click(bar.combineButton());
    QVERIFY(!bar.isVisible());
    QCOMPARE(b.store()->selection()->typeCode(), GroupType);

    bar.showForSelection();
    QVERIFY(!bar.combineButton()->isVisible());
    QVERIFY(bar.cancelCombineButton()->isVisible());
    // The two buttons share one place on the bar, which works because only one of them is visible
    // at a time.
    QCOMPARE(bar.cancelCombineButton()->pos(), bar.combineButton()->pos());
}

void tst_itemcommands::editBarSaveAsWritesPicture()
{
    BoardManage &b = *m_window->board();
    ezPaint *item = picture(QPoint(100, 100));
    b.setMode(BoardManage::SelectMode);
    b.store()->setSelection(item);
    EditMenu &bar = *b.editMenu();
    bar.showForSelection();
    QVERIFY(bar.saveAsButton()->isEnabled());
    const QString target = m_dir->file(QStringLiteral("saved.png"));
    // The queued path is the answer to the question where to save.
    m_prompts->queue(target);
    click(bar.saveAsButton());
    QVERIFY(!bar.isVisible());
    // 60 x 40 is the size made by picture(), so the image is written at its own size.
    QCOMPARE(QImage(target).size(), QSize(60, 40));
}

void tst_itemcommands::editBarHideDelay()
{
    // Both bars follow the same rule but are separate classes, so the loop holds plain widgets and
    // casts back. Exactly one of the two casts succeeds in each round.
    for (QWidget *bar : {static_cast<QWidget *>(m_window->board()->editMenu()),
                         static_cast<QWidget *>(m_window->board()->textEditMenu())}) {
        auto *edit = qobject_cast<EditMenu *>(bar);
        auto *text = qobject_cast<TextEditMenu *>(bar);
        QTimer *timer = edit ? edit->hideTimer() : text->hideTimer();
        bar->show();
        // The events are sent directly, so the result does not depend on where the mouse pointer
        // is.
        QEvent leave(QEvent::Leave);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(bar, &leave);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 500);
        // Coming back within the 500 ms stops the timer, and the bar stays.
        QApplication::sendEvent(bar, &enter);
        QVERIFY(!timer->isActive());
        QVERIFY(bar->isVisible());
        // Away for good: the timer's end hides it.
        if (edit)
            edit->setHideDelay(1);
        else
            text->setHideDelay(1);
        QApplication::sendEvent(bar, &leave);
        QTRY_VERIFY(!bar->isVisible());
    }
}

KOVA_TEST_MAIN(tst_itemcommands)
#include "tst_itemcommands.moc"
