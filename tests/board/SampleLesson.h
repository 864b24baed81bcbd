#ifndef SAMPLELESSON_H
#define SAMPLELESSON_H

#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "tests/board/BoardRoad.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/ActionBar.h"
#include "tools/OpenLabelBar.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

// A screen of the given size and a fresh application folder whose working folder has
// its scratch folders, for one board window.
struct BoardPlace
{
    BoardPlace(int w, int h)
    {
        ScreenWidth = w;
        ScreenHeight = h;
        prepareTmpFolder(WorkDirPath);
    }
    TestAppDir dir;
};

// The program's own files of a folder beside it ("shape", "conf", …), copied into the
// same folder of the test's program folder. False when one is missing.
inline bool copyProgramFiles(const QString &folder, const QStringList &names)
{
    QDir().mkpath(WorkDirPath + folder);
    for (const QString &name : names) {
        const QString relative = folder + QLatin1Char('/') + name;
        if (!QFile::copy(qEnvironmentVariable("KOVA_BIN_DIR") + QLatin1Char('/') + relative, WorkDirPath + relative))
            return false;
    }
    return true;
}

// A lesson board from an earlier lesson: one pen stroke from (30, 30) to (300, 120),
// saved by a board window of its own into "Courseware" of the working folder. Its path,
// empty when the save failed.
inline QString saveSampleLesson()
{
    const QString lessons = WorkDirPath + QStringLiteral("Courseware");
    QDir().mkpath(lessons);
    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    window.board()->setToolMode(BoardManage::DrawingTools);
    window.board()->setToolCode(211);
    dragOn(window, QPoint(30, 30), QPoint(300, 120));
    prompts.queue(1);
    prompts.queue(lessons);
    prompts.queue(0);
    if (!window.SaveFile())
        return QString();
    return window.board()->boardFile()->currentFile();
}

// Opens a board file through the action bar's file pop-up, as a person does.
inline void openFromActionBar(ActionBar &bar, ScriptedPrompts &prompts, const QString &path)
{
    prompts.queue(path);
    if (!bar.filePopup()->isVisible())
        click(bar.button(QStringLiteral("FileControl")));
    click(bar.filePopup()->openButton());
}

#endif
