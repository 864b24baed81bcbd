#ifndef BOARDCOMMANDS_H
#define BOARDCOMMANDS_H

#include <QString>
#include <QStringList>

#include <functional>

class BoardManage;
class FileOperateManger;

// The page and file commands of the board window, over the board controller and its page
// and board-file managers. The window wraps them with its own bars, dialogs and showing;
// tests drive them without a window.

// The tool panel's board mode when there is no tool panel: the page keeps its own.
enum : int { NoToolPanel = -1 };

// The board mode a page takes when the board leaves it: 18 and 20 stay, any other takes
// the tool panel's.
int handedOverBoardMode(int pageMode, int panelMode);
// "<page>/<count>" with the page counted from 1.
QString pageIndicatorText(int index, int count);

// Ends a page move, then redraws the surface for the current page, unless the page was
// just shown (its render is in place or on its way).
void refreshBoardPage(BoardManage &board, bool pageShown = false);
// A new page after the current one; false when the tool panel is on a note board or the
// page manager refused (an empty page gets no successor, a page that cannot be written
// is kept).
bool boardNewPage(BoardManage &board, int panelMode);
// One page back (-1) or on (+1); false on the first or last page.
bool boardStepPage(BoardManage &board, int delta, int panelMode);
// To the page of that index; false when it is the current one or no page.
bool boardSelectPage(BoardManage &board, int index);
// Deletes a page (the only page stays); answers whether the page's board mode changed.
bool boardDeletePage(BoardManage &board, int index);
// Exchanges two pages; answers the index to show afterwards (the one swapped with).
int boardSwapPages(BoardManage &board, int selected, int other);
// Opens a board (".wb", ".wbb") or note (".wbm") file: 0 or 1 when a board was opened,
// 2 when it is the open one already, -1 when it failed (the board stays as it was).
int openBoardDocument(BoardManage &board, const QString &path);

// Lesson titles. Line breaks and tabs go; then a title is refused when empty, made of or
// framed by dots, a device name (con, com1-9, lpt1-9), holding | / : * ? " < > or ending
// in a space.
QString cleanLessonTitle(const QString &title);
bool isValidLessonTitle(const QString &title);
// The title offered again after a refused one: the open board's file name less its
// suffix, without dots.
QString fallbackLessonTitle(const QString &currentFile);

// The name a save proposes. officePath is the office document the board annotates,
// currentFile the open board file; askTitle shows the lesson-save question and answers
// the title, or an empty text when the teacher did not choose to save.
// A name that ends in ".wb" forgets the open board's path (clearCurrent) and asks too.
QString proposeSaveName(const QString &officePath, const QString &currentFile,
                        const std::function<QString()> &askTitle,
                        const std::function<void()> &clearCurrent = {});
// A board file path keeps ".wb" or ".wbb"; anything else gets ".wbb".
QString withBoardSuffix(const QString &path);
// The folder of a file, with its last '/'.
QString folderOfFile(const QString &path);
// base/title/ with every '\' as '/'.
QString lessonFolderPath(const QString &base, const QString &title);

// Copies the recordings into the folder (made when missing). A file of the same name
// there is replaced only when it is older than the recording. Answers the files copied.
QStringList copyRecordingsInto(const QString &folder, const QStringList &recordings);

// What the lesson-details file keeps of the lesson-save window.
struct LessonDetails
{
    QString title;
    QString subject;
    QString version;
    QString grade;
    QString fascicle;
    QString chapter;
    QString period;
};
LessonDetails lessonDetailsOf(const FileOperateManger &dialog);
// The lesson-details file: group "PrepareLesson" as a one-entry QSettings array, its keys
// in the order PreTitle, PreSubject, PreVersion, PreGrade, PreFascicle, PreChapter,
// PrePeriod. An existing file is replaced. False when it could not be written.
bool writeLessonIni(const QString &path, const LessonDetails &details);
// The keys of the lesson-details entry, in file order.
QStringList lessonIniKeys();

#endif
