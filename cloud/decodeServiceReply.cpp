/*
 * Turns an escaped reply field into text by decoding its bytes first and reading them as UTF-8
 * only afterwards, so that a character escaped as several bytes comes out whole.
 */
#include "cloud/decodeServiceReply.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isAsciiAlnum(int v)
{
    return (v >= '0' && v <= '9') || (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z');
}

}

QByteArray percentDecode(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    const int n = bytes.size();
    int i = 0;
    while (i < n) {
        const char c = bytes.at(i);
        // A '%' among the last two bytes cannot have two digits after it and is copied as it
        // stands.
        if (c == '%' && i + 2 < n) {
            const int high = hexValue(bytes.at(i + 1));
            const int low = hexValue(bytes.at(i + 2));
            if (high >= 0 && low >= 0) {
                const int v = high * 16 + low;
                // For "%41" v is 4 * 16 + 1 = 65, 'A': only the '%' is written, and the next
                // rounds copy "41".
                if (isAsciiAlnum(v)) {
                    out.append('%');
                    ++i;
                } else {
                    out.append(char(v));
                    i += 3;
                }
                continue;
            }
        }
        out.append(c == '+' ? ' ' : c);
        ++i;
    }
    return out;
}

QString decodeServiceReply(const QString &text)
{
    QByteArray bytes = percentDecode(text.toUtf8());
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes).trimmed();
}
