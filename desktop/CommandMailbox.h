#ifndef COMMANDMAILBOX_H
#define COMMANDMAILBOX_H

#include <QByteArray>
#include <QString>

class QSharedMemory;

// The command mailbox another program writes for the panel: a 1024-byte named block
// holding one NUL-terminated text in the locale's encoding. "CALLUPOK" says the last
// command was taken.
namespace CommandMailbox {
const int Bytes = 1024;
const char Name[] = "ShareMemSample";
const char Ack[] = "CALLUPOK";

// The text of a block: at most size - 1 bytes up to the first NUL, through the
// locale codec.
QString blockText(const char *data, int size);
// Zeroes the block and writes the text and its NUL at the start, cut to size - 1 bytes.
void writeBlock(char *data, int size, const QByteArray &text);

// What one look at the mailbox found.
struct Take
{
    bool present = false;   // the block exists and could be opened
    bool command = false;   // it held something other than the acknowledgement
    QString text;           // what it held
};
// Opens the block read-write (never creates it) and, under its lock, reads it and
// answers anything but the acknowledgement with the acknowledgement, which also wipes
// the command's password from the block. The block is closed again on every path.
Take take(QSharedMemory &box);
}

#endif
