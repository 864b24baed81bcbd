#ifndef LABELITEM_H
#define LABELITEM_H

#include "board/ItemClass.h"
#include "items/LinkedShapeItem.h"

#include <QFont>
#include <QImage>
#include <QSize>

// The media, Flash and office items: a document the board does not show itself, shown as
// a small label of an icon and the document's file name. They are moved, never turned
// or resized.
class LabelItem : public LinkedShapeItem
{
public:
    enum : int { LabelHeight = 21, LabelPadding = 20, HiddenPrefixLength = 34 };

    void paint(QPainter *painter, int dx, int dy) override;
    bool rotateEvent(QMouseEvent *event) override;
    bool cornerResizeEvent(QMouseEvent *event, int corner) override;
    bool edgeResizeEvent(QMouseEvent *event, int edge) override;

    // The link at the open board file's folder when a file of its name is there.
    QString resolveBoardFilePath() const;
    // The text the label shows.
    QString labelText() const;

    QImage icon;
    QImage label;
    QFont font;
    QString fileName;

protected:
    // An empty item of the type with the icon; an item inserted at (x, y) with its link,
    // file name and label from the link.
    LabelItem(int typeCode, const QString &iconPath);
    LabelItem(int typeCode, const QString &iconPath, const QString &link, int x, int y);
    LabelItem(const LabelItem &other);

    // The four further values of the Flash and office items.
    void setDocumentValues();
    // A new, cleared label sized to a text in the label font.
    void sizeLabelFor(const QString &text);
    // A new, cleared label of that size, no larger than the screen.
    void setLabelSize(const QSize &size);
    // x, y and the size from the label, then the box.
    void placeLabel(int x, int y, int grow);
    // Reads the shape and takes the file name from the link; false when the record did
    // not read.
    bool readLabelShape(QDataStream &in);
    // The rest of a media or Flash record: the base record, and the box laid out anew
    // for pages older than the current layout.
    void readPlayableRest(QDataStream &in, int grow);

private:
    void renderLabel();
    bool m_labelDrawn = false;
};

// The item table's row of a label class: made from an inserted path or address, which is
// also its content text.
template <class T>
ItemClass labelItemClass()
{
    ItemClass c = itemClassOf<T>();
    c.createInserted = [](const ItemInsert &insert) -> std::unique_ptr<ezPaint> {
        return std::make_unique<T>(insert.source, insert.x, insert.y);
    };
    c.contentText = [](const ezPaint &item) { return static_cast<const T &>(item).link; };
    return c;
}

// The file name a label shows: all of it for a link marked "board|", else what follows
// its first 34 characters.
QString labelTextOf(const QString &link, const QString &fileName);
// The font of the labels, at 12 points.
QFont labelFont(QFont font);
// The icon of an office document by its suffix, compared exactly; none for another suffix.
QString officeIconPath(const QString &link);

#endif
