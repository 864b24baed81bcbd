/*
 * Decodes a byte range of an MPEG file and feeds it to the sound device on a separate thread.
 * play() prepares the reader and starts the thread, which loops over decoding a frame, writing
 * full pieces and obeying a command. Callers steer it through m_command and learn its state from
 * m_flags; both are guarded by m_lock, and m_changed wakes either side. The reader, samples and
 * device belong to the thread while it runs, so play() first stops and joins the previous one.
 */
#include "lessonreader/mp3Player.h"

#include <QDebug>
#include <QThread>

#include <cstdio>

namespace {
void report(const char *text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}
} // namespace

mp3Player::mp3Player(const QString &deviceName, QObject *parent)
    : QObject(parent)
    , m_output(deviceName)
{
}

mp3Player::~mp3Player()
{
    stop();
}

int mp3Player::play(const QByteArray &path, uint32_t offset, uint32_t length, int flag)
{
    Q_UNUSED(flag)
    stop();
    switch (m_reader.open(path, offset, length)) {
    case MadRangeReader::OpenResult::Opened:
        break;
    case MadRangeReader::OpenResult::CannotOpen:
        std::printf("can't open file[%s]\n", path.constData());
        std::fflush(stdout);
        return -1;
    case MadRangeReader::OpenResult::EmptyFile:
        report("file length err\n");
        return -1;
    case MadRangeReader::OpenResult::OffsetBeyondEnd:
        report("offset err\n");
        return -1;
    case MadRangeReader::OpenResult::NothingRead:
        qDebug() << "error buf for play";
        return -1;
    }
    m_samples.clear();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_flags = Running;
        m_command = None;
    }
    // The frame found here is not played: playing starts with the one after it.
    m_reader.decodeAhead();
    emit snd_begin();
    m_thread = std::thread(&mp3Player::mp3DecodeThread, this);
    return 0;
}

// The notify wakes a paused thread. The join is also needed after a range ended by itself, since a
// finished thread stays joinable until then. Must not be called on the decoder thread, which
// cannot join itself.
void mp3Player::stop()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_flags != 0)
            m_command = Stop;
        m_changed.notify_all();
    }
    joinThread();
}

// Waits for Running to clear rather than for Paused to be set, so it also returns when the range
// ends before the command is seen.
void mp3Player::pause()
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (!(m_flags & Running))
        return;
    m_command = Pause;
    m_changed.wait(lock, [this] { return !(m_flags & Running); });
}

void mp3Player::resume()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_flags & Paused) {
        m_command = Resume;
        m_changed.notify_all();
    }
}

void mp3Player::finishNow()
{
    emit snd_end();
    QThread::msleep(20);
}

bool mp3Player::isRunning() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_flags & Running;
}

bool mp3Player::isPaused() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_flags & Paused;
}

bool mp3Player::isActive() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_flags != 0;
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
            drain();
            // Waits until the sound was heard, so snd_end comes after the last sample. The flags
            // are cleared only after the signal, so isActive() can still be true in a directly
            // connected slot.
            release(true);
            emit snd_end();
            finishThread();
            return;
        }
        // Opened only now because the sample rate and channel count come from the first decoded
        // frame.
        if (!m_output.isOpen()) {
            if (!m_output.open(m_reader.sampleRate(), m_reader.channels(), 16)) {
                release(false);
                emit snd_error(1);
                finishThread();
                return;
            }
        }
        m_reader.appendPcm(m_samples);
        writeWhole();
        if (!obeyCommand())
            return;
    }
}

// Stop while running plays out the queued sound; stop while paused drops it. The lock is released
// before draining or closing, which can block, so that callers can still query the state.
bool mp3Player::obeyCommand()
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_command == Stop) {
        m_command = None;
        lock.unlock();
        drain();
        release(true);
        finishThread();
        return false;
    }
    if (m_command != Pause)
        return true;
    m_flags = Paused;
    m_changed.notify_all();
    m_output.pause();
    m_changed.wait(lock, [this] { return m_command == Resume || m_command == Stop; });
    if (m_command == Stop) {
        m_command = None;
        lock.unlock();
        release(false);
        finishThread();
        return false;
    }
    m_flags = Running;
    m_command = None;
    lock.unlock();
    m_output.restart();
    return true;
}

// Sends 8192-byte pieces while more than one is held; the device blocks while full.
void mp3Player::writeWhole()
{
    const size_t piece = WriteBytes / sizeof(int16_t);
    size_t sent = 0;
    // With 10000 samples held, two pieces of 4096 go out and 1808 stay for the next frame or
    // drain(). Exactly 4096 are held back too.
    while (m_samples.size() - sent > piece) {
        m_output.write(reinterpret_cast<const char *>(m_samples.data() + sent), WriteBytes);
        sent += piece;
    }
    m_samples.erase(m_samples.begin(), m_samples.begin() + long(sent));
}

void mp3Player::drain()
{
    if (m_output.isOpen() && !m_samples.empty())
        m_output.write(reinterpret_cast<const char *>(m_samples.data()), int(m_samples.size() * sizeof(int16_t)));
    m_samples.clear();
}

// Closing with drainOutput waits until the queued sound was heard.
void mp3Player::release(bool drainOutput)
{
    m_reader.close();
    m_samples.clear();
    m_output.close(drainOutput);
}

// Must come last on the thread: once the flags are clear, a waiting pause() returns and stop()
// sends no command.
void mp3Player::finishThread()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_flags = 0;
    m_command = None;
    m_changed.notify_all();
}
