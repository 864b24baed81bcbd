/*
 * Wraps Qt's Base64 codec with the padding rules the callers rely on.
 */
#include "cloud/base64Codec.h"

QByteArray base64Encode(const char *data, int length)
{
    if (!data || length <= 0)
        return QByteArray("");
    // The raw view copies nothing, so data must stay valid only until toBase64() has built its own
    // array.
    return QByteArray::fromRawData(data, length).toBase64();
}

QByteArray base64Decode(const char *text)
{
    if (!text || !*text)
        return QByteArray();
    QByteArray chars(text);
    const int length = chars.size();
    if (length % 4 != 0)
        return QByteArray();
    const int firstPad = chars.indexOf('=');
    int padded = 0;
    if (firstPad >= 0) {
        if (firstPad < length - 2)
            return QByteArray();
        padded = length - firstPad;
        // Zero bits in place of the padding keep the length a whole number of groups.
        for (int i = firstPad; i < length; ++i)
            chars[i] = 'A';
    }
    const auto decoded = QByteArray::fromBase64Encoding(chars, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QByteArray();
    QByteArray bytes = decoded.decoded;
    // Leftover bits before the padding can be set: "QR==" is decoded as "QRAA", giving 41 10 00 in
    // hex, and this clears the last two bytes to 41 00 00.
    for (int i = bytes.size() - padded; i < bytes.size(); ++i)
        bytes[i] = '\0';
    return bytes;
}
