/*
 * Turns passwords into the text kept in the local database and back. encipherPassword and
 * decipherPassword fetch the installation's key and call desStringCipher, which checks text and
 * key and picks the direction. One way goes through padding, DES in CBC and Base64; the other
 * takes the same steps in reverse. The initialisation vector comes from the settings on both ways,
 * so a changed key or vector makes earlier texts unreadable.
 */
#include "cloud/desStringCipher.h"

#include "cloud/base64Codec.h"
#include "cloud/desBlockCipher.h"
#include "cloud/desPad.h"
#include "platform/InstallSettings.h"

#include <QDebug>
#include <QTextCodec>

#include <cstring>

namespace {
// Padding adds at least one byte and the cipher buffer holds 256, so 255 bytes is the longest text
// that goes through. One of 256 passes the length check, grows to 264 and is refused by the
// cipher.
const int MaxTextBytes = 256;
const int MaxCipherBytes = 256;
// What enciphering the longest text yields: Base64 of MaxCipherBytes. Anything the
// cipher writes can be read back.
const int MaxStoredChars = (MaxCipherBytes + 2) / 3 * 4;

const quint8 *bytes(const QByteArray &a)
{
    return reinterpret_cast<const quint8 *>(a.constData());
}

// The vector is read afresh on every call; anything but 8 bytes is unusable.
QByteArray usableIv()
{
    const QByteArray iv = desCipherIv();
    if (iv.size() != 8) {
        qWarning("The cipher's initialisation vector setting is not 8 bytes long");
        return QByteArray();
    }
    return iv;
}

DesCipherStatus encipher(const QByteArray &text, const QByteArray &key, QByteArray &result)
{
    QByteArray padded;
    desPad(DesPadPkcs5, text, padded);
    const QByteArray iv = usableIv();
    QByteArray cipher(MaxCipherBytes, '\0');
    // An unusable vector is handed on as a null pointer, which desBlockCipher refuses in CBC; no
    // text is ever enciphered without one.
    if (!desBlockCipher(false, DesCbc, bytes(padded), padded.size(), bytes(key), key.size(),
                        reinterpret_cast<quint8 *>(cipher.data()), cipher.size(),
                        iv.isEmpty() ? nullptr : bytes(iv)))
        return DesCipherRefused;
    // The buffer was made at full size; only the padded length holds cipher bytes. A 5-byte
    // password pads to 8, which Base64 writes as 12 characters.
    cipher.truncate(padded.size());
    result = base64Encode(cipher.constData(), cipher.size());
    return DesDone;
}

DesCipherStatus decipher(const QByteArray &text, const QByteArray &key, QByteArray &result)
{
    QByteArray decoded = base64Decode(text.constData());
    if (decoded.isNull())
        return DesNotBase64;
    decoded.truncate(3 * text.size() / 4);
    if (key.isEmpty() || key.size() % 8 != 0)
        return DesCipherRefused;
    const QByteArray iv = usableIv();
    // Only whole blocks are deciphered, and the output buffer is exactly that long: 20 decoded
    // bytes give 16.
    const int whole = decoded.size() / 8 * 8;
    QByteArray plain(whole, '\0');
    if (!desBlockCipher(true, DesCbc, bytes(decoded), whole, bytes(key), key.size(),
                        reinterpret_cast<quint8 *>(plain.data()), plain.size(),
                        iv.isEmpty() ? nullptr : bytes(iv)))
        return DesCipherRefused;
    desUnpad(plain);
    result = plain;
    return DesDone;
}
}

DesCipherStatus desStringCipher(int mode, const char *text, const char *key, QByteArray &result)
{
    result.clear();
    if (!text || !*text)
        return DesNoText;
    if (!key)
        return DesNoKey;
    // Deciphering takes Base64, which is longer than what it stands for: (256 + 2) / 3 * 4 = 344
    // characters.
    const size_t limit = size_t(mode == 1 ? MaxStoredChars : MaxTextBytes);
    // Looking one byte past the limit is enough to tell a text of exactly the limit from a longer
    // one, without running through all of a very long text.
    const size_t textLength = strnlen(text, limit + 1);
    if (textLength > limit)
        return DesTextTooLong;
    const QByteArray textBytes(text, int(textLength));
    const QByteArray keyBytes(key);
    DesCipherStatus status;
    if (mode == 0)
        status = encipher(textBytes, keyBytes, result);
    else if (mode == 1)
        status = decipher(textBytes, keyBytes, result);
    else
        status = DesBadMode;
    // Keeps the promise that a result is there only with DesDone, whichever step failed.
    if (status != DesDone)
        result.clear();
    return status;
}

QByteArray desCipherKey()
{
    // The cipher counts bytes, not characters: the key's UTF-8 form must come to a multiple of 8
    // bytes or both directions are refused.
    return InstallSettings::value(QStringLiteral("CipherKey"), QStringLiteral("wqmv5937"))
        .toString()
        .toUtf8();
}

QByteArray desCipherIv()
{
    return InstallSettings::value(QStringLiteral("CipherIV"), QStringLiteral("60931724"))
        .toString()
        .toUtf8();
}

QString encipherPassword(const QString &password)
{
    QByteArray out;
    const QByteArray key = desCipherKey();
    // The temporary UTF-8 bytes live until the call has returned, so the bare pointer stays valid.
    // An empty password ends as DesNoText and gives a null string.
    if (desStringCipher(0, password.toUtf8().constData(), key.constData(), out) != DesDone)
        return QString();
    return QString::fromLatin1(out);
}

QString decipherPassword(const QString &stored)
{
    QByteArray out;
    const QByteArray key = desCipherKey();
    if (desStringCipher(1, stored.toLatin1().constData(), key.constData(), out) != DesDone)
        return QString();
    // encipherPassword only ever takes UTF-8 up to its first NUL: anything else is a
    // damaged or foreign text, not a password.
    QTextCodec::ConverterState state;
    // The converter state is needed because toUnicode replaces bad bytes instead of failing.
    // invalidChars counts those, and remainingChars shows a character cut off at the end.
    const QString password = QTextCodec::codecForName("UTF-8")->toUnicode(out.constData(), out.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0 || out.contains('\0'))
        return QString();
    return password;
}
