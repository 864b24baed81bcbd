// The item list of a page file.
#include "board/ezItemStore.h"

#include "board/ItemClassTable.h"
#include "board/RecordStream.h"
#include "board/ezPaint.h"
#include "items/StrokePictureBatch.h"

#include <QDataStream>

#include <algorithm>
#include <vector>

namespace {
const int MaxProbedItems = 3;
// Every stored item starts with its qint32 type code.
const int TypeCodeBytes = 4;

// A stored item of that code read into a new item, or none (the stream then says why).
std::unique_ptr<ezPaint> readItem(QDataStream &in, int storedType, int format)
{
    const int type = ItemClassTable::readsAs(storedType);
    std::unique_ptr<ezPaint> item = ItemClassTable::create(type, ItemClassTable::StoreCreates);
    if (!item) {
        markCorrupt(in);
        return nullptr;
    }
    item->setRecordFormat(format);
    if (type == storedType) {
        item->readFrom(in);
    } else {
        const ItemClass *c = ItemClassTable::joined(type);
        if (!c || !c->readStandIn) {
            markCorrupt(in);
            return nullptr;
        }
        c->readStandIn(*item, storedType, in);
    }
    if (in.status() != QDataStream::Ok)
        return nullptr;
    return item;
}
}

void ezItemStore::writeItems(QDataStream &out) const
{
    out << qint32(m_itemsToWrite.size());
    for (const ezPaint *item : m_itemsToWrite) {
        out << qint32(item->typeCode());
        item->writeTo(out);
    }
}

// A code without a class, a count the stream cannot hold or a record that does not read
// ends the page's read with the stream's error; the items read before it stay, and the
// next id follows them so ids keep matching positions.
void ezItemStore::readItems(QDataStream &in)
{
    m_items.clear();
    qint32 count = 0;
    in >> count;
    m_nextItemId = 0;
    if (!claimBytes(in, count, TypeCodeBytes))
        return;
    m_nextItemId = count;
    // The items' pictures decode on a pool while the records are read on; item i owns
    // the pictures queued from picturesBefore[i] to picturesBefore[i + 1].
    StrokePictureBatch pictures;
    std::vector<int> picturesBefore;
    int picturesEnd = 0;
    for (qint32 i = 0; i < count; ++i) {
        qint32 type = 0;
        in >> type;
        if (in.status() != QDataStream::Ok)
            break;
        const int before = pictures.count();
        std::unique_ptr<ezPaint> item = readItem(in, type, m_recordFormat);
        if (!item)
            break;
        picturesBefore.push_back(before);
        m_items.append(item.release());
        picturesEnd = pictures.count();
    }
    picturesBefore.push_back(picturesEnd);
    dropItemsFromFailedPicture(in, pictures.finish(), picturesBefore);
    if (in.status() != QDataStream::Ok)
        m_nextItemId = m_items.size();
}

// A picture that does not decode ends the read at its item, as if its record had failed
// where it was read.
void ezItemStore::dropItemsFromFailedPicture(QDataStream &in, int failedPicture,
                                             const std::vector<int> &picturesBefore)
{
    if (failedPicture < 0 || failedPicture >= picturesBefore.back())
        return;
    const auto owner = std::upper_bound(picturesBefore.begin(), picturesBefore.end(), failedPicture);
    const int first = int(owner - picturesBefore.begin()) - 1;
    while (m_items.size() > first)
        delete m_items.takeLast();
    in.resetStatus();
    in.setStatus(QDataStream::ReadPastEnd);
}

bool ezItemStore::probeItems(QDataStream &in, int format)
{
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        return false;
    const int tried = qMin<qint32>(count, MaxProbedItems);
    for (int i = 0; i < tried; ++i) {
        qint32 type = 0;
        in >> type;
        std::unique_ptr<ezPaint> item = createByType(type);
        if (in.status() != QDataStream::Ok || !item)
            return false;
        item->setRecordFormat(format);
        item->setProbing(true);
        item->readFrom(in);
        item->setProbing(false);
        // A record that runs past the end did not read either.
        if (in.status() != QDataStream::Ok)
            return false;
    }
    return true;
}
