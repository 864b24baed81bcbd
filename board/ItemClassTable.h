#ifndef ITEMCLASSTABLE_H
#define ITEMCLASSTABLE_H

#include "board/ItemClass.h"

#include <QVector>

#include <memory>

// The board's item factory: one row per item type code saying what the board may do
// with items of that code (create one when a page is read, copy one, keep one in a group)
// and which drawing tools make one. The rows are fixed here; an item class JOINS its row
// by handing over its constructors. A code no class has joined makes nothing.
//
// Joining, in the class's own .cpp:
//
//     #include "board/ItemClassTable.h"
//
//     KOVA_JOIN_ITEM_TABLE(Pencil)
//     {
//         ItemClass c = itemClassOf<Pencil>();          // default and copy constructors
//         c.createForTool = [](int tool, const ToolContext &context, const PenStyle &style,
//                              bool) -> std::unique_ptr<ezPaint> {
//             return std::make_unique<Pencil>(style, context.pressX, context.pressY, tool);
//         };
//         ItemClassTable::join(400, c);
//     }
//
// The macro must start its line. The build lists every KOVA_JOIN_ITEM_TABLE of board/
// and items/ (cmake/scan-item-joins.cmake) and the table runs them all before its first
// answer, so a class joins even where nothing else names it.
class ItemClassTable
{
public:
    // What a row allows.
    enum Use : int {
        StoreCreates = 1,   // the item store makes one for a stored type code
        StoreClones = 2,    // the item store copies one (copy, cut, paste, clone)
        GroupHolds = 4      // a group makes and copies one as its member
    };

    // Hands a class's constructors to the row of its type code, replacing an earlier join.
    // False for a code without a row.
    static bool join(int typeCode, const ItemClass &itemClass);
    // The row without a class again (tests).
    static void leave(int typeCode);
    // The joined class of a code, or null.
    static const ItemClass *joined(int typeCode);

    // The row's uses, 0 for a code without a row.
    static int uses(int typeCode);
    // The type code a drawing tool makes, 0 for a tool that makes no item.
    static int typeOfTool(int tool);
    // The class a stored record of that code is read into: rich text for a text box.
    static int readsAs(int storedType);

    // An empty item of the code for the store (StoreCreates) or a group (GroupHolds).
    static std::unique_ptr<ezPaint> create(int typeCode, Use use);
    // A copy by the item's own class for the store (StoreClones) or a group (GroupHolds).
    static std::unique_ptr<ezPaint> clone(const ezPaint &item, Use use);
    static std::unique_ptr<ezPaint> createForTool(int tool, const ToolContext &context,
                                                  const PenStyle &style, bool smallEraser);
    static std::unique_ptr<ezPaint> createInserted(int typeCode, const ItemInsert &insert);

    // The codes of every row, ascending.
    static QVector<int> typeCodes();
};

// Defines the join function of one item class; see ItemClassTable.
#define KOVA_JOIN_ITEM_TABLE(Name) void kovaJoinItemTable_##Name()

#endif
