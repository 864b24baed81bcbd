#ifndef DESSTRINGCIPHER_H
#define DESSTRINGCIPHER_H

#include <QByteArray>
#include <QString>

// How desStringCipher ended; on anything but DesDone the result is empty.
enum DesCipherStatus {
    DesDone = 1,
    DesTextTooLong = 0,     // more than 256 bytes; when deciphering, more than 344
    DesCipherRefused = -4,  // bad key length, padded text over 256 bytes, no usable IV
    DesBadMode = -5,
    DesNotBase64 = -6,
    DesNoText = -7,         // absent or empty
    DesNoKey = -9,
};

// The remembered-password cipher: mode 0 pads (PKCS #5), enciphers with DES or triple
// DES in CBC and writes Base64; mode 1 reverses it. Text and key are NUL-terminated
// byte strings; the initialisation vector is the installation's (desCipherIv).
DesCipherStatus desStringCipher(int mode, const char *text, const char *key, QByteArray &result);

// Installation settings "CipherKey" and "CipherIV". Text stored under one pair can be
// read back only with the same pair.
QByteArray desCipherKey();
QByteArray desCipherIv();

// A password as kept in the local database: enciphered from its UTF-8 bytes under the
// installation's key. Empty when the cipher refuses it.
QString encipherPassword(const QString &password);
// Back from the stored text; empty when the cipher refuses it.
QString decipherPassword(const QString &stored);

#endif
