/*
 * Provides fake board items and the ItemClass rows that join them to ItemClassTable, so that board
 * code can create, clone, group and read items without the real item classes. A row is a set of
 * lambdas; the table's callers reach them through the type code, and the probe they build notes in
 * madeBy which route made it. Probes from probeClass rows share one death counter, which their
 * destructors raise. Rows must be joined before use, and a group copies its members through the
 * same table, so the members' rows have to be there as well.
 */
#ifndef ITEMTABLEPROBES_H
#define ITEMTABLEPROBES_H

#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ToolContext.h"
#include "tests/board/ItemProbe.h"

#include <QDataStream>
#include <QRect>

#include <climits>
#include <memory>
#include <vector>

// Stand-ins for the item classes, joined to the item table by the tests.

// An item of any type code whose own field is a text written before the base record.
// It tells how it was made and reports its destruction.
class TableProbe : public ItemProbe
{
public:
    explicit TableProbe(int type = 400, int x = 0, int y = 0) : ItemProbe(x, y)
    {
        setTypeCode(type);
    }
    // Of its own fields only the text and the death counter are taken over; tool, style and the
    // notes about reading start again at their defaults. Because the counter goes along, a probe
    // and its clone add 2 to it when both are gone.
    TableProbe(const TableProbe &other)
        : ItemProbe(other), text(other.text), madeBy(QStringLiteral("copy")),
          deathFlag(other.deathFlag)
    {
        setTypeCode(other.typeCode());
    }
    ~TableProbe() override
    {
        if (deathFlag)
            ++*deathFlag;
    }

    void writeTo(QDataStream &out) const override
    {
        // The text goes ahead of the base record and readFrom takes both back in that order. The
        // stream carries no field names, so a change on one side alone would shift everything read
        // after it.
        out << text;
        ezPaint::writeTo(out);
    }
    void readFrom(QDataStream &in) override
    {
        // Noted before the first byte is taken, so a test can tell the mode and format of a read
        // even if that read fails.
        sawProbing = isProbing();
        readFormat = recordFormat();
        if (readLog)
            *readLog << QStringLiteral("%1 probing %2 format %3").arg(typeCode())
                            .arg(isProbing()).arg(recordFormat());
        in >> text;
        ezPaint::readFrom(in);
    }

    QString text;
    QString madeBy = QStringLiteral("default");
    int tool = 0;
    bool smallEraser = false;
    PenStyle style;
    bool sawProbing = false;
    int readFormat = 0;
    int *deathFlag = nullptr;
    QStringList *readLog = nullptr;
};

// Counts probe destructions of every probe the joined classes make.
inline int &probeDeaths()
{
    // A static local of an inline function is one object for the whole program. Nothing here sets
    // it back to 0, so it adds up across tests.
    static int deaths = 0;
    return deaths;
}

inline ItemClass probeClass(int type)
{
    ItemClass c;
    c.create = [type]() -> std::unique_ptr<ezPaint> {
        auto item = std::make_unique<TableProbe>(type);
        item->deathFlag = &probeDeaths();
        return item;
    };
    // An item that is not a TableProbe gives null instead of a wrong copy.
    c.clone = [](const ezPaint &item) -> std::unique_ptr<ezPaint> {
        const auto *probe = dynamic_cast<const TableProbe *>(&item);
        return probe ? std::make_unique<TableProbe>(*probe) : nullptr;
    };
    c.createForTool = [type](int tool, const ToolContext &context, const PenStyle &style,
                             bool smallEraser) -> std::unique_ptr<ezPaint> {
        auto item = std::make_unique<TableProbe>(type, context.pressX, context.pressY);
        item->madeBy = QStringLiteral("tool");
        item->tool = tool;
        item->style = style;
        item->smallEraser = smallEraser;
        item->deathFlag = &probeDeaths();
        return item;
    };
    c.createInserted = [type](const ItemInsert &insert) -> std::unique_ptr<ezPaint> {
        auto item = std::make_unique<TableProbe>(type, insert.x, insert.y);
        item->madeBy = QStringLiteral("insert");
        // The html wins when an insert carries both; the source is kept only when the html is
        // empty.
        item->text = insert.html.isEmpty() ? insert.source : insert.html;
        item->deathFlag = &probeDeaths();
        return item;
    };
    c.contentText = [](const ezPaint &item) {
        const auto *probe = dynamic_cast<const TableProbe *>(&item);
        return probe ? probe->text : QString();
    };
    return c;
}

// The rich-text stand-in reads a stored text box: old box, text, base record; then takes
// its colour and font over the text.
inline ItemClass richTextProbeClass()
{
    ItemClass c = probeClass(432);
    c.readStandIn = [](ezPaint &item, int storedType, QDataStream &in) {
        auto &probe = static_cast<TableProbe &>(item);
        QRect oldBox;
        QString text;
        in >> oldBox >> text;
        // Calls the base reader directly: TableProbe::readFrom would take a second text from the
        // stream, but this record's text has already been read.
        probe.ezPaint::readFrom(in);
        probe.text = text;
        probe.madeBy = QStringLiteral("read %1 as rich text, %2").arg(storedType)
                           .arg(probe.colour().name());
    };
    return c;
}

// A group stand-in: its own copies of the items it was built from (groups flattened),
// their ids, and whether it may be resized (no stroke, fill, spray or text box member).
class GroupProbe : public TableProbe
{
public:
    GroupProbe() : TableProbe(427) {}
    explicit GroupProbe(const QList<ezPaint *> &items) : TableProbe(427)
    {
        resizable = true;
        // The corners start inside out so that the first member sets both. Members (2,3)-(12,13)
        // and (5,1)-(8,20) end as low (2,1) and high (12,20).
        QPoint low(INT_MAX, INT_MAX), high(INT_MIN, INT_MIN);
        for (ezPaint *item : items) {
            // The id is that of the item handed in, so a group adds its own id and not those of
            // its members. It is noted even if the copy below is refused.
            memberIds << qint16(item->itemId());
            QList<ezPaint *> candidates;
            if (const auto *group = dynamic_cast<const GroupProbe *>(item)) {
                for (const auto &m : group->members)
                    candidates << m.get();
            } else {
                candidates << item;
            }
            for (ezPaint *candidate : candidates) {
                // The group owns these copies and the originals stay with their owner. A null
                // answer leaves the item out of the members.
                std::unique_ptr<ezPaint> copy =
                    ItemClassTable::clone(*candidate, ItemClassTable::GroupHolds);
                if (!copy)
                    continue;
                if (copy->typeCode() >= 400 && copy->typeCode() <= 405)
                    resizable = false;
                low = QPoint(qMin(low.x(), copy->topLeft().x()), qMin(low.y(), copy->topLeft().y()));
                high = QPoint(qMax(high.x(), copy->bottomRight().x()),
                              qMax(high.y(), copy->bottomRight().y()));
                members.push_back(std::move(copy));
            }
        }
        // Without a member the corners are still at INT_MAX and INT_MIN, which is no usable box.
        if (!members.empty())
            setBox(low, high);
        setSelected(true);
    }
    GroupProbe(const GroupProbe &other) : TableProbe(other)
    {
        // The members are unique_ptrs, so they have to be cloned one by one for the copy to own
        // its own set.
        for (const auto &m : other.members) {
            if (auto copy = ItemClassTable::clone(*m, ItemClassTable::GroupHolds))
                members.push_back(std::move(copy));
        }
        memberIds = other.memberIds;
        resizable = other.resizable;
    }

    std::vector<std::unique_ptr<ezPaint>> members;
    QVector<qint16> memberIds;
    bool resizable = false;
};

inline ItemClass groupProbeClass()
{
    // Starts from an empty row, and no death counter is set on a group; members cloned from
    // counted probes still count.
    ItemClass c;
    c.create = [] { return std::unique_ptr<ezPaint>(std::make_unique<GroupProbe>()); };
    c.clone = [](const ezPaint &item) -> std::unique_ptr<ezPaint> {
        const auto *group = dynamic_cast<const GroupProbe *>(&item);
        return group ? std::make_unique<GroupProbe>(*group) : nullptr;
    };
    c.groupFromItems = [](const QList<ezPaint *> &items) {
        return std::unique_ptr<ezPaint>(std::make_unique<GroupProbe>(items));
    };
    c.groupMembers = [](const ezPaint &item) {
        // The pointers are borrowed and last as long as the group does.
        QList<ezPaint *> list;
        for (const auto &m : static_cast<const GroupProbe &>(item).members)
            list << m.get();
        return list;
    };
    c.groupMemberIds = [](const ezPaint &item) {
        return static_cast<const GroupProbe &>(item).memberIds;
    };
    c.groupResizable = [](const ezPaint &item) {
        return static_cast<const GroupProbe &>(item).resizable;
    };
    return c;
}

// Every row of the table joined by a stand-in: rich text and group by theirs.
inline void joinAllProbes()
{
    for (int type : ItemClassTable::typeCodes()) {
        if (type == 432)
            ItemClassTable::join(type, richTextProbeClass());
        else if (type == 427)
            ItemClassTable::join(type, groupProbeClass());
        else
            ItemClassTable::join(type, probeClass(type));
    }
}

inline void leaveAllProbes()
{
    // Also takes out a row that a test joined over a probe row for a listed type.
    for (int type : ItemClassTable::typeCodes())
        ItemClassTable::leave(type);
}

#endif
