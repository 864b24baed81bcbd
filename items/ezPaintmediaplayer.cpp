/*
 * Shows a media link as a labelled icon and can open it in a web window. Setting the link also
 * places the label, in the constructors as well as later. Web addresses are kept as read from a
 * page, while other links are resolved to a file of the board.
 */
#include "items/ezPaintmediaplayer.h"

#include "board/ItemClassTable.h"
#include "board/ezItemStore.h"
#include "items/axWidget.h"
#include "items/PageFolderFiles.h"

#include <QDataStream>

namespace {
// A QRect built from two points includes both, so the window is 801 by 601.
const QRect MediaBrowserGeometry(QPoint(200, 300), QPoint(1000, 900));
}

KOVA_JOIN_ITEM_TABLE(ezPaintmediaplayer)
{
    ItemClassTable::join(ezPaintmediaplayer::TypeCode, labelItemClass<ezPaintmediaplayer>());
}

ezPaintmediaplayer::ezPaintmediaplayer()
    : LabelItem(TypeCode, QStringLiteral(":/images/b_mediaIcon.png"))
{
}

ezPaintmediaplayer::ezPaintmediaplayer(const QString &link, int x, int y)
    : LabelItem(TypeCode, QStringLiteral(":/images/b_mediaIcon.png"), link, x, y)
{
    setLink(link, x, y);
    recordInsertion();
}

ezPaintmediaplayer::ezPaintmediaplayer(const ezPaintmediaplayer &other)
    : LabelItem(other)
{
    m_typeCode = TypeCode;
    // The copy gets the link and its place, but not the browser window.
    setLink(other.link, other.x, other.y);
}

ezPaintmediaplayer::~ezPaintmediaplayer() = default;

void ezPaintmediaplayer::setLink(const QString &text, int atX, int atY)
{
    link = text;
    placeLabel(atX, atY, 0);
}

void ezPaintmediaplayer::writeTo(QDataStream &out) const
{
    writeShape(out, link);
    ezPaint::writeTo(out);
}

void ezPaintmediaplayer::readFrom(QDataStream &in)
{
    if (!readLabelShape(in))
        return;
    sizeLabelFor(fileName);
    if (!isWebAddress(link))
        link = resolveBoardFilePath();
    readPlayableRest(in, 0);
}

axWidget *ezPaintmediaplayer::browserWindow() const
{
    return m_browser;
}

void ezPaintmediaplayer::playInBrowser()
{
    // Closing the window deletes it and clears the QPointer, so this deletes either a window still
    // open or null.
    delete m_browser.data();
    // Created without a parent, so that its life does not hang on another widget.
    m_browser = new axWidget(nullptr, Qt::Tool);
    m_browser->setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setGeometry(MediaBrowserGeometry);
    m_browser->setWindowTitle(QString());
    m_browser->Navigate(link);
    m_browser->show();
    m_browser->raise();
}
