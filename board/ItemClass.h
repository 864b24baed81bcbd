#ifndef ITEMCLASS_H
#define ITEMCLASS_H

#include "board/ezPaint.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

struct ToolContext;
class QDataStream;
class QWidget;

// What the insert commands hand to the constructor of a picture, animated picture,
// media, Flash, office or rich-text item.
struct ItemInsert
{
    QString source;       // file path or address
    QImage picture;       // a picture item made from a picture rather than a file
    QString html;         // rich text
    int x = 0;
    int y = 0;
    int maxWidth = 0;     // rich text: the largest size its laid-out text may take
    int maxHeight = 0;
    QWidget *window = nullptr;   // the board window, for items that need a parent
};

// The constructors and accessors one item class hands to the item table
// (board/ItemClassTable.h). Only create and clone are needed by every class; the rest
// are filled by the classes the item store asks about.
struct ItemClass
{
    // The default constructor: an empty item a stored record is read into.
    std::function<std::unique_ptr<ezPaint>()> create;
    // The copy constructor (copy, cut, paste, clone and group members).
    std::function<std::unique_ptr<ezPaint>(const ezPaint &)> clone;
    // The item a pen press makes with one of the class's drawing tools; x, y is the
    // context's press position.
    std::function<std::unique_ptr<ezPaint>(int tool, const ToolContext &, const PenStyle &,
                                           bool smallEraser)> createForTool;
    // The insert constructor (pictures, media, Flash, office, rich text).
    std::function<std::unique_ptr<ezPaint>(const ItemInsert &)> createInserted;
    // Reads a record stored under another type code the class stands in for (rich text
    // reads stored text boxes), whole, base record included.
    std::function<void(ezPaint &, int storedType, QDataStream &)> readStandIn;
    // The first text after the base part: a text box's text, the path or address of a
    // media, Flash or office item.
    std::function<QString(const ezPaint &)> contentText;

    // Group (427): built from selected items, its members and the ids they came from,
    // and whether it may be resized.
    std::function<std::unique_ptr<ezPaint>(const QList<ezPaint *> &)> groupFromItems;
    std::function<QList<ezPaint *>(const ezPaint &)> groupMembers;
    std::function<QVector<qint16>(const ezPaint &)> groupMemberIds;
    std::function<bool(const ezPaint &)> groupResizable;

    // Text box (405): a copy being edited again takes the text input box, the tool panel
    // and the page offset from the context and starts editing; index is the place of the
    // edited box in the drawing order.
    std::function<void(ezPaint &, const ToolContext &, int index)> startEditing;

    // Circle and ellipse (407, 408): the axis marks are shown.
    std::function<bool(const ezPaint &)> axisMarksShown;

    // Picture (420): transparency value 0..255 and saving the picture to a file.
    std::function<int(const ezPaint &)> pictureAlpha;
    std::function<void(ezPaint &, int)> setPictureAlpha;
    std::function<bool(const ezPaint &, const QString &)> savePicture;
};

// create and clone from T's default and copy constructors. An item that is not a T
// (a wrong type code) is not copied.
template <class T>
ItemClass itemClassOf()
{
    ItemClass c;
    c.create = [] { return std::unique_ptr<ezPaint>(std::make_unique<T>()); };
    c.clone = [](const ezPaint &item) -> std::unique_ptr<ezPaint> {
        const T *source = dynamic_cast<const T *>(&item);
        if (!source)
            return nullptr;
        return std::make_unique<T>(*source);
    };
    return c;
}

#endif
