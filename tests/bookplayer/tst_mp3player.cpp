/*
 * Plays spans of generated MP3 files through the engine and judges the result by the raw bytes
 * that reach a file instead of a sound card. Most tests write a file, build a player on a sink in
 * the shared temporary folder, play to the end and compare the output size, which works because
 * silence still has an exact length. The rest check the arithmetic on single samples, the choice
 * of device and the ways a play can fail. Signals from the player are queued to the test's thread,
 * so the event loop has to run before they can be counted.
 */
#include "BookFixture.h"
#include "bookplayer/MadRangeReader.h"
#include "bookplayer/mp3Player.h"
#include "platform/InstallSettings.h"
#include "platform/PcmOutput.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

// The playback engine, with its samples counted through ALSA's file sink.
class tst_mp3player : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void spanWritesAllButTheFirstFrame_data();
    void spanWritesAllButTheFirstFrame();
    void refusedSpans_data();
    void refusedSpans();
    void missingFileIsReported();
    void secondPlayStopsTheFirstSilently();
    void volumeScalesSamples();
    void sampleConversion_data();
    void sampleConversion();
    void volumeWordScalesEachChannel();
    void deviceComesFromTheSetting();
    void noSoundCardReportsError();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QString sink(const QString &name) const;
    // Plays and waits for the engine to finish; the number of end signals it sent.
    int playToEnd(mp3Player &player, const QString &path, quint32 offset, quint32 length);

    QTemporaryDir m_dir;
};

void tst_mp3player::init()
{
    // QtTest runs every test and data row on one object, so m_dir and the files in it outlive a
    // single test; sinks therefore have their own names, or are deleted before use.
    QVERIFY(m_dir.isValid());
}

QString tst_mp3player::write(const QString &name, const QByteArray &bytes)
{
    // Opening for writing empties an older file of the same name. The file is closed when the
    // function returns, so the player finds all bytes on disk; an empty string reports a failure.
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return f.fileName();
}

QString tst_mp3player::sink(const QString &name) const
{
    return QStringLiteral("file:FILE=%1,FORMAT=raw").arg(m_dir.filePath(name));
}

// Returns the number of end signals, or a negative value that no count can equal: -1 when play()
// refuses the span, -2 when the engine is still busy after 20 seconds.
int tst_mp3player::playToEnd(mp3Player &player, const QString &path, quint32 offset, quint32 length)
{
    int ends = 0;
    QObject context;
    // The queued connection runs the lambda in this thread, so the counter needs no lock. When
    // context goes out of scope the connection ends with it, and a late signal cannot touch the
    // dead counter.
    connect(&player, &mp3Player::media_onplayend, &context, [&ends] { ++ends; }, Qt::QueuedConnection);
    if (player.play(path.toLocal8Bit(), offset, length, 0) != 0)
        return -1;
    if (!QTest::qWaitFor([&] { return !player.isPlaying(); }, 20000))
        return -2;
    // isPlaying() may turn false before the queued end signal has been delivered; this hands over
    // what is still pending.
    QCoreApplication::processEvents();
    return ends;
}

void tst_mp3player::spanWritesAllButTheFirstFrame_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<quint32>("length");
    QTest::addColumn<qint64>("values");

    // Samples per channel in one frame, while 417 is the length of a frame in bytes. Five stereo
    // frames give 4 * 1152 * 2 = 9216 values, because the first frame is not heard.
    const qint64 frame = 1152;
    QTest::newRow("stereo, five frames") << BookFixture::silentFrames(5) << 0u << 5u * 417 << 4 * frame * 2;
    QTest::newRow("mono, five frames") << BookFixture::silentFrames(5, true) << 0u << 5u * 417 << 4 * frame;
    QTest::newRow("one frame") << BookFixture::silentFrames(1) << 0u << 417u << qint64(0);
    // Frames around the span stay unheard.
    QTest::newRow("span inside a file") << BookFixture::silentFrames(12) << 3u * 417 << 4u * 417 << 3 * frame * 2;
    // The span starts at frame 1 of six, so five frames are decoded and four are written.
    QTest::newRow("to the end, all ones")
        << BookFixture::silentFrames(6) << 417u << 0xFFFFFFFFu << 4 * frame * 2;
    QTest::newRow("length past the end") << BookFixture::silentFrames(6) << 0u << 100000u << 5 * frame * 2;
    // More than one 80000-byte window: the decoder refills as it goes.
    QTest::newRow("three windows") << BookFixture::silentFrames(500) << 0u << 500u * 417 << 499 * frame * 2;
}

void tst_mp3player::spanWritesAllButTheFirstFrame()
{
    QFETCH(QByteArray, file);
    QFETCH(quint32, offset);
    QFETCH(quint32, length);
    QFETCH(qint64, values);
    const QString path = write(QStringLiteral("span.mp3"), file);
    // Output left by the row before must not be measured. In the one-frame row the expected size
    // is 0, which QFileInfo also gives for a file that does not exist.
    QFile::remove(m_dir.filePath(QStringLiteral("out.raw")));
    mp3Player player(sink(QStringLiteral("out.raw")));
    QCOMPARE(playToEnd(player, path, offset, length), 1);
    // Each value is a 16-bit sample, hence two bytes.
    QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("out.raw"))).size(), values * 2);
}

void tst_mp3player::refusedSpans_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<quint32>("offset");
    // Two frames take 834 bytes, so offset 834 leaves nothing to play and is refused just like
    // 835.
    QTest::newRow("offset at the end") << BookFixture::silentFrames(2) << 2u * 417;
    QTest::newRow("offset past the end") << BookFixture::silentFrames(2) << 2u * 417 + 1;
    QTest::newRow("empty file") << QByteArray() << 0u;
}

void tst_mp3player::refusedSpans()
{
    QFETCH(QByteArray, file);
    QFETCH(quint32, offset);
    const QString path = write(QStringLiteral("refused.mp3"), file);
    mp3Player player(sink(QStringLiteral("refused.raw")));
    // The spy records a signal as it is emitted, so a begin sent from within play() would already
    // be counted at the check below.
    QSignalSpy begins(&player, &mp3Player::media_onplaybegin);
    QCOMPARE(player.play(path.toLocal8Bit(), offset, 0xFFFFFFFFu, 0), -1);
    QVERIFY(!player.isPlaying());
    QCOMPARE(begins.count(), 0);
}

void tst_mp3player::missingFileIsReported()
{
    const QByteArray path = m_dir.filePath(QStringLiteral("absent.mp3")).toLocal8Bit();
    const QString captured = m_dir.filePath(QStringLiteral("stdout.txt"));
    // Text still in the buffer belongs to the old output and has to leave before the stream is
    // redirected. The duplicate descriptor keeps that output reachable for the way back.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    QVERIFY(std::freopen(captured.toLocal8Bit().constData(), "w", stdout));
    mp3Player player(sink(QStringLiteral("absent.raw")));
    const int result = player.play(path, 0, 0xFFFFFFFFu, 0);
    // The message must reach the captured file before descriptor 1 points at the old output again.
    // The checks wait until after that, as a failing one would return with stdout still
    // redirected.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    QCOMPARE(result, -1);
    QFile text(captured);
    QVERIFY(text.open(QIODevice::ReadOnly));
    QCOMPARE(text.readAll(), QByteArray("can't open file[") + path + "]\n");
}

void tst_mp3player::secondPlayStopsTheFirstSilently()
{
    // The long span is still decoding when the second play arrives; only the second ends.
    const QString path = write(QStringLiteral("long.mp3"),
                               BookFixture::silentFrames(30000) + BookFixture::silentFrames(4));
    mp3Player player(sink(QStringLiteral("second.raw")));
    int ends = 0;
    QObject context;
    connect(&player, &mp3Player::media_onplayend, &context, [&ends] { ++ends; }, Qt::QueuedConnection);
    QCOMPARE(player.play(path.toLocal8Bit(), 0, 30000u * 417, 0), 0);
    // play() returns while the span is still being decoded, which is what lets the next call
    // interrupt it.
    QVERIFY(player.isPlaying());
    QCOMPARE(player.play(path.toLocal8Bit(), 30000u * 417, 4u * 417, 0), 0);
    QVERIFY(QTest::qWaitFor([&] { return !player.isPlaying(); }, 20000));
    QTRY_COMPARE(ends, 1);
    // Three heard frames make 13824 bytes, so nothing of the first span is left in the sink's
    // file.
    QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("second.raw"))).size(), qint64(3 * 1152 * 2 * 2));
}

void tst_mp3player::volumeScalesSamples()
{
    const QString mp3 = m_dir.filePath(QStringLiteral("tone.mp3"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.5",
                  "-ac", "2", "-ar", "44100", "-b:a", "128k", mp3});
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        QSKIP("ffmpeg cannot make the test tone");

    // Sums the absolute sample values. Silent frames would give 0 at every volume, which is why
    // this test needs a real tone.
    auto loudness = [&](const QString &raw) {
        QFile f(m_dir.filePath(raw));
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        const auto *s = reinterpret_cast<const qint16 *>(bytes.constData());
        qint64 sum = 0;
        for (int i = 0; i < bytes.size() / 2; ++i)
            sum += qAbs(s[i]);
        return sum;
    };
    {
        mp3Player full(sink(QStringLiteral("full.raw")));
        QCOMPARE(playToEnd(full, mp3, 0, 0xFFFFFFFFu), 1);
    }
    // Set with no device open: the next play starts at that volume.
    mp3Player half(sink(QStringLiteral("half.raw")));
    half.setVolume(32767);
    QCOMPARE(half.volumeWord(), 0x7FFF7FFFu);
    QCOMPARE(playToEnd(half, mp3, 0, 0xFFFFFFFFu), 1);
    const qint64 fullSum = loudness(QStringLiteral("full.raw"));
    QVERIFY(fullSum > 0);
    // The word 0x7FFF is just under half of full volume; the margin of one percent covers that and
    // the rounding of each sample.
    QVERIFY(qAbs(2 * loudness(QStringLiteral("half.raw")) - fullSum) < fullSum / 100);
}

// One step of the 16-bit result is 8192 units. 823296 is 100.5 steps and becomes 101, and
// 0x10000000 is 32768 steps, one more than fits, so it is held at 32767.
void tst_mp3player::sampleConversion_data()
{
    QTest::addColumn<qint32>("sample");
    QTest::addColumn<qint16>("pcm");
    QTest::newRow("zero") << 0 << qint16(0);
    QTest::newRow("rounds up") << 4096 << qint16(1);
    QTest::newRow("plain") << 823296 << qint16(101);
    QTest::newRow("clipped high") << 0x10000000 << qint16(32767);
    QTest::newRow("clipped low") << -0x10000000 << qint16(-32768);
    QTest::newRow("small negative") << -4097 << qint16(-1);
}

void tst_mp3player::sampleConversion()
{
    QFETCH(qint32, sample);
    QFETCH(qint16, pcm);
    QCOMPARE(MadRangeReader::toPcm16(sample), pcm);
}

void tst_mp3player::volumeWordScalesEachChannel()
{
    int16_t stereo[4] = {1000, 1000, -32768, 32767};
    // The count covers the samples of both channels, and the low half of the word rules the left
    // one. A full half must leave values as they are: multiplying 1000 by 65535 / 65536 and
    // cutting off would give 999.
    PcmOutput::scale(stereo, 4, 2, 0xFFFF0000u);   // left silent, right whole
    QCOMPARE(stereo[0], int16_t(0));
    QCOMPARE(stereo[1], int16_t(1000));
    QCOMPARE(stereo[2], int16_t(0));
    QCOMPARE(stereo[3], int16_t(32767));
    int16_t mono[2] = {1000, -1000};
    PcmOutput::scale(mono, 2, 1, 0x00008000u);     // the low half rules a single channel
    QCOMPARE(mono[0], int16_t(500));
    QCOMPARE(mono[1], int16_t(-500));
}

void tst_mp3player::deviceComesFromTheSetting()
{
    QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("AudioDevice"), sink(QStringLiteral("setting.raw")));
    settings.sync();
    mp3Player player;
    // The setting is gone before play() is called, so the output can reach setting.raw only if the
    // player took the device name when it was built.
    settings.remove(QStringLiteral("AudioDevice"));
    settings.sync();
    const QString path = write(QStringLiteral("set.mp3"), BookFixture::silentFrames(3));
    QCOMPARE(playToEnd(player, path, 0, 0xFFFFFFFFu), 1);
    QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("setting.raw"))).size(), qint64(2 * 1152 * 2 * 2));
    QCOMPARE(PcmOutput::configuredDevice(), QStringLiteral("default"));
}

void tst_mp3player::noSoundCardReportsError()
{
    if (QFileInfo::exists(QStringLiteral("/proc/asound/card0")))
        QSKIP("this machine has a sound card");
    const QString path = write(QStringLiteral("card.mp3"), BookFixture::silentFrames(3));
    mp3Player player(QStringLiteral("default"));
    QList<int> errors;
    int ends = 0;
    QObject context;
    connect(&player, &mp3Player::snd_error, &context, [&errors](int e) { errors << e; }, Qt::QueuedConnection);
    connect(&player, &mp3Player::media_onplayend, &context, [&ends] { ++ends; }, Qt::QueuedConnection);
    // play() accepts the span and returns 0; the device failure arrives later through snd_error,
    // and no end signal goes with it.
    QCOMPARE(player.play(path.toLocal8Bit(), 0, 0xFFFFFFFFu, 0), 0);
    QTRY_COMPARE(errors, QList<int>{1});
    QVERIFY(!player.isPlaying());
    QCOMPARE(ends, 0);
}

QTEST_GUILESS_MAIN(tst_mp3player)
#include "tst_mp3player.moc"
