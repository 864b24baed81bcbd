/*
 * Checks the MP3 range player and the voice recorder with ALSA's file plugin in place of a sound
 * card. initTestCase has to run first: it writes a known byte pattern and an ALSA configuration
 * that delivers this pattern as captured sound. Playback tests instead pass a device string that
 * sends raw samples to a file in the temporary directory. The sink file or the recorded buffer is
 * then compared with what went in, by size or by content, and signal spies count the begin, end,
 * full and error signals.
 */
#include "BookFixture.h"
#include "lessonreader/mp3Player.h"
#include "lessonreader/recPlayer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

// The range player and the voice recorder, heard and fed through ALSA's file plugin.
class tst_lessonaudio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rangePlaysAllButItsFirstFrame_data();
    void rangePlaysAllButItsFirstFrame();
    void pauseHoldsAndResumeLosesNothing();
    void stopWhilePausedEndsAtOnce();
    void finishNowSignalsTheEnd();
    void refusedRanges_data();
    void refusedRanges();
    void recordingFillsTheBuffer();
    void recorderRefusals();
    void stoppedRecordingKeepsWhatItHas();
    void recordingPlaysBack();
    void brokenImagesAreRefused_data();
    void brokenImagesAreRefused();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QString sink(const QString &name) const;
    QByteArray readAll(const QString &name) const;
    // A recording of the whole capture buffer, as the recorder left it.
    QByteArray record(uint32_t length);

    QTemporaryDir m_dir;
    QByteArray m_captured;   // what the capture device delivers, from its first byte
};

namespace {
// Has to match the pcm name spelled out in the configuration that initTestCase writes, or ALSA
// finds no such device.
const char *CaptureDevice = "lessoncapture";
// Counts values, not bytes: 1152 samples for each of 2 channels make 2304, and the size checks
// multiply by 2 again for 4608 bytes a frame.
constexpr int FrameValues = 1152 * 2;   // one stereo frame of 16-bit samples

// Runs f with standard output written to a file; returns what was printed.
template<typename F>
QByteArray printed(const QString &file, F f)
{
    std::fflush(stdout);
    // Keeps a second descriptor on the original output, because freopen closes the one stdout was
    // using.
    const int saved = dup(STDOUT_FILENO);
    if (!std::freopen(file.toLocal8Bit().constData(), "w", stdout))
        return "freopen failed";
    f();
    // What f printed may still sit in the stream's buffer. It has to reach the file before dup2
    // brings the original output back, or it would appear there and be absent from the result.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    QFile out(file);
    out.open(QIODevice::ReadOnly);
    return out.readAll();
}
} // namespace

void tst_lessonaudio::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Long enough that a recording still runs when the test stops it.
    m_captured.resize(16 * 1024 * 1024);
    // The factor 7 is odd, so 256 successive bytes take 256 different values, and i / 256 shifts
    // the pattern by one per block: byte 0 is 0, byte 256 is 1, byte 512 is 2. A recording that
    // starts one block off therefore differs from the expected one.
    for (int i = 0; i < m_captured.size(); ++i)
        m_captured[i] = char((i * 7 + i / 256) & 0xFF);
    const QString infile = write(QStringLiteral("voice.raw"), m_captured);
    const QByteArray conf = "pcm.lessoncapture {\n type file\n slave.pcm \"null\"\n file \"/dev/null\"\n infile \""
                            + infile.toLocal8Bit() + "\"\n format \"raw\"\n}\n";
    const QString confPath = write(QStringLiteral("capture.conf"), conf);
    // ALSA reads its configuration at its first use, after this.
    qputenv("ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf:" + confPath.toLocal8Bit());
}

// Returns the full path, or an empty string when the file cannot be opened or written whole. An
// existing file of that name is replaced.
QString tst_lessonaudio::write(const QString &name, const QByteArray &bytes)
{
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return f.fileName();
}

QString tst_lessonaudio::sink(const QString &name) const
{
    return QStringLiteral("file:FILE=%1,FORMAT=raw").arg(m_dir.filePath(name));
}

QByteArray tst_lessonaudio::readAll(const QString &name) const
{
    QFile f(m_dir.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows count in frames of 417 bytes. Offset 417 * 2 with length 417 * 5 covers five frames, of
// which four are heard; offset 417 * 6 leaves four of the ten frames, of which three are heard,
// however long the range claims to be.
void tst_lessonaudio::rangePlaysAllButItsFirstFrame_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<quint32>("length");
    QTest::addColumn<int>("heard");
    QTest::newRow("whole file") << 10 << 0u << 0xFFFFFFFFu << 9;
    QTest::newRow("range in the middle") << 10 << 417u * 2 << 417u * 5 << 4;
    QTest::newRow("range beyond the file") << 10 << 417u * 6 << 417u * 100 << 3;
    QTest::newRow("more than one window") << 400 << 0u << 417u * 400 << 399;
}

void tst_lessonaudio::rangePlaysAllButItsFirstFrame()
{
    QFETCH(int, frames);
    QFETCH(quint32, offset);
    QFETCH(quint32, length);
    QFETCH(int, heard);
    const QString path = write(QStringLiteral("range.mp3"), BookFixture::silentFrames(frames));
    mp3Player player(sink(QStringLiteral("range.raw")));
    QSignalSpy begun(&player, &mp3Player::snd_begin);
    QSignalSpy ended(&player, &mp3Player::snd_end);
    QCOMPARE(player.play(path.toLocal8Bit(), offset, length, 0), 0);
    QVERIFY(QTest::qWaitFor([&] { return !player.isActive(); }, 20000));
    // The end signal may arrive a little after the player stops being active, hence a second wait
    // before the counts are compared.
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(begun.count(), 1);
    QCOMPARE(readAll(QStringLiteral("range.raw")).size(), heard * FrameValues * 2);
}

void tst_lessonaudio::pauseHoldsAndResumeLosesNothing()
{
    const int frames = 4000;
    const QString path = write(QStringLiteral("long.mp3"), BookFixture::silentFrames(frames));
    mp3Player player(sink(QStringLiteral("long.raw")));
    QSignalSpy ended(&player, &mp3Player::snd_end);
    QCOMPARE(player.play(path.toLocal8Bit(), 0, 0xFFFFFFFFu, 0), 0);
    player.pause();
    QVERIFY(player.isPaused());
    QVERIFY(!player.isRunning());
    player.resume();
    QVERIFY(QTest::qWaitFor([&] { return !player.isActive(); }, 30000));
    QTRY_COMPARE(ended.count(), 1);
    // 3999 * 4608 = 18427392 bytes: only the first frame is missing, so the pause neither dropped
    // samples nor played some twice.
    QCOMPARE(readAll(QStringLiteral("long.raw")).size(), (frames - 1) * FrameValues * 2);
}

void tst_lessonaudio::stopWhilePausedEndsAtOnce()
{
    const int frames = 4000;
    const QString path = write(QStringLiteral("long.mp3"), BookFixture::silentFrames(frames));
    mp3Player player(sink(QStringLiteral("stopped.raw")));
    QSignalSpy ended(&player, &mp3Player::snd_end);
    QCOMPARE(player.play(path.toLocal8Bit(), 0, 0xFFFFFFFFu, 0), 0);
    player.pause();
    QVERIFY(player.isPaused());
    player.stop();
    QVERIFY(!player.isActive());
    // Lets a queued signal through before counting, so that a late snd_end would be seen. An
    // explicit stop must not report an end.
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 0);
    QVERIFY(readAll(QStringLiteral("stopped.raw")).size() < (frames - 1) * FrameValues * 2);
}

void tst_lessonaudio::finishNowSignalsTheEnd()
{
    mp3Player player(sink(QStringLiteral("none.raw")));
    QSignalSpy ended(&player, &mp3Player::snd_end);
    player.finishNow();
    QCOMPARE(ended.count(), 1);
}

// Two fixture frames are 834 bytes, so offset 900 lies beyond them. The null QByteArray of the
// last row differs from the empty one of the first: isNull tells a file that is never written from
// one written with no bytes.
void tst_lessonaudio::refusedRanges_data()
{
    QTest::addColumn<QByteArray>("file");   // empty: no file at all
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("empty file") << QByteArray("") << 0u << QByteArray("file length err\n");
    QTest::newRow("offset beyond the file") << BookFixture::silentFrames(2) << 900u << QByteArray("offset err\n");
    QTest::newRow("missing file") << QByteArray() << 0u << QByteArray("can't open file[%1]\n");
}

void tst_lessonaudio::refusedRanges()
{
    QFETCH(QByteArray, file);
    QFETCH(quint32, offset);
    QFETCH(QByteArray, message);
    QString path = m_dir.filePath(QStringLiteral("absent.mp3"));
    if (!file.isNull())
        path = write(QStringLiteral("refused.mp3"), file);
    mp3Player player(sink(QStringLiteral("refused.raw")));
    QSignalSpy begun(&player, &mp3Player::snd_begin);
    int result = 0;
    const QByteArray out = printed(m_dir.filePath(QStringLiteral("stdout.txt")), [&] {
        result = player.play(path.toLocal8Bit(), offset, 0xFFFFFFFFu, 0);
    });
    QCOMPARE(result, -1);
    QCOMPARE(out, message.replace("%1", path.toLocal8Bit()));
    QCOMPARE(begun.count(), 0);
    QVERIFY(!player.isActive());
}

// Returns the recorded image, or an empty array if start fails, the recording does not end in time
// or rec_full does not come; callers compare the size first to catch that. The recorder fills
// buffer in place, so buffer is declared before it and outlives it.
QByteArray tst_lessonaudio::record(uint32_t length)
{
    QByteArray buffer(int(length), '\x55');
    recPlayer recorder(QString::fromLatin1(CaptureDevice));
    QSignalSpy full(&recorder, &recPlayer::rec_full);
    recorder.setFormat(48000, 2, 16);
    if (recorder.start(buffer.data(), 0, length) != 0)
        return QByteArray();
    if (!QTest::qWaitFor([&] { return !recorder.isActive(); }, 20000) || !QTest::qWaitFor([&] { return full.count() == 1; }, 5000))
        return QByteArray();
    recorder.stop();
    return buffer;
}

void tst_lessonaudio::recordingFillsTheBuffer()
{
    const QByteArray image = record(196608);
    QCOMPARE(image.size(), 196608);
    // A 46 byte WAV header with little-endian fields. The RIFF size F8FF0200 is 196600, the length
    // minus 8, and the data size D2FF0200 is 196562, the length minus 46. Between them stand 2
    // channels, 48000 Hz, 192000 bytes a second, 4 bytes a frame and 16 bits.
    const QByteArray header = QByteArray::fromHex("52494646F8FF020057415645666D7420120000000100"
                                                  "020080BB000000EE020004001000000064617461D2FF0200");
    QCOMPARE(image.left(46).toHex(' '), header.toHex(' '));
    // The device's first 512 bytes are read over.
    QCOMPARE(image.mid(46), m_captured.mid(512, 196562));
}

void tst_lessonaudio::recorderRefusals()
{
    recPlayer recorder(QString::fromLatin1(CaptureDevice));
    QByteArray small(45, '\0');
    // 45 bytes cannot hold the 46 byte header, so start refuses before any recording begins.
    QCOMPARE(recorder.start(small.data(), 0, 45), -1);
    QVERIFY(!recorder.isActive());

    QByteArray buffer(64 * 1024 * 1024, '\0');
    recorder.setFormat(48000, 2, 16);
    QCOMPARE(recorder.start(buffer.data(), 0, uint32_t(buffer.size())), 0);
    QByteArray other(1000, '\0');
    // A recorder that is already recording refuses another buffer.
    QCOMPARE(recorder.start(other.data(), 0, 1000), -1);
    recorder.stop();
    QVERIFY(!recorder.isActive());

    recPlayer missing(QStringLiteral("no_such_device_anywhere"));
    QCOMPARE(missing.start(buffer.data(), 0, 1000), -1);
    QVERIFY(!missing.isActive());
}

void tst_lessonaudio::stoppedRecordingKeepsWhatItHas()
{
    // Big enough that the stop comes long before the buffer is full.
    QByteArray buffer(64 * 1024 * 1024, '\0');
    recPlayer recorder(QString::fromLatin1(CaptureDevice));
    QSignalSpy full(&recorder, &recPlayer::rec_full);
    recorder.setFormat(48000, 2, 16);
    QCOMPARE(recorder.start(buffer.data(), 0, uint32_t(buffer.size())), 0);
    recorder.stop();
    QVERIFY(!recorder.isActive());
    QCoreApplication::processEvents();
    QCOMPARE(full.count(), 0);
    WavImage image;
    // The header has to be valid after an early stop too, and its data size must be what was
    // really recorded, not the room in the buffer; otherwise playback would run on into the zeros
    // behind it.
    QVERIFY(parseWavImage(buffer.constData(), uint32_t(buffer.size()), image));
    QCOMPARE(image.dataBytes, recorder.bytesDone());
    QVERIFY(recorder.bytesDone() < uint32_t(buffer.size()) - 46);
    QCOMPARE(image.channels, uint16_t(2));
}

void tst_lessonaudio::recordingPlaysBack()
{
    QByteArray image = record(196608);
    QCOMPARE(image.size(), 196608);
    recPlayer player(sink(QStringLiteral("voice.out")));
    QSignalSpy begun(&player, &recPlayer::snd_begin);
    QSignalSpy ended(&player, &recPlayer::snd_end);
    QCOMPARE(player.start(image.data(), 1, uint32_t(image.size())), 0);
    QVERIFY(QTest::qWaitFor([&] { return !player.isActive(); }, 20000));
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(begun.count(), 1);
    const QByteArray heard = readAll(QStringLiteral("voice.out"));
    // 196562 bytes end inside a frame; its missing half is heard as silence.
    QCOMPARE(heard.size(), 196564);
    QCOMPARE(heard.left(196562), image.mid(46));
    QCOMPARE(heard.mid(196562), QByteArray(2, '\0'));
}

// fmt is a 24 byte chunk, 8 bytes of header and 16 of body, for one channel, 8000 Hz and 16 bits.
// The literals carry explicit lengths because their first zero byte would otherwise end them.
void tst_lessonaudio::brokenImagesAreRefused_data()
{
    QTest::addColumn<QByteArray>("image");
    const QByteArray fmt = QByteArray::fromHex("666D74201000000001000100401F0000803E000002001000");
    QTest::newRow("not RIFF") << QByteArray("RIFX\0\0\0\0WAVE", 12) + fmt + QByteArray("data\4\0\0\0abcd", 12);
    QTest::newRow("no data chunk") << QByteArray("RIFF\0\0\0\0WAVE", 12) + fmt;
    QTest::newRow("chunk size past the end") << QByteArray("RIFF\0\0\0\0WAVE", 12) + QByteArray("junk\xF0\xFF\xFF\xFF", 8) + fmt + QByteArray("data\4\0\0\0abcd", 12);
    // The chunk starts at 12 and its body at 20. Adding 0xFFFFFFF8 in 32 bits gives 12 again, so a
    // parser that does not check the size would read the same chunk forever.
    QTest::newRow("chunk size wrapping to the start") << QByteArray("RIFF\0\0\0\0WAVE", 12) + QByteArray("junk\xF8\xFF\xFF\xFF", 8) + fmt;
    // 14 bytes are the chunk header and only 6 bytes of a body that claims 16.
    QTest::newRow("format body cut") << QByteArray("RIFF\0\0\0\0WAVE", 12) + fmt.left(14);
    QTest::newRow("data before format") << QByteArray("RIFF\0\0\0\0WAVE", 12) + QByteArray("data\4\0\0\0abcd", 12) + fmt;
}

void tst_lessonaudio::brokenImagesAreRefused()
{
    QFETCH(QByteArray, image);
    WavImage parsed;
    QVERIFY(!parseWavImage(image.constData(), uint32_t(image.size()), parsed));
    recPlayer player(sink(QStringLiteral("broken.out")));
    QSignalSpy begun(&player, &recPlayer::snd_begin);
    QSignalSpy ended(&player, &recPlayer::snd_end);
    QSignalSpy failed(&player, &recPlayer::snd_error);
    // start returns 0 even here, so its result alone does not tell that an image can be played: a
    // broken one is reported later through snd_error.
    QCOMPARE(player.start(image.data(), 1, uint32_t(image.size())), 0);
    QVERIFY(QTest::qWaitFor([&] { return !player.isActive(); }, 5000));
    // Said as a failure: a follow-read waiting for the end of its playback would wait forever.
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(begun.count() + ended.count(), 0);
}

QTEST_GUILESS_MAIN(tst_lessonaudio)
#include "tst_lessonaudio.moc"
