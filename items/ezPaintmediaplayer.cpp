#include "items/ezPaintmediaplayer.h"

#include "board/ItemClassTable.h"
#include "board/ezItemStore.h"
#include "items/axWidget.h"
#include "items/PageFolderFiles.h"

#include <QDataStream>

namespace {
const QRect BrowserGeometry(QPoint(200, 300), QPoint(1000, 900));
}

KOVA_JOIN_ITEM_TABLE(ezPaintmediaplayer)
{
    ItemClass c = itemClassOf<ezPaintmediaplayer>();
    c.createInserted = [](const ItemInsert &insert) -> std::unique_ptr<ezPaint> {
        return std::make_unique<ezPaintmediaplayer>(insert.source, insert.x, insert.y);
    };
    c.contentText = [](const ezPaint &item) {
        return static_cast<const ezPaintmediaplayer &>(item).link;
    };
    ItemClassTable::join(ezPaintmediaplayer::TypeCode, c);
}

ezPaintmediaplayer::ezPaintmediaplayer()
{
    m_typeCode = TypeCode;
    icon.load(QStringLiteral(":/images/b_mediaIcon.png"));
}

ezPaintmediaplayer::ezPaintmediaplayer(const QString &link, int x, int y)
    : LabelItem(x, y)
{
    m_typeCode = TypeCode;
    icon.load(QStringLiteral(":/images/b_mediaIcon.png"));
    this->link = link;
    fileName = nameAfterLastSlash(link);
    sizeLabelFor(labelText());
    setLink(link, x, y);
    m_history.beginRecord(ezOpRecord::Drawn);
    m_history.commitRecord();
}

ezPaintmediaplayer::ezPaintmediaplayer(const ezPaintmediaplayer &other)
    : LabelItem(other)
{
    m_typeCode = TypeCode;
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

void ezPaintmediaplayer::playInBrowser()
{
    delete m_browser.data();
    m_browser = new axWidget(nullptr, Qt::Tool);
    m_browser->setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setGeometry(BrowserGeometry);
    m_browser->setWindowTitle(QString());
    m_browser->Navigate(link);
    m_browser->show();
    m_browser->raise();
}
