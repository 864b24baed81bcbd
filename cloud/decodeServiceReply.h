#ifndef DECODESERVICEREPLY_H
#define DECODESERVICEREPLY_H

#include <QByteArray>
#include <QString>

// The cloud's field escaping: '+' is a space, %XX a byte, except that an escape standing
// for an ASCII letter or digit is kept as written (%41 stays "%41"). A '%' without two
// hexadecimal digits after it is kept.
QByteArray percentDecode(const QByteArray &bytes);

// A reply field as the wrappers store it: UTF-8 bytes through percentDecode, read back
// as UTF-8 up to the first NUL, trimmed.
QString decodeServiceReply(const QString &text);

#endif
