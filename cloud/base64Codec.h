#ifndef BASE64CODEC_H
#define BASE64CODEC_H

#include <QByteArray>

// RFC 4648 Base64, standard alphabet, "=" padding, no line breaks.
QByteArray base64Encode(const char *data, int length);

// Three bytes for every four characters; the bytes standing for "=" padding are kept
// and zero. Answers a null array for an absent or empty text, a length that is not a
// multiple of 4, a "=" before the last two places, or a character outside the alphabet.
QByteArray base64Decode(const char *text);

#endif
