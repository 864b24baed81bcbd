#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/OfficeExport.h"
#include "board/PageMgr.h"
#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "platform/ProgramLauncher.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QFile>
#include <QImage>

// Office documents opened on the board (through their note files) become page backgrounds through the converter
// programs and LibreOffice. Slow (LibreOffice starts twice): its own test, run beside
// the others.
class tst_officeimport : public QObject
{
    Q_OBJECT
private slots:
    void documentsBecomePages();
};

void tst_officeimport::documentsBecomePages()
{
    TestAppDir dir;
    ProgramLauncher::setProgramFolder(qEnvironmentVariable("KOVA_BIN_DIR"));
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    BoardManage &b = *window.board();
    const QString fixtures = qEnvironmentVariable("KOVA_SOURCE_DIR") + QStringLiteral("/tests/fixtures/office/");

    // A two-slide presentation (flat ODF under a PowerPoint name; LibreOffice looks
    // inside) with its note file beside it: opening the note converts the presentation.
    const QString slides = dir.file(QStringLiteral("lesson.pptx"));
    QVERIFY(QFile::copy(fixtures + QStringLiteral("two-slides.fodp"), slides));
    const QString note = dir.file(QStringLiteral("lesson.wbm"));
    b.boardFile()->setOfficeSuffix(QStringLiteral("pptx"));
    QCOMPARE(b.boardFile()->save(note), 0);
    b.boardFile()->reset();
    QCOMPARE(b.openFile(note), 1);
    QCOMPARE(b.officeExport()->lastError(), QString());
    QCOMPARE(b.officeExport()->documentPath(), slides);
    QCOMPARE(b.boardFile()->officePageCount(), 2);
    QCOMPARE(b.boardFile()->currentFile(), note);
    for (int n : {0, 1}) {
        const QImage page(WorkDirPath + QStringLiteral("tmp/background%1.png").arg(n));
        QCOMPARE(page.size(), QSize(800, 600));
    }
    QVERIFY(!QFile::exists(WorkDirPath + QStringLiteral("tmp/background2.png")));

    // A short text document: one page, a bitmap kept in its shape.
    const QString text = dir.file(QStringLiteral("notes.docx"));
    QVERIFY(QFile::copy(fixtures + QStringLiteral("short-text.fodt"), text));
    QCOMPARE(b.openFile(text), 1);
    QCOMPARE(b.boardFile()->officePageCount(), 1);
    // The converter's bitmap became a white screen page with the document page upright in
    // its middle.
    QVERIFY(!QFile::exists(WorkDirPath + QStringLiteral("tmp/background0.bmp")));
    const QImage page(WorkDirPath + QStringLiteral("tmp/background0.png"));
    QCOMPARE(page.size(), QSize(800, 600));
    QCOMPARE(QColor(page.pixel(5, 300)), QColor(Qt::white));
    int ink = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 600; ++x)
            ink += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    QVERIFY2(ink > 20, "the document's text is not on the page");
    QVERIFY(!QFile::exists(WorkDirPath + QStringLiteral("tmp/background1.png")));
}

KOVA_TEST_MAIN(tst_officeimport)
#include "tst_officeimport.moc"
