/*
 * Keeps a label item whose icon is looked up from its link, and stores it as the label's shape
 * followed by the base item's values, which reading takes back in the same order.
 */
#include "items/ezPaintOffice.h"

#include "board/ItemClassTable.h"
#include "items/PageFolderFiles.h"

#include <QDataStream>

namespace {
const int OfficeLabelGrow = 2;
}

KOVA_JOIN_ITEM_TABLE(ezPaintOffice)
{
    ItemClassTable::join(ezPaintOffice::TypeCode, labelItemClass<ezPaintOffice>());
}

ezPaintOffice::ezPaintOffice()
    : LabelItem(TypeCode, QStringLiteral(":/images/officeIcon.png"))
{
}

ezPaintOffice::ezPaintOffice(const QString &link, int x, int y)
    : LabelItem(TypeCode, officeIconPath(link), link, x, y)
{
    setLink(link, x, y);
    recordInsertion();
}

ezPaintOffice::ezPaintOffice(const ezPaintOffice &other)
    : LabelItem(other)
{
    m_typeCode = TypeCode;
    link = other.link;
    chooseIcon();
    setLink(other.link, other.x, other.y);
}

ezPaintOffice::~ezPaintOffice() = default;

void ezPaintOffice::chooseIcon()
{
    const QString path = officeIconPath(link);
    icon = path.isEmpty() ? QImage() : QImage(path);
}

// The icon is not chosen here: the constructors see to it, the copying one through chooseIcon.
void ezPaintOffice::setLink(const QString &text, int atX, int atY)
{
    link = text;
    placeLabel(atX, atY, OfficeLabelGrow);
    setDocumentValues();
}

void ezPaintOffice::writeTo(QDataStream &out) const
{
    writeShape(out, link);
    ezPaint::writeTo(out);
}

void ezPaintOffice::readFrom(QDataStream &in)
{
    if (!readLabelShape(in))
        return;
    // chooseIcon works from the link, so it has to wait until the label's shape has been read.
    chooseIcon();
    setLabelSize(QSize(width, height));
    ezPaint::readFrom(in);
}
