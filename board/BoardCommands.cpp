/*
 * Carries out the board's page and document commands as free functions over BoardManage, and
 * prepares the names, folders and INI file of a saved lesson. The page commands share one pattern:
 * end the unfinished drawing or selection, let the page manager act, then refresh the canvas, with
 * the tool panel's mode handed to the page on the way. The lesson helpers work on plain strings
 * and files, and writeLessonIni writes through QSettings first and reorders the result afterwards.
 */
#include "board/BoardCommands.h"

#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/FileOperateManger.h"
#include "board/PageMgr.h"
#include "board/ezCanvas.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

#include <algorithm>

// A page already in one of the two kept modes holds on to it whatever the panel says. Otherwise
// the panel's mode wins, and NoToolPanel leaves the page's mode as it is.
int handedOverBoardMode(int pageMode, int panelMode)
{
    if (pageMode == PageMgr::KeptModeA || pageMode == PageMgr::KeptModeB)
        return pageMode;
    return panelMode == NoToolPanel ? pageMode : panelMode;
}

// The index counts from zero: index 0 of 5 pages reads "1/5".
QString pageIndicatorText(int index, int count)
{
    return QStringLiteral("%1%2%3").arg(index + 1).arg(QStringLiteral("/")).arg(count);
}

// Leaving the move or reset-pan mode needs a redraw even when the page switch has already shown
// the page; in other modes pageShown saves the second drawing.
void refreshBoardPage(BoardManage &board, bool pageShown)
{
    if (board.mode() == BoardManage::MovePageMode || board.mode() == BoardManage::ResetPanMode)
        board.setMode(BoardManage::DrawMode);
    else if (pageShown)
        return;
    board.canvas()->redraw(false);
}

static void handOver(BoardManage &board, int panelMode)
{
    PageMgr *pages = board.pageManager();
    pages->setPageMode(handedOverBoardMode(pages->pageMode(), panelMode));
}

bool boardNewPage(BoardManage &board, int panelMode)
{
    board.cancelDrawing();
    // NoToolPanel is a marker rather than a mode, so it is ruled out before the bit is tested. A
    // refusal here comes after the drawing is cancelled but before the selection is dissolved.
    if (panelMode != NoToolPanel && (panelMode & PageMgr::NoteBoardBit))
        return false;
    board.dissolveSelection();
    PageMgr *pages = board.pageManager();
    if (!pages->newPage(pages->currentIndex() + 1))
        return false;
    handOver(board, panelMode);
    pages->snapshot(3);
    refreshBoardPage(board);
    return true;
}

// The target is checked before the mode or selection is touched: from index 2 of 3 pages, a delta
// of 1 gives 3 and is refused. The mode is handed over before the switch, whereas boardNewPage
// does it after the page is made.
bool boardStepPage(BoardManage &board, int delta, int panelMode)
{
    board.cancelDrawing();
    PageMgr *pages = board.pageManager();
    const int target = pages->currentIndex() + delta;
    if (target < 0 || target >= pages->pageCount())
        return false;
    handOver(board, panelMode);
    board.dissolveSelection();
    if (!pages->switchPage(target))
        return false;
    pages->snapshot(1);
    refreshBoardPage(board, true);
    return true;
}

// The index goes to switchPage unchecked. Without a valid current page nothing is switched and the
// result is false, yet the snapshot is still taken.
bool boardSelectPage(BoardManage &board, int index)
{
    board.cancelDrawing();
    PageMgr *pages = board.pageManager();
    const int current = pages->currentIndex();
    bool switched = false;
    if (current >= 0 && current < pages->pageCount()) {
        board.dissolveSelection();
        switched = pages->switchPage(index);
        refreshBoardPage(board, switched);
    }
    pages->snapshot(1);
    return switched;
}

// The result tells whether the page mode differs after the deletion, not whether a page was
// deleted.
bool boardDeletePage(BoardManage &board, int index)
{
    PageMgr *pages = board.pageManager();
    const int mode = pages->pageMode();
    pages->deletePage(index);
    refreshBoardPage(board);
    return pages->pageMode() != mode;
}

int boardSwapPages(BoardManage &board, int selected, int other)
{
    board.pageManager()->swapPages(selected, other);
    return other;
}

// Suffixes are compared case-sensitively, and an unknown one gives Failed. A failed load of a wb
// or wbb file leaves the office suffix alone; a note that is already open returns before the
// suffix is changed.
int openBoardDocument(BoardManage &board, const QString &path)
{
    BoardFile *file = board.boardFile();
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("wb") || suffix == QLatin1String("wbb")) {
        const int result = file->load(path);
        if (result != BoardFile::Failed)
            file->setOfficeSuffix(QString());
        return result;
    }
    if (suffix == QLatin1String("wbm")) {
        const QString document = file->noteDocumentPath(path);
        if (document.isEmpty())
            return BoardFile::Failed;
        if (path == file->currentFile())
            return BoardFile::AlreadyOpen;
        // Without the converter the note's pages come without their office pictures.
        file->setOfficeSuffix(QFileInfo(document).suffix());
        return file->loadNote(path);
    }
    return BoardFile::Failed;
}

// Breaks and tabs are removed, not turned into spaces, so "a\r\nb" becomes "ab".
QString cleanLessonTitle(const QString &title)
{
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\t]+"));
    QString clean = title;
    return clean.remove(breaks);
}

// Dots are refused only at the ends, so "a.b" passes and "a." does not. The device names must
// match the whole title: "con" is refused, "console" passes.
bool isValidLessonTitle(const QString &title)
{
    // A backslash is refused too: the title names a folder and must not reach outside it.
    static const QRegularExpression refused(QStringLiteral(
        "^\\.+|\\.+$|^con$|^com[1-9]$|^lpt[1-9]$|[|/:*?\"<>\\\\]"));
    if (title.isEmpty() || title.endsWith(QLatin1Char(' ')))
        return false;
    return !refused.match(title).hasMatch();
}

// Only the last suffix is cut, then the remaining dots go: "/x/a.b.wbb" gives "ab". A name such as
// ".wbb" gives an empty title.
QString fallbackLessonTitle(const QString &currentFile)
{
    QString name = QFileInfo(currentFile).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name.remove(QLatin1Char('.'));
}

// With no office path, an open file gives its name up to the first dot, without a suffix. An
// office path ending in "wb" drops the current file and so asks for a title, as does having no
// current file; "/x/t.ppt" with a file open gives "t.ppt". An empty answer returns an empty name.
QString proposeSaveName(const QString &officePath, const QString &currentFile,
                        const std::function<QString()> &askTitle,
                        const std::function<void()> &clearCurrent)
{
    QString name = officePath;
    QString current = currentFile;
    if (name.isEmpty()) {
        name = current;
        if (!name.isEmpty())
            return QFileInfo(name).baseName();
    }
    if (QFileInfo(name).suffix() == QLatin1String("wb")) {
        current.clear();
        if (clearCurrent)
            clearCurrent();
    }
    if (current.isEmpty()) {
        const QString title = askTitle ? askTitle() : QString();
        if (title.isEmpty())
            return QString();
        name = title + QStringLiteral(".wbb");
    }
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

// The suffix is appended, not exchanged: "a.ppt" becomes "a.ppt.wbb".
QString withBoardSuffix(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("wb") || suffix == QLatin1String("wbb"))
        return path;
    return path + QStringLiteral(".wbb");
}

// The closing slash is kept. Without a slash lastIndexOf gives -1, so the result is empty.
QString folderOfFile(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString lessonFolderPath(const QString &base, const QString &title)
{
    QString folder = base + QLatin1Char('/') + title + QLatin1Char('/');
    return folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The result lists only what this call copied; recordings that are missing or already up to date
// in the folder are left out.
QStringList copyRecordingsInto(const QString &folder, const QStringList &recordings)
{
    QDir().mkpath(folder);
    QStringList copied;
    for (const QString &recording : recordings) {
        const QFileInfo source(recording);
        if (!source.isFile())
            continue;
        const QString target = QDir(folder).filePath(source.fileName());
        const QFileInfo existing(target);
        if (existing.exists()) {
            if (existing.lastModified() >= source.lastModified())
                continue;
            // QFile::copy does not overwrite, so the older copy has to go first.
            if (!QFile::remove(target))
                continue;
        }
        if (QFile::copy(recording, target))
            copied << target;
    }
    return copied;
}

// A widget the dialog does not have gives an empty string.
LessonDetails lessonDetailsOf(const FileOperateManger &dialog)
{
    LessonDetails details;
    details.title = dialog.name;
    details.subject = dialog.subjectLabel ? dialog.subjectLabel->text() : QString();
    details.version = dialog.versionLabel ? dialog.versionLabel->text() : QString();
    details.grade = dialog.gradeLabel ? dialog.gradeLabel->text() : QString();
    details.fascicle = dialog.volumeBox ? dialog.volumeBox->currentText() : QString();
    details.chapter = dialog.chapterLabel ? dialog.chapterLabel->text() : QString();
    details.period = dialog.periodBox ? dialog.periodBox->currentText() : QString();
    return details;
}

// The order is both the line order in the file and the order of the values in writeLessonIni;
// change them together.
QStringList lessonIniKeys()
{
    return {QStringLiteral("PreTitle"), QStringLiteral("PreSubject"),
            QStringLiteral("PreVersion"), QStringLiteral("PreGrade"),
            QStringLiteral("PreFascicle"), QStringLiteral("PreChapter"),
            QStringLiteral("PrePeriod")};
}

// QSettings writes a group's keys sorted; the entry's lines are put back in key order,
// the array size after them.
static bool orderLessonEntry(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    const QStringList keys = lessonIniKeys();
    QList<QByteArray> out;
    QList<QByteArray> entry;
    bool inGroup = false;
    // Lines matching none of the keys, such as the array size, rank 7, behind the seven keys at 0
    // to 6. The entry is cleared afterwards, so flushing again adds nothing.
    auto flush = [&]() {
        std::stable_sort(entry.begin(), entry.end(), [&](const QByteArray &a, const QByteArray &b) {
            auto rank = [&](const QByteArray &line) {
                for (int k = 0; k < keys.size(); ++k) {
                    if (line.startsWith("1\\" + keys.at(k).toLatin1() + '='))
                        return k;
                }
                return int(keys.size());
            };
            return rank(a) < rank(b);
        });
        out += entry;
        entry.clear();
    };
    for (const QByteArray &line : lines) {
        if (line.startsWith('[')) {
            if (inGroup)
                flush();
            inGroup = line.trimmed() == "[PrepareLesson]";
            out << line;
        } else if (inGroup && !line.trimmed().isEmpty()) {
            entry << line;
        } else {
            if (inGroup)
                flush();
            out << line;
        }
    }
    if (inGroup)
        flush();
    // QSaveFile replaces the file only on commit, so a failed write leaves the one QSettings made.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(out.join('\n'));
    return file.commit();
}

bool writeLessonIni(const QString &path, const LessonDetails &details)
{
    if (path.isEmpty())
        return false;
    QString file = path;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Removing the old file keeps its other keys from being merged into the new one.
    if (QFileInfo::exists(file))
        QFile::remove(file);
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.beginWriteArray(QStringLiteral("PrepareLesson"));
        settings.setArrayIndex(0);
        const QStringList keys = lessonIniKeys();
        const QStringList values{details.title, details.subject, details.version, details.grade,
                                 details.fascicle, details.chapter, details.period};
        for (int k = 0; k < keys.size(); ++k)
            settings.setValue(keys.at(k), values.at(k));
        settings.endArray();
        // The sync forces the write now, so that status can report a failure. The block then ends
        // the QSettings object before the file is rewritten.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
    return orderLessonEntry(file);
}
