/*
 * Exercises a DES string cipher from the inside out: a single block against known values, then
 * chaining, padding and Base64 separately, then the whole operation from text to stored text and
 * back. The helpers run, enciphered and deciphered carry the later tests through desStringCipher,
 * which takes its key as an argument but its initialisation vector from the settings file. Tests
 * that write settings therefore create a TestAppDir before their first setSetting. Two tests
 * compare results with the openssl command, which must be installed for them to pass.
 */
#include "cloud/base64Codec.h"
#include "cloud/desBlockCipher.h"
#include "cloud/desPad.h"
#include "cloud/desStringCipher.h"
#include "platform/InstallSettings.h"
#include "tests/support/KovaTest.h"
#include "tests/support/TestAppDir.h"

#include <QProcess>
#include <QSettings>

namespace {
const QByteArray DefaultKey = "wqmv5937";

QByteArray run(int mode, const QByteArray &text, const QByteArray &key, int *status = nullptr)
{
    QByteArray out = "left over";
    // Both arguments go over as bare pointers without a length, so a text or key ends at its first
    // NUL byte and a QByteArray holding NULs is cut there.
    const int s = desStringCipher(mode, text.constData(), key.constData(), out);
    if (status)
        *status = s;
    return out;
}

// Folds a refusal into the returned bytes. The marker has seven characters, and Base64 text comes
// in groups of four, so it cannot be mistaken for a real result.
QByteArray enciphered(const QByteArray &text, const QByteArray &key = DefaultKey)
{
    int status = 0;
    const QByteArray out = run(0, text, key, &status);
    return status == DesDone ? out : QByteArray("refused");
}

QByteArray deciphered(const QByteArray &text, const QByteArray &key = DefaultKey)
{
    int status = 0;
    const QByteArray out = run(1, text, key, &status);
    return status == DesDone ? out : QByteArray("refused");
}

void setSetting(const QString &key, const QString &value)
{
    // The QSettings object is destroyed on return, and its destructor writes pending changes to
    // the file, so code that opens the file afterwards sees the new value.
    QSettings s(InstallSettings::filePath(), QSettings::IniFormat);
    s.setValue(key, value);
}

// The same operation through OpenSSL's command line, as an outside reference.
QByteArray openssl(const QStringList &cipherArgs, const QByteArray &input)
{
    QProcess p;
    // Single DES lives in OpenSSL's legacy provider. Naming a provider turns off the automatic
    // loading of the default one, so both are named; triple DES comes from the default provider.
    p.start(QStringLiteral("openssl"),
            QStringList{QStringLiteral("enc")} + cipherArgs
                + QStringList{QStringLiteral("-nosalt"), QStringLiteral("-provider"), QStringLiteral("legacy"),
                              QStringLiteral("-provider"), QStringLiteral("default")});
    if (!p.waitForStarted(10000))
        return QByteArray("openssl did not start");
    // The command reads until end of input, so the write channel has to be closed after the text;
    // left open, the process would wait for more and waitForFinished would run into its 30
    // seconds.
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QByteArray("openssl failed: ") + p.readAllStandardError();
    return p.readAllStandardOutput();
}

QString opensslCipher(int keyLength)
{
    if (keyLength == 8)
        return QStringLiteral("-des-cbc");
    return keyLength == 16 ? QStringLiteral("-des-ede-cbc") : QStringLiteral("-des-ede3-cbc");
}

QByteArray bytesUpTo(int n)
{
    QByteArray b;
    // Stepping by 7 modulo 95 keeps each byte between 32 and 126, so no NUL can end the text
    // early. As 7 and 95 share no factor, 95 bytes pass before a value repeats: index 0 gives a
    // space, 1 an apostrophe, and 14 gives 98 % 95 = 3, a '#'.
    for (int i = 0; i < n; ++i)
        b.append(char(' ' + (i * 7) % 95));
    return b;
}
}

class tst_cipher : public QObject
{
    Q_OBJECT
private slots:
    void blockKnownAnswer();
    void blockCipherRefusals_data();
    void blockCipherRefusals();
    void blockCipherChaining();
    void pad_data();
    void pad();
    void unpad_data();
    void unpad();
    void base64Decode_data();
    void base64Decode();
    void statuses_data();
    void statuses();
    void lengths_data();
    void lengths();
    void roundTripEveryLength();
    void equivalentKeys();
    void wrongKeyIsNotRefused();
    void matchesOpenssl_data();
    void matchesOpenssl();
    void settingsChooseKeyAndVector();
    void passwordsAreUtf8();
};

// FIPS 46 worked example; the second key differs only in parity bits.
void tst_cipher::blockKnownAnswer()
{
    const QByteArray plain = QByteArray::fromHex("0123456789abcdef");
    const QByteArray expected = QByteArray::fromHex("85e813540f0ab405");
    for (const QByteArray &key : {QByteArray::fromHex("133457799bbcdff1"), QByteArray::fromHex("123456789abcdef0")}) {
        const DesKeySchedule schedule = desKeySchedule(reinterpret_cast<const quint8 *>(key.constData()));
        quint8 out[8];
        desCryptBlock(schedule, reinterpret_cast<const quint8 *>(plain.constData()), out, false);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 8).toHex(), expected.toHex());
        // Input and output are the same array here, so this also holds desCryptBlock to working in
        // place. The last argument turns the direction round on an unchanged schedule.
        desCryptBlock(schedule, out, out, true);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 8), plain);
    }
}

void tst_cipher::blockCipherRefusals_data()
{
    QTest::addColumn<bool>("decipher");
    QTest::addColumn<int>("chaining");
    QTest::addColumn<bool>("withData");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<int>("keyLength");
    QTest::addColumn<bool>("withOutput");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<bool>("withIv");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("written");

    // The accepted base case; the refusal rows below depart from it in a single argument. In the
    // answer column 1 means accepted and 0 refused, and written is how many output bytes may
    // change.
    QTest::newRow("fine") << false << 1 << true << 16 << true << 8 << true << 16 << true << 1 << 16;
    QTest::newRow("no data") << false << 1 << false << 16 << true << 8 << true << 16 << true << 0 << 0;
    QTest::newRow("no key") << false << 1 << true << 16 << false << 8 << true << 16 << true << 0 << 0;
    QTest::newRow("no output") << false << 1 << true << 16 << true << 8 << false << 16 << true << 0 << 0;
    QTest::newRow("partial block enciphered") << false << 1 << true << 12 << true << 8 << true << 16 << true << 0 << 0;
    // Deciphering accepts the same 12 bytes, handles the one whole block and leaves the last 4
    // bytes alone. Decoded Base64 needs this, since its length is a multiple of three: one cipher
    // block arrives as 9 bytes.
    QTest::newRow("partial block deciphered") << true << 1 << true << 12 << true << 8 << true << 16 << true << 1 << 8;
    QTest::newRow("key of 12") << false << 1 << true << 16 << true << 12 << true << 16 << true << 0 << 0;
    QTest::newRow("key of 0") << false << 1 << true << 16 << true << 0 << true << 16 << true << 0 << 0;
    QTest::newRow("small output") << false << 1 << true << 16 << true << 8 << true << 15 << true << 0 << 0;
    QTest::newRow("chaining 2") << false << 2 << true << 16 << true << 8 << true << 16 << true << 0 << 0;
    QTest::newRow("CBC without vector") << false << 1 << true << 16 << true << 8 << true << 16 << false << 0 << 0;
    QTest::newRow("ECB without vector") << false << 0 << true << 16 << true << 8 << true << 16 << false << 1 << 16;
    // Five bytes hold no whole block, which counts as success with nothing written, not as a
    // refusal.
    QTest::newRow("under one block") << true << 1 << true << 5 << true << 8 << true << 16 << true << 1 << 0;
}

void tst_cipher::blockCipherRefusals()
{
    QFETCH(bool, decipher);
    QFETCH(int, chaining);
    QFETCH(bool, withData);
    QFETCH(int, length);
    QFETCH(bool, withKey);
    QFETCH(int, keyLength);
    QFETCH(bool, withOutput);
    QFETCH(int, capacity);
    QFETCH(bool, withIv);
    QFETCH(int, answer);
    QFETCH(int, written);

    const QByteArray data = bytesUpTo(16);
    const QByteArray key = "abcdefghijklmnopqrstuvwx";
    const QByteArray iv = "12345678";
    QByteArray output(16, char(0xAA));
    const int got = desBlockCipher(decipher, chaining,
                                   withData ? reinterpret_cast<const quint8 *>(data.constData()) : nullptr, length,
                                   withKey ? reinterpret_cast<const quint8 *>(key.constData()) : nullptr, keyLength,
                                   withOutput ? reinterpret_cast<quint8 *>(output.data()) : nullptr, capacity,
                                   withIv ? reinterpret_cast<const quint8 *>(iv.constData()) : nullptr);
    QCOMPARE(got, answer);
    // Bytes past the written ones must still hold the 0xAA fill. For a refusal that is the whole
    // array, so a call that fails halfway after writing is caught.
    QCOMPARE(output.mid(written), QByteArray(16 - written, char(0xAA)));
    // Guarded because with nothing written both sides would be empty and the inequality would
    // fail.
    if (written > 0)
        QVERIFY(output.left(written) != QByteArray(written, char(0xAA)));
}

// Equal plaintext blocks stay equal under ECB and differ under CBC; both agree with OpenSSL.
void tst_cipher::blockCipherChaining()
{
    const QByteArray key = "k3y!k3y?";
    const QByteArray iv = "00000000";
    const QByteArray plain = "samesamesamesame";
    for (int chaining : {0, 1}) {
        QByteArray out(16, '\0');
        QCOMPARE(desBlockCipher(false, chaining, reinterpret_cast<const quint8 *>(plain.constData()), 16,
                                reinterpret_cast<const quint8 *>(key.constData()), 8,
                                reinterpret_cast<quint8 *>(out.data()), 16,
                                reinterpret_cast<const quint8 *>(iv.constData())),
                 1);
        QCOMPARE(out.left(8) == out.mid(8), chaining == 0);
        // desBlockCipher adds no padding. Without -nopad the command would append a full block to
        // the 16 bytes and its result would be 24 bytes long.
        QStringList args{chaining == 0 ? QStringLiteral("-des-ecb") : QStringLiteral("-des-cbc"),
                         QStringLiteral("-nopad"), QStringLiteral("-K"), QString::fromLatin1(key.toHex())};
        if (chaining == 1)
            args << QStringLiteral("-iv") << QString::fromLatin1(iv.toHex());
        QCOMPARE(out.toHex(), openssl(args, plain).toHex());

        QByteArray back(16, '\0');
        QCOMPARE(desBlockCipher(true, chaining, reinterpret_cast<const quint8 *>(out.constData()), 16,
                                reinterpret_cast<const quint8 *>(key.constData()), 8,
                                reinterpret_cast<quint8 *>(back.data()), 16,
                                reinterpret_cast<const quint8 *>(iv.constData())),
                 1);
        QCOMPARE(back, plain);
    }
}

void tst_cipher::pad_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("padded");

    const QByteArray sixteen = "0123456789abcdef";
    // Padding is added even when the text already ends on a block boundary: 16 bytes become 24 for
    // each of the three kinds.
    QTest::newRow("zeros, whole") << 0 << sixteen << 1 << sixteen + QByteArray(8, '\0');
    QTest::newRow("0x80, whole") << 1 << sixteen << 1 << sixteen + QByteArray("\x80", 1) + QByteArray(7, '\0');
    QTest::newRow("PKCS 5, whole") << 2 << sixteen << 1 << sixteen + QByteArray(8, '\x08');
    QTest::newRow("zeros, 5") << 0 << QByteArray("abcde") << 1 << QByteArray("abcde") + QByteArray(3, '\0');
    QTest::newRow("0x80, 7") << 1 << QByteArray("abcdefg") << 1 << QByteArray("abcdefg\x80", 8);
    // 13 bytes are 3 short of 16, so three bytes of value 3 follow; the value tells desUnpad how
    // many to take off.
    QTest::newRow("PKCS 5, 13") << 2 << sixteen.left(13) << 1 << sixteen.left(13) + QByteArray(3, '\x03');
    QTest::newRow("PKCS 5, empty") << 2 << QByteArray() << 1 << QByteArray(8, '\x08');
    QTest::newRow("kind 3") << 3 << sixteen << 0 << QByteArray();
}

void tst_cipher::pad()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, data);
    QFETCH(int, answer);
    QFETCH(QByteArray, padded);
    QByteArray out = "junk";
    QCOMPARE(desPad(kind, data, out), answer);
    QCOMPARE(out.toHex(), padded.toHex());
}

void tst_cipher::unpad_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("five of five") << QByteArray("abc\x05\x05\x05\x05\x05", 8) << QByteArray("abc");
    // The last byte is taken as the count and the other padding bytes are not compared with it: 2
    // removes the marker and the 'g' before it.
    QTest::newRow("not verified") << QByteArray("abcdefg\x02", 8) << QByteArray("abcdef");
    // The text is first cut at its NUL, so the count is the 1 in front of it and not the 'z' at
    // the end. Three bytes less one leaves "ab".
    QTest::newRow("ends at NUL") << QByteArray("ab\x01\0zzzz", 8) << QByteArray("ab");
    QTest::newRow("count past the start") << QByteArray("ab\x09", 3) << QByteArray();
    QTest::newRow("count 200") << QByteArray("abc\xc8", 4) << QByteArray();
    QTest::newRow("whole text") << QByteArray("\x02\x02", 2) << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_cipher::unpad()
{
    QFETCH(QByteArray, buffer);
    QFETCH(QByteArray, text);
    desUnpad(buffer);
    QCOMPARE(buffer.toHex(), text.toHex());
}

void tst_cipher::base64Decode_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("whole") << QByteArray("QUJD") << true << QByteArray("ABC");
    // Each group of four characters yields three bytes, and a pad stands for a zero byte that
    // stays in the result. The decoded length is therefore not the original length, and the cipher
    // has to ignore what trails the last whole block.
    QTest::newRow("one pad") << QByteArray("QUI=") << true << QByteArray("AB\0", 3);
    QTest::newRow("two pads") << QByteArray("QQ==") << true << QByteArray("A\0\0", 3);
    // A pad in third place of the last group ends the decoding there: the B after it adds nothing,
    // and both remaining bytes are zero. The same pad in an earlier group is refused, as in
    // QU=DQUJD below.
    QTest::newRow("pad before last") << QByteArray("QUJDQQ=B") << true << QByteArray("ABCA\0\0", 6);
    QTest::newRow("empty") << QByteArray("") << false << QByteArray();
    QTest::newRow("13 characters") << QByteArray("QUJDQUJDQUJDQ") << false << QByteArray();
    QTest::newRow("pad in third place") << QByteArray("QU=DQUJD") << false << QByteArray();
    QTest::newRow("three pads") << QByteArray("Q===") << false << QByteArray();
    QTest::newRow("outside alphabet") << QByteArray("QU!D") << false << QByteArray();
    QTest::newRow("url alphabet") << QByteArray("-_-_") << false << QByteArray();
}

void tst_cipher::base64Decode()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, decodes);
    QFETCH(QByteArray, bytes);
    const QByteArray got = ::base64Decode(text.constData());
    QCOMPARE(!got.isNull(), decodes);
    QCOMPARE(got.toHex(), bytes.toHex());
    QVERIFY(::base64Decode(nullptr).isNull());
    // Encodes the decoded bytes, zeros included, so the outcome can differ from the row's text:
    // "QUI=" decodes to A, B and zero, which encode to "QUIA".
    QCOMPARE(base64Encode(bytes.constData(), bytes.size()), bytes.toBase64());
}

void tst_cipher::statuses_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("withText");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("status");

    const QByteArray stored = enciphered("password");
    // The rows fix the order of the checks: text, then key, then length, then mode, then Base64,
    // then the cipher itself. Where two things are wrong at once, the earlier check gives the
    // status, as with a null key and mode 7.
    QTest::newRow("no text") << 0 << false << QByteArray() << true << DefaultKey << -7;
    QTest::newRow("empty text") << 1 << true << QByteArray("") << true << DefaultKey << -7;
    QTest::newRow("no text, no key") << 0 << false << QByteArray() << false << QByteArray() << -7;
    QTest::newRow("no key") << 0 << true << QByteArray("pw") << false << QByteArray() << -9;
    QTest::newRow("no key, mode 7") << 7 << true << QByteArray("pw") << false << QByteArray() << -9;
    QTest::newRow("257 bytes, mode 0") << 0 << true << QByteArray(257, 'a') << true << DefaultKey << 0;
    // The limit for mode 1 is 344 characters, the Base64 length of 256 bytes: 86 groups of four.
    // Modes 0 and 7 already refuse 257 bytes.
    QTest::newRow("345 characters, mode 1") << 1 << true << QByteArray(345, 'A') << true << DefaultKey << 0;
    QTest::newRow("344 characters, mode 1") << 1 << true << QByteArray(344, 'A') << true << DefaultKey << 1;
    QTest::newRow("257 bytes, mode 7") << 7 << true << QByteArray(257, 'a') << true << DefaultKey << 0;
    QTest::newRow("mode 7") << 7 << true << QByteArray("pw") << true << DefaultKey << -5;
    QTest::newRow("mode -1") << -1 << true << QByteArray("pw") << true << DefaultKey << -5;
    // Passes the length check and fails in the cipher step: padding turns 256 bytes into 264. The
    // longest text that can be enciphered is therefore 255 bytes, the last of the lengths rows.
    QTest::newRow("256 bytes enciphered") << 0 << true << QByteArray(256, 'a') << true << DefaultKey << -4;
    QTest::newRow("256 bytes deciphered") << 1 << true << QByteArray(256, 'A') << true << DefaultKey << 1;
    QTest::newRow("12-byte key, mode 0") << 0 << true << QByteArray("pw") << true << QByteArray("abcdefghijkl") << -4;
    QTest::newRow("12-byte key, mode 1") << 1 << true << stored << true << QByteArray("abcdefghijkl") << -4;
    QTest::newRow("empty key") << 0 << true << QByteArray("pw") << true << QByteArray("") << -4;
    QTest::newRow("13 characters") << 1 << true << QByteArray("QUJDQUJDQUJDQ") << true << DefaultKey << -6;
    QTest::newRow("= in third place") << 1 << true << QByteArray("QU=DQUJD") << true << DefaultKey << -6;
    QTest::newRow("not Base64 before key check") << 1 << true << QByteArray("QUJDQ") << true << QByteArray("abc") << -6;
    QTest::newRow("enciphered") << 0 << true << QByteArray("pw") << true << DefaultKey << 1;
    QTest::newRow("deciphered") << 1 << true << stored << true << DefaultKey << 1;
}

void tst_cipher::statuses()
{
    TestAppDir dir;
    QFETCH(int, mode);
    QFETCH(bool, withText);
    QFETCH(QByteArray, text);
    QFETCH(bool, withKey);
    QFETCH(QByteArray, key);
    QFETCH(int, status);
    QByteArray out = "left over";
    QCOMPARE(int(desStringCipher(mode, withText ? text.constData() : nullptr,
                                 withKey ? key.constData() : nullptr, out)),
             status);
    // A status other than DesDone must leave the output empty. A successful mode 1 is not checked
    // further, since text made of repeated letters deciphers to arbitrary bytes, and the unpadding
    // may take them all away.
    if (status != DesDone)
        QVERIFY(out.isEmpty());
    else if (mode == 0)
        QVERIFY(!out.isEmpty());
}

void tst_cipher::lengths_data()
{
    QTest::addColumn<int>("textLength");
    QTest::addColumn<int>("cipherLength");
    QTest::addColumn<int>("resultLength");
    QTest::addColumn<int>("pads");

    // Padding adds 1 to 8 bytes, so 7 bytes fill one block and 8 need two. Base64 then turns three
    // bytes into four characters: 8 bytes give 12 characters with one pad, 16 give 24 with two, 24
    // give 32 with none.
    QTest::newRow("1 byte") << 1 << 8 << 12 << 1;
    QTest::newRow("7 bytes") << 7 << 8 << 12 << 1;
    QTest::newRow("8 bytes") << 8 << 16 << 24 << 2;
    QTest::newRow("9 bytes") << 9 << 16 << 24 << 2;
    QTest::newRow("16 bytes") << 16 << 24 << 32 << 0;
    QTest::newRow("191 bytes") << 191 << 192 << 256 << 0;
    QTest::newRow("255 bytes") << 255 << 256 << 344 << 2;
}

void tst_cipher::lengths()
{
    TestAppDir dir;
    QFETCH(int, textLength);
    QFETCH(int, cipherLength);
    QFETCH(int, resultLength);
    QFETCH(int, pads);
    const QByteArray out = enciphered(bytesUpTo(textLength));
    QCOMPARE(out.size(), resultLength);
    QCOMPARE(QByteArray::fromBase64(out).size(), cipherLength);
    QCOMPARE(out.size() - QByteArray(out).replace('=', "").size(), pads);
    QVERIFY(out.endsWith(QByteArray(pads, '=')));
}

void tst_cipher::roundTripEveryLength()
{
    TestAppDir dir;
    for (const QByteArray &key : {DefaultKey, QByteArray("0123456789abcdef"), QByteArray("abcdefghijklmnopqrstuvwx")}) {
        for (int n = 1; n <= 255; ++n) {
            QByteArray text = bytesUpTo(n);
            text[0] = char(0x80 + n % 127);   // bytes above ASCII pass too
            const QByteArray out = enciphered(text, key);
            QVERIFY2(deciphered(out, key) == text, qPrintable(QStringLiteral("length %1").arg(n)));
        }
    }
}

void tst_cipher::equivalentKeys()
{
    TestAppDir dir;
    const QByteArray text = "Teacher's password";
    // Triple DES enciphers with the first part, deciphers with the second and enciphers with the
    // third. With equal parts the first two steps cancel, leaving single DES, so the longer forms
    // of the key must give the same text.
    const QByteArray single = enciphered(text, "k1k1k1k1");
    QCOMPARE(enciphered(text, "k1k1k1k1k1k1k1k1"), single);
    QCOMPARE(enciphered(text, "k1k1k1k1k1k1k1k1k1k1k1k1"), single);
    QCOMPARE(enciphered(text, "abcdefgh12345678ABCDEFGH"), enciphered(text, "abcdefgh12345678ABCDEFGHzzzzzzzz"));
    // A 16-byte key uses its first part again as the third, so a different third part must change
    // the result.
    QVERIFY(enciphered(text, "abcdefgh12345678ABCDEFGH") != enciphered(text, "abcdefgh12345678"));
    // A key ends at its first NUL.
    QCOMPARE(enciphered(text, QByteArray("k1k1k1k1\0k2k2k2k2", 17)), single);
}

void tst_cipher::wrongKeyIsNotRefused()
{
    TestAppDir dir;
    const QByteArray stored = enciphered("secret-7");
    // The stored text carries no check value, so deciphering with another key still ends in
    // DesDone and yields other bytes. The status tells callers that the operation ran, not that
    // the key fits.
    for (const QByteArray &other : {QByteArray("aaaaaaaa"), QByteArray("bbbbbbbb"), QByteArray("cccccccc"),
                                    QByteArray("dddddddd"), QByteArray("0123456789abcdef")}) {
        int status = 0;
        const QByteArray out = run(1, stored, other, &status);
        QCOMPARE(status, int(DesDone));
        QVERIFY(out != "secret-7");
    }
}

void tst_cipher::matchesOpenssl_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");

    const QList<QPair<const char *, QByteArray>> texts = {
        {"1 byte", "x"},
        {"7 bytes", "abc1234"},
        {"8 bytes", "abcd1234"},
        {"apostrophe", "O'Brien's pass"},
        {"UTF-8", QStringLiteral("张老师的密码").toUtf8()},
        {"100 bytes", bytesUpTo(100)},
        {"255 bytes", bytesUpTo(255)},
    };
    const QList<QPair<const char *, QByteArray>> keys = {
        {"default key", DefaultKey},
        {"weak key", QByteArray::fromHex("0101010101010101")},
        {"two keys", "0123456789abcdef"},
        {"three keys", "abcdefgh12345678ABCDEFGH"},
    };
    for (const auto &t : texts) {
        for (const auto &k : keys)
            QTest::addRow("%s, %s", t.first, k.first) << t.second << k.second << QByteArray("60931724");
    }
    QTest::newRow("other vector") << QByteArray("classroom") << DefaultKey << QByteArray("11223344");
    QTest::newRow("32-byte key") << QByteArray("classroom") << QByteArray("abcdefgh12345678ABCDEFGHzzzzzzzz")
                                 << QByteArray("60931724");
}

void tst_cipher::matchesOpenssl()
{
    TestAppDir dir;
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);
    setSetting(QStringLiteral("CipherIV"), QString::fromLatin1(iv));
    const QByteArray usedKey = key.left(24);
    // -a asks for Base64 and -A puts it on one line; without -A longer results would be broken by
    // newlines and differ from ours.
    const QByteArray reference = openssl({opensslCipher(usedKey.size()), QStringLiteral("-a"), QStringLiteral("-A"),
                                          QStringLiteral("-K"), QString::fromLatin1(usedKey.toHex()),
                                          QStringLiteral("-iv"), QString::fromLatin1(iv.toHex())},
                                         text)
                                     .trimmed();
    QCOMPARE(enciphered(text, key), reference);
    QCOMPARE(deciphered(reference, key), text);
}

void tst_cipher::settingsChooseKeyAndVector()
{
    TestAppDir dir;
    QCOMPARE(desCipherKey(), QByteArray("wqmv5937"));
    QCOMPARE(desCipherIv(), QByteArray("60931724"));

    const QByteArray before = enciphered("pw");
    setSetting(QStringLiteral("CipherIV"), QStringLiteral("87654321"));
    QVERIFY(enciphered("pw") != before);
    // "pw" fills a single block after padding, and CBC mixes the vector into the first block, so
    // another vector spoils the whole text.
    QVERIFY(deciphered(before) != "pw");
    setSetting(QStringLiteral("CipherIV"), QStringLiteral("1234"));
    // Has to be announced before the call that warns; the test fails if the warning does not come.
    // A vector of 4 bytes is refused, not filled up to 8.
    QTest::ignoreMessage(QtWarningMsg, "The cipher's initialisation vector setting is not 8 bytes long");
    int status = 0;
    run(0, "pw", DefaultKey, &status);
    QCOMPARE(status, int(DesCipherRefused));

    setSetting(QStringLiteral("CipherIV"), QStringLiteral("87654321"));
    setSetting(QStringLiteral("CipherKey"), QStringLiteral("abcd1234"));
    QCOMPARE(desCipherKey(), QByteArray("abcd1234"));
    QCOMPARE(encipherPassword(QStringLiteral("pw")), QString::fromLatin1(enciphered("pw", "abcd1234")));
}

// Every character of a password counts, so passwords outside Latin-1 stay apart.
void tst_cipher::passwordsAreUtf8()
{
    TestAppDir dir;
    const QString a = QStringLiteral("张三丰"), b = QStringLiteral("李四光");
    QVERIFY(encipherPassword(a) != encipherPassword(b));
    QCOMPARE(decipherPassword(encipherPassword(a)), a);
    QCOMPARE(decipherPassword(encipherPassword(QStringLiteral("Größe"))), QStringLiteral("Größe"));
    // ASCII passwords keep the bytes they always had.
    QCOMPARE(encipherPassword(QStringLiteral("abc123")), QString::fromLatin1(enciphered("abc123")));
    QCOMPARE(encipherPassword(QString()), QString());
    // A refusal comes back as an empty string, so the caller cannot tell it from an empty
    // password.
    QCOMPARE(decipherPassword(QStringLiteral("not base64!")), QString());
    // Texts that decipher to what no password enciphers to: bytes that are not UTF-8
    // ("\xff\xfe" "ab"), a NUL inside ("ab\0cd").
    QCOMPARE(decipherPassword(QStringLiteral("wroF/vbZCdM=")), QString());
    QCOMPARE(decipherPassword(QStringLiteral("CfYS1Jq6sPk=")), QString());
}

KOVA_TEST_MAIN(tst_cipher)
#include "tst_cipher.moc"
