/*
 * Takes commands out of the shared block: take reads it with blockText and replaces a command with
 * writeBlock, both under one lock so that the writer cannot slip in between.
 */
#include "desktop/CommandMailbox.h"

#include <QSharedMemory>

#include <cstring>

QString CommandMailbox::blockText(const char *data, int size)
{
    if (!data || size <= 0)
        return QString();
    // The last byte is never read, so a block without a NUL still yields a bounded text.
    const int length = int(strnlen(data, size_t(size - 1)));
    return QString::fromLocal8Bit(data, length);
}

void CommandMailbox::writeBlock(char *data, int size, const QByteArray &text)
{
    if (!data || size <= 0)
        return;
    std::memset(data, 0, size_t(size));
    // At most size - 1 bytes are copied, so the final zero from the memset stays as the
    // terminator.
    std::memcpy(data, text.constData(), size_t(qMin(text.size(), size - 1)));
}

CommandMailbox::Take CommandMailbox::take(QSharedMemory &box)
{
    Take found;
    if (!box.isAttached() && !box.attach(QSharedMemory::ReadWrite))
        return found;
    if (box.lock()) {
        found.present = true;
        char *data = static_cast<char *>(box.data());
        found.text = blockText(data, box.size());
        // An empty block differs from the acknowledgement too, so it counts as a command with
        // empty text.
        if (found.text != QLatin1String(Ack)) {
            found.command = true;
            writeBlock(data, box.size(), QByteArray(Ack));
        }
        box.unlock();
    }
    box.detach();
    return found;
}
