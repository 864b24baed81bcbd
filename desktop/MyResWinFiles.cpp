// What the list does with the files: opening, deleting, a finished download and the
// board's insert.
#include "desktop/MyResWin.h"

#include "board/BoardManage.h"
#include "board/Widget.h"
#include "cloud/CloudApiCounting.h"
#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/addResToBoard.h"
#include "desktop/deskMsgBar.h"
#include "main/ProgramGlobals.h"
#include "platform/ProgramLauncher.h"
#include "platform/PromptService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QSqlQuery>
#include <QUrl>

namespace {

// Shows a modal message in the middle of the screen and returns once it is closed. The box is
// placed before exec, which does not return until then.
void myResWinMessage(QWidget *parent, const QString &picture, const QString &text)
{
    auto *box = new deskMsgBar(parent, 0, picture, text, false);
    box->move((ScreenWidth - box->width()) / 2, (ScreenHeight - box->height()) / 2);
    PromptService::exec(box, text);
    delete box;
}

// The closing slash does no harm to isInsideResourceFolder, which takes the canonical form first.
QString myResWinResourceRoot()
{
    return AppDirPath + QStringLiteral("/kovaResource/");
}

}

LocalOpenKind localOpenKind(const QString &path)
{
    // Each suffix is compared with the end of the path, so ".rm" does not take "a.rmvb" and the
    // order of the list does not matter.
    static const QStringList media{".avi", ".rmvb", ".mpg", ".mpeg", ".mp4", ".rm", ".mp3", ".wav", ".flv"};
    if (path.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive))
        return LocalOpenKind::Flash;
    for (const QString &suffix : media) {
        if (path.endsWith(suffix, Qt::CaseInsensitive))
            return LocalOpenKind::Media;
    }
    return LocalOpenKind::Other;
}

bool isInsideResourceFolder(const QString &path, const QString &resourceRoot)
{
    // The canonical form resolves links and "..", so a path cannot lead out of the folder
    // unnoticed. It is empty when the entry does not exist, and that counts as outside.
    const QString root = QFileInfo(resourceRoot).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    if (root.isEmpty() || file.isEmpty())
        return false;
    // The added slash keeps neighbours out: "/app/kovaResource2/a.mp4" begins with
    // "/app/kovaResource" but not with "/app/kovaResource/". The root itself is not inside either.
    return file.startsWith(root + QLatin1Char('/'));
}

void MyResWin::openLocalResource(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    switch (localOpenKind(path)) {
    case LocalOpenKind::Flash:
        // One argument: a quote in a downloaded file's name cannot add another.
        if (!ProgramLauncher::startDetached(QStringLiteral("TZFlashPlay.exe"), {path}))
            qWarning("local resource list: the Flash player did not start");
        break;
    case LocalOpenKind::Media:
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            myResWinMessage(this, QStringLiteral(":/images/MsgBar.png"),
                            tr("\n\nPlease choose the right players.\n"));
        }
        break;
    case LocalOpenKind::Other:
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            qWarning("local resource list: nothing opens %s", qPrintable(QFileInfo(path).fileName()));
        break;
    }
}

void MyResWin::dropFromPendingSync(const QString &id)
{
    if (!desktopPanel)
        return;
    // Walked from the end over a copy, because the panel is told an index. With matches at 1 and
    // 3, taking 3 first leaves 1 pointing at the right entry.
    const QList<RESOURCES_INFO> pending = desktopPanel->syncResList();
    for (int i = pending.size() - 1; i >= 0; --i) {
        if (pending.at(i).id == id)
            desktopPanel->sltmoveOneResSysnc(i);
    }
}

void MyResWin::removeLocalResource(QString id, QString path, QString imagePath)
{
    // The open synchronisation window drops the id itself once it listens; until then
    // the panel's pending list does not keep it either.
    if (desktopPanel && desktopPanel->isSyncWindowOpen()
        && isSignalConnected(QMetaMethod::fromSignal(&MyResWin::checkSyncListExist)))
        emit checkSyncListExist(id);
    else
        dropFromPendingSync(id);
    // The list is filled again whatever this returns; if the file could not be deleted its row is
    // still in the table and shows up again.
    deleteLocalResource(id, path, imagePath);
    m_matchCount = 0;
    refreshResourceList(m_curType);
}

bool MyResWin::deleteLocalResource(const QString &id, const QString &path, const QString &imagePath)
{
    const QString root = myResWinResourceRoot();
    // A file already gone is no failure, its row is still removed. A file outside the resource
    // folder stays on disk while its row goes. If deleting fails, the method leaves before the row
    // and the stored id are touched, so the user can try again.
    if (QFileInfo::exists(path)) {
        if (!isInsideResourceFolder(path, root)) {
            qWarning("local resource list: %s lies outside the resource folder and stays",
                     qPrintable(QDir::toNativeSeparators(path)));
        } else if (!QFile::remove(path)) {
            myResWinMessage(
                this, desktopPanel ? desktopPanel->messageBoxPicture() : QStringLiteral(":/images/MsgBar.png"),
                tr("\n\nResource to delete failure, if the file is in use, please turn off to try again.\n"));
            return false;
        }
    }
    const QString user = userId();
    dataBaseConn conn;
    // Asked for while the row is still in the table, since the delete below takes it away.
    const QString kind = conn.localResourceKind(user, id);
    CloudApi::updateSyncRes(user, id, kind);
    QSqlQuery remove(conn.database());
    remove.prepare(QStringLiteral("delete from LOCAL_RESOURCES where resource_id=? and user_name=?"));
    remove.addBindValue(id);
    remove.addBindValue(user);
    if (!remove.exec())
        qWarning("local resource list: the row of %s stays", qPrintable(id));

    // Page 0 asks for the count alone. It is taken after the delete: on page 2 with 21 rows, 20
    // remain, which fit one page, so the list goes back to page 1.
    const int remaining = selectLocalResourcePage(user, m_curType, m_curKey, 0, PageSize).matchCount;
    m_curPage = pageAfterLocalDelete(m_curPage, remaining, PageSize);
    // removeAll, because sltOverDownloadResource adds an id without looking for it first.
    m_resourceIds.removeAll(id);
    // The picture comes last and does not affect the result; the resource counts as deleted even
    // if its picture stays.
    if (QFileInfo::exists(imagePath)) {
        if (isInsideResourceFolder(imagePath, root))
            QFile::remove(imagePath);
        else
            qWarning("local resource list: picture %s lies outside the resource folder and stays",
                     qPrintable(QDir::toNativeSeparators(imagePath)));
    }
    return true;
}

void MyResWin::sltOverDownloadResource(QString id)
{
    // A finished download ends the remove mode, through setRemoveFlag so that the QML list hears
    // of it. The list is not read again here; a new row appears with the next refill.
    if (m_removeFlag == QLatin1String("remove"))
        setRemoveFlag(QStringLiteral("normal"));
    m_resourceIds << id;
}

void MyResWin::addResToBoard(QString path)
{
    // The cast gives null when the panel's parent is not a Widget, and the board then falls back
    // to CurrentBoard. The leading :: in the call below is needed: without it the name would find
    // this slot and not the free function.
    auto *window = desktopPanel ? qobject_cast<Widget *>(desktopPanel->parentWidget()) : nullptr;
    BoardManage *board = window && window->board() ? window->board() : CurrentBoard;
    ::addResToBoard(board, window, path);
}
