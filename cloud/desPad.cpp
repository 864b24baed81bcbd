/*
 * Fills data up to whole 8-byte cipher blocks and takes such filling off again.
 */
#include "cloud/desPad.h"

int desPad(int kind, const QByteArray &data, QByteArray &output)
{
    output.clear();
    if (kind != DesPadZeros && kind != DesPadIso9797 && kind != DesPadPkcs5)
        return 0;
    // 13 bytes need 8 - 5 = 3 more; 16 bytes get 8, so PKCS #5 always has a count to read back.
    const int extra = 8 - data.size() % 8;
    output = data;
    switch (kind) {
    case DesPadZeros:
        output.append(extra, '\0');
        break;
    case DesPadIso9797:
        output.append(char(0x80));
        output.append(extra - 1, '\0');
        break;
    default:
        output.append(extra, char(extra));
        break;
    }
    return 1;
}

void desUnpad(QByteArray &buffer)
{
    const int nul = buffer.indexOf('\0');
    if (nul >= 0)
        buffer.truncate(nul);
    if (buffer.isEmpty())
        return;
    // A text of 8 bytes ending in the value 3 keeps its first 5.
    const int count = quint8(buffer.at(buffer.size() - 1));
    if (count > buffer.size())
        buffer.clear();
    else
        buffer.chop(count);
}
