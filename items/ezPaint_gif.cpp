/*
 * Shows an animated GIF as a still first frame painted on the page, with a separate player window
 * placed over the item's box. An inserted file is copied into the page folder, and both the frame
 * and the movie are then read through sourcePath(). An item read from a record has no player until
 * its first paint creates one. Dragging, clicking and undo work on the item's box and then hide,
 * move or restart the player to match.
 */
#include "items/ezPaint_gif.h"

#include "board/BoardView.h"
#include "board/ItemClassTable.h"
#include "items/PageFolderFiles.h"
#include "items/QGifWin.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

namespace {
const int PanMode = 4;
}

KOVA_JOIN_ITEM_TABLE(ezPaint_gif)
{
    ItemClass c;
    c.create = [] { return std::unique_ptr<ezPaint>(std::make_unique<ezPaint_gif>()); };
    c.createInserted = [](const ItemInsert &insert) -> std::unique_ptr<ezPaint> {
        return std::make_unique<ezPaint_gif>(insert.source, insert.x, insert.y, insert.window);
    };
    ItemClassTable::join(ezPaint_gif::TypeCode, c);
}

ezPaint_gif::ezPaint_gif()
{
    m_typeCode = TypeCode;
}

ezPaint_gif::ezPaint_gif(const QString &path, int atX, int atY, QWidget *window)
{
    m_typeCode = TypeCode;
    link = path;
    // The frame is read from the original path first because its size gives the box. The player is
    // opened last, when link already names the copy.
    m_frame = readBoundedPicture(path);
    m_frameLoaded = true;
    x = atX;
    y = atY;
    width = m_frame.width();
    height = m_frame.height();
    layOut();
    copyIntoPageFolder();
    recordInsertion();
    showGifWin(window);
}

// The player belongs to the board window; it goes with its item rather than play on over
// an empty page. A page writer may free items on its own thread, hence deleteLater.
ezPaint_gif::~ezPaint_gif()
{
    if (m_player)
        m_player->deleteLater();
}

void ezPaint_gif::copyIntoPageFolder()
{
    if (link.isEmpty())
        return;
    const QString folder = pageFolderPath();
    QDir().mkpath(folder);
    const QString source = link;
    link = freePageFolderName(folder, nameAfterLastSlash(source));
    QFile::copy(source, link);
}

QString ezPaint_gif::sourcePath() const
{
    // The page folder is searched by bare name, so a stored path such as a/b/cat.gif is looked up
    // as cat.gif in this board's own folder.
    const QString own = pageFolderPath() + nameAfterLastSlash(link);
    if (!link.isEmpty() && QFileInfo(own).isFile())
        return own;
    return QFileInfo(link).isFile() ? link : QString();
}

void ezPaint_gif::loadFrame()
{
    m_frame = readBoundedPicture(sourcePath());
    // Set even when no picture could be read, so paint() does not try the file again for that
    // reason.
    m_frameLoaded = true;
}

void ezPaint_gif::showGifWin(QWidget *parent)
{
    loadFrame();
    // m_created stays false on this path, so a later paint tries again with the board window.
    if (!parent)
        return;
    if (m_player)
        m_player->deleteLater();
    // A picture too large to show is not played either.
    m_player = new QGifWin(m_frame.isNull() ? QString() : sourcePath(), parent, this);
    // A string-based connect to a signal the parent lacks would fail with a runtime warning, so
    // the signal is looked up first.
    if (parent->metaObject()->indexOfSignal("closeGifPlayWin()") >= 0)
        QObject::connect(parent, SIGNAL(closeGifPlayWin()), m_player, SLOT(sltCloseMovie()));
    m_player->setWindowTitle(link);
    m_player->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    m_player->setGeometry(QRect(m_topLeft, m_frame.size()));
    m_player->setVisible(boardView().controllerMode() != PanMode);
    m_created = true;
}

// m_player is not cleared here, which lets undoRedo() start the movie again in the same window if
// it still exists.
void ezPaint_gif::stopPlayer()
{
    if (!m_created || !m_player)
        return;
    m_player->hide();
    m_player->releaseMovie();
    m_player->close();
}

void ezPaint_gif::closeGifWin()
{
    stopPlayer();
}

void ezPaint_gif::paint(QPainter *painter, int, int)
{
    if (m_deleted)
        return;
    if (!m_frameLoaded)
        loadFrame();
    painter->save();
    painter->drawImage(m_topLeft, m_frame);
    painter->restore();
    if (!m_created)
        showGifWin(boardView().boardWindow());
}

bool ezPaint_gif::dragEvent(QMouseEvent *event)
{
    QGifWin *player = m_player;
    // In a rerun the player is hidden, and the release below leaves its visibility alone.
    if (m_rerunning && player && player->isVisible())
        player->hide();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (player)
            player->hide();
        // The press has already hidden the player, so the release cannot tell from its visibility
        // whether to hide or show it; this flag decides. On a new item the first click sets it to
        // true and the player stays hidden, and the second sets it to false and shows the player.
        m_clickToggle = !m_clickToggle;
        break;
    case QEvent::MouseMove: {
        const QPoint d = event->pos() - m_lastPointer;
        x += d.x();
        y += d.y();
        m_dragMoved = true;
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_rerunning)
            break;
        if (m_dragMoved) {
            m_dragMoved = false;
            if (player) {
                // After a drag the player comes back at the new position, unless the user had
                // hidden it before.
                player->setVisible(!m_hiddenByUser);
                player->move(x, y);
            }
        } else if (player && player->isVisible()) {
            player->hide();
            m_hiddenByUser = true;
        } else if (m_clickToggle) {
            m_hiddenByUser = true;
        } else {
            if (player)
                player->show();
            m_hiddenByUser = false;
        }
        break;
    default:
        break;
    }
    return ezPaint::dragEvent(event);
}

// Takes the event without passing it to the base class, so the item is not turned.
bool ezPaint_gif::rotateEvent(QMouseEvent *)
{
    return true;
}

bool ezPaint_gif::undoRedo(bool undo)
{
    // The base class steps the history first, because the position below is read from the box it
    // leaves.
    const bool result = ezPaint::undoRedo(undo);
    // The player follows the box wherever the history put it.
    x = m_topLeft.x();
    y = m_topLeft.y();
    m_dragMoved = false;
    stopPlayer();
    // An undo that fails or leaves nothing further to undo keeps the player stopped.
    if (undo && (!result || !m_history.canStep(true)))
        return result;
    if (m_rerunning || !m_player)
        return result;
    m_player->startMovie(m_frame.isNull() ? QString() : sourcePath());
    m_player->move(x, y);
    m_player->show();
    return result;
}

void ezPaint_gif::writeTo(QDataStream &out) const
{
    // readFrom() takes the link part before the base part, so this order must match it.
    writeShape(out, link);
    ezPaint::writeTo(out);
}

void ezPaint_gif::readFrom(QDataStream &in)
{
    // If the link part cannot be read, the base part is not attempted.
    if (!readShape(in))
        return;
    ezPaint::readFrom(in);
}
