/*
 * Keeps the link of a Flash label and plays it, either through a player program run on a
 * flashthread or in a web window. A link containing a space is held in quotes in memory and stored
 * without them, so writeTo strips them and readFrom puts them back after resolving the path.
 * Playing replaces the link with the path that was found.
 */
#include "items/ezPaintFlash.h"

#include "board/BoardView.h"
#include "board/ItemClassTable.h"
#include "board/ezItemStore.h"
#include "items/PageFolderFiles.h"
#include "items/axWidget.h"
#include "items/flashthread.h"
#include "platform/WindowRaiser.h"

#include <QDataStream>
#include <QFile>
#include <QTimer>

namespace {
// Built from two corner points, both inside the rectangle, so the window is 753 wide and 581 high.
const QRect FlashBrowserGeometry(QPoint(200, 300), QPoint(952, 880));
const QString PlayerProgram = QStringLiteral("TZFlashPlay.exe");
// The Flash and office boxes reach this far past their label.
const int FlashLabelGrow = 2;
const QLatin1Char Quote('"');
int s_raiseDelayMs = ezPaintFlash::RaiseDelayMs;

QString quoted(const QString &text)
{
    return Quote + text + Quote;
}

// Each end is handled by itself, so a lone quote goes too, whereas unquotedFlashLink removes only
// a matching pair.
QString withoutQuotes(QString text)
{
    if (text.startsWith(Quote))
        text.remove(0, 1);
    if (text.endsWith(Quote))
        text.chop(1);
    return text;
}
}

KOVA_JOIN_ITEM_TABLE(ezPaintFlash)
{
    ItemClassTable::join(ezPaintFlash::TypeCode, labelItemClass<ezPaintFlash>());
}

QString unquotedFlashLink(const QString &link)
{
    if (link.size() >= 2 && link.startsWith(Quote) && link.endsWith(Quote))
        return link.mid(1, link.size() - 2);
    return link;
}

QString flashMoviePath(const QString &link, const QString &boardFile)
{
    QString t = QString(link).remove(QStringLiteral("board|"));
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The quotes go after the marker, which could otherwise stand in front of the opening one and
    // hide it.
    t = withoutQuotes(t);
    if (!QFile::exists(t)) {
        const QString board = QString(boardFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Only the folder changes: C:/media/a.swf with the board D:/lessons/one.wbb becomes
        // D:/lessons/a.swf. The new path is not tested for existence.
        if (board.endsWith(QLatin1String(".wbb")))
            t = board.left(board.lastIndexOf(QLatin1Char('/'))) + QLatin1Char('/')
                + nameAfterLastSlash(t);
    }
    return t;
}

void ezPaintFlash::setRaiseDelay(int ms)
{
    // A negative value restores the default; zero is kept as no delay.
    s_raiseDelayMs = ms < 0 ? int(RaiseDelayMs) : ms;
}

ezPaintFlash::ezPaintFlash()
    : LabelItem(TypeCode, QStringLiteral(":/images/b_flashIcon.png"))
{
}

ezPaintFlash::ezPaintFlash(const QString &link, int x, int y)
    : LabelItem(TypeCode, QStringLiteral(":/images/b_flashIcon.png"), link, x, y)
{
    setLink(link, x, y);
    recordInsertion();
}

// The player thread is not shared: the copy makes its own at its first play.
ezPaintFlash::ezPaintFlash(const ezPaintFlash &other)
    : LabelItem(other)
{
    m_typeCode = TypeCode;
    // The copied link is quoted already where it needs to be.
    link = other.link;
    placeLabel(other.x, other.y, FlashLabelGrow);
    setDocumentValues();
}

// Defined here, where flashthread is a complete type, as the unique_ptr needs to delete it.
ezPaintFlash::~ezPaintFlash() = default;

void ezPaintFlash::setLink(const QString &text, int atX, int atY)
{
    link = text.contains(QLatin1Char(' ')) ? quoted(text) : text;
    placeLabel(atX, atY, FlashLabelGrow);
    setDocumentValues();
}

void ezPaintFlash::writeTo(QDataStream &out) const
{
    writeShape(out, link.contains(QLatin1Char(' ')) ? unquotedFlashLink(link) : link);
    ezPaint::writeTo(out);
}

void ezPaintFlash::readFrom(QDataStream &in)
{
    if (!readLabelShape(in))
        return;
    sizeLabelFor(fileName);
    // Resolving comes before quoting, because the resolved path decides whether there is a space
    // to quote.
    if (!isWebAddress(link))
        link = resolveBoardFilePath();
    if (link.contains(QLatin1Char(' ')))
        link = quoted(link);
    readPlayableRest(in, FlashLabelGrow);
}

void ezPaintFlash::play()
{
    const QString movie = flashMoviePath(link, boardView().boardFilePath());
    link = movie.contains(QLatin1Char(' ')) ? quoted(movie) : movie;
    // Made here, on the GUI thread, whose event loop runs the raise below; a page reader
    // may have made the item on a thread of its own.
    if (!m_thread)
        m_thread = std::make_unique<flashthread>();
    // Waits for an earlier run to end, since its program and arguments must not change under it
    // and starting a running thread does nothing. A thread not yet started returns at once.
    m_thread->wait();
    m_thread->program = PlayerProgram;
    m_thread->arguments = QStringList{movie};
    m_thread->start(QThread::InheritPriority);
    // The player titles its window with the movie's name once it is up.
    const QString title = nameAfterLastSlash(movie);
    // The thread object is the timer's context, so a raise still pending is dropped if the item is
    // destroyed first. The title is captured by value because play() has returned by then.
    QTimer::singleShot(s_raiseDelayMs, m_thread.get(), [title] { raiseWindowByTitle(title); });
}

QWidget *ezPaintFlash::playInBrowser()
{
    auto *browser = new axWidget(boardView().boardWindow(), Qt::Window);
    // The window deletes itself when closed, so the returned pointer is good only until then.
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->Navigate(unquotedFlashLink(link));
    browser->setGeometry(FlashBrowserGeometry);
    browser->show();
    return browser;
}
