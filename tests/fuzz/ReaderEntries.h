#ifndef READERENTRIES_H
#define READERENTRIES_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's readers of untrusted bytes, each fed one input and then used the way the
// program uses what it read. Shared by the fuzz targets and the corpus test: an input
// must end in a refusal or in a result that, written again, reads back.
namespace ReaderEntries {

struct Result
{
    bool accepted = false;
    QString fault;   // empty unless what was accepted did not survive writing and reading
};

// Once per process, after the application object exists: a working folder, a small
// screen, prompts answered silently.
void setUp();

// A whole board file (a note file when it starts with the note magic) through the
// board-file loader, every page visited, then saved and loaded again.
Result boardFile(const QByteArray &bytes);
// One page file ("tmp/.<id>.tpg") shown, then written and shown again.
Result pageFile(const QByteArray &bytes);
// Byte 0 picks a type code of the item table, byte 1 a record format; the rest is one
// item record, read as a one-item page list.
Result itemRecord(const QByteArray &bytes);
// Byte 0 even: the rest is a board history. Odd: the rest is an item operation history
// (bit 1: extended steps) read into a pen stroke and replayed to its end.
Result history(const QByteArray &bytes);
// qint16 width and height, then the runs of an erase mask.
Result eraseMask(const QByteArray &bytes);
// A web-service reply (its fields decoded) and the cloud's field escaping.
Result serviceReply(const QByteArray &bytes);
// The shared-memory segment readers.
Result sharedSegment(const QByteArray &bytes);
// A stored password deciphered under the installation's key.
Result password(const QByteArray &bytes);

// The entries by the name of their corpus folder.
using Entry = Result (*)(const QByteArray &);
Entry entryNamed(const QString &name);
QStringList entryNames();

}

#endif
