/*
 * Plays a byte range of a file by decoding it frame by frame on a worker thread and writing PCM to
 * the sound device. play() ends the earlier run, opens the range and starts the thread; stop()
 * posts a command, which the loop reads once per frame, and waits a limited time for the end.
 * m_commandLock guards m_command and m_playing. The reader, the PCM buffer and the open flag have
 * no lock: the worker uses them while it runs, so play() touches them only after a join.
 */
#include "bookplayer/mp3Player.h"

#include <chrono>
#include <cstdio>

mp3Player::mp3Player(const QString &deviceName, QObject *parent)
    : QObject(parent)
    , m_output(deviceName.isEmpty() ? PcmOutput::configuredDevice() : deviceName)
{
}

mp3Player::~mp3Player()
{
    // stop() may give up waiting, so the join that follows has no time limit: a std::thread
    // destroyed while joinable would end the program.
    stop();
    joinThread();
}

int mp3Player::play(const QByteArray &path, uint32_t offset, uint32_t length, int flag)
{
    Q_UNUSED(flag)
    stop();
    // Never two decoder threads on one engine: a thread that outlived the stop's wait is
    // joined before anything of its state is touched.
    joinThread();
    release();

    switch (m_reader.open(path, offset, length)) {
    case MadRangeReader::OpenResult::Opened:
        break;
    case MadRangeReader::OpenResult::CannotOpen:
        std::printf("can't open file[%s]\n", path.constData());
        std::fflush(stdout);
        return -1;
    default:
        return -1;
    }
    m_pcm.reserve(2 * UnitBytes / sizeof(int16_t));
    {
        // Set before the thread exists, so a stop() straight after play() already finds something
        // to stop.
        std::lock_guard<std::mutex> guard(m_commandLock);
        m_playing = true;
        m_command = Command::None;
    }
    m_reader.decodeAhead();
    m_thread = std::thread(&mp3Player::mp3DecodeThread, this);
    emit media_onplaybegin();
    return 0;
}

void mp3Player::stop()
{
    {
        std::lock_guard<std::mutex> guard(m_commandLock);
        if (!m_playing)
            return;
        m_command = Command::Stop;
    }
    // After a timeout the thread is left running with the command pending; the next play() or the
    // destructor joins it.
    if (waitForThread(m_stopWaitMs))
        joinThread();
}

bool mp3Player::isPlaying() const
{
    std::lock_guard<std::mutex> guard(m_commandLock);
    return m_playing;
}

void mp3Player::setVolume(int v)
{
    // 0x8000 gives 0x80008000; bits above the low 16 are dropped.
    const uint32_t half = uint32_t(v) & 0xFFFFu;
    m_output.setVolume(half | (half << 16));
}

bool mp3Player::waitForThread(int ms)
{
    std::unique_lock<std::mutex> lock(m_commandLock);
    return m_ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !m_playing; });
}

void mp3Player::joinThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void mp3Player::mp3DecodeThread()
{
    for (;;) {
        if (!m_reader.nextFrame()) {
            flushPcm();
            release();
            // Only a range played to its end gets this signal, and isPlaying() is still true while
            // it is emitted.
            emit media_onplayend();
            finishThread();
            return;
        }
        // The device is opened at the first decoded frame, since channels and sample rate come
        // from it.
        if (!m_deviceOpen) {
            if (!m_output.open(m_reader.channels(), m_reader.sampleRate(), UnitBytes, 2)) {
                emit snd_error(1);
                release();
                finishThread();
                return;
            }
            m_deviceOpen = true;
        }
        m_reader.appendPcm(m_pcm);
        const bool written = pcmOutput();
        bool stopped = !written;
        {
            std::lock_guard<std::mutex> guard(m_commandLock);
            if (m_command == Command::Stop) {
                m_command = Command::None;
                stopped = true;
            }
        }
        if (stopped) {
            release();
            finishThread();
            return;
        }
    }
}

// Whole device buffers go out as soon as there are more than one's worth.
bool mp3Player::pcmOutput()
{
    const size_t unit = UnitBytes / sizeof(int16_t);
    size_t sent = 0;
    // A unit is 8192 values: from 20000 two units go out and 3616 stay, while exactly 8192 wait
    // for more.
    while (m_pcm.size() - sent > unit) {
        if (!m_output.write(m_pcm.data() + sent, int(unit)))
            return false;
        sent += unit;
    }
    m_pcm.erase(m_pcm.begin(), m_pcm.begin() + long(sent));
    return true;
}

void mp3Player::flushPcm()
{
    const size_t unit = UnitBytes / sizeof(int16_t) / 2;   // the original's 8192 values
    size_t sent = 0;
    while (m_deviceOpen && sent < m_pcm.size()) {
        const size_t n = std::min(unit, m_pcm.size() - sent);
        if (!m_output.write(m_pcm.data() + sent, int(n)))
            break;
        sent += n;
    }
    m_pcm.clear();
}

void mp3Player::release()
{
    m_reader.close();
    m_pcm.clear();
    // Closing waits for the queued buffers, so the end signal follows the last sound.
    m_output.close(true);
    m_deviceOpen = false;
}

void mp3Player::finishThread()
{
    std::lock_guard<std::mutex> guard(m_commandLock);
    m_playing = false;
    m_command = Command::None;
    m_ended.notify_all();
}
