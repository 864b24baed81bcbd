#ifndef FAKEPCMSOURCE_H
#define FAKEPCMSOURCE_H

#include "platform/PcmSource.h"
#include "platform/WaveInDevice.h"

#include <QStringList>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

// A sound device for tests: answers at once (the device paces it) with a sine tone, or
// with every sample set to a chosen value; it can hand back a number of empty reads
// first, and it logs what it is asked.
struct FakePcmScript
{
    std::atomic<int> emptyReads{0};
    std::atomic<int> value{0};      // used when toneHz is 0
    std::atomic<int> toneHz{0};
    std::atomic<int> fullReads{0};
    std::atomic<bool> failOpen{false};
    std::atomic<bool> hang{false};   // reads block while set: a device that stopped answering
    std::atomic<bool> hanging{false};
    std::mutex logLock;
    QStringList log;

    void note(const QString &what)
    {
        std::lock_guard<std::mutex> guard(logLock);
        log << what;
    }
    QStringList calls()
    {
        std::lock_guard<std::mutex> guard(logLock);
        return log;
    }
};

class FakePcmSource : public PcmSource
{
public:
    explicit FakePcmSource(std::shared_ptr<FakePcmScript> script)
        : m_script(std::move(script))
    {
    }
    bool open(QString *error) override
    {
        m_script->note(QStringLiteral("open"));
        if (m_script->failOpen) {
            *error = QStringLiteral("no such device");
            return false;
        }
        return true;
    }
    void start() override { m_script->note(QStringLiteral("start")); }
    void stop() override { m_script->note(QStringLiteral("stop")); }
    void close() override { m_script->note(QStringLiteral("close")); }
    int read(char *buffer, int frames) override
    {
        while (m_script->hang) {
            m_script->hanging = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_script->hanging = false;
        if (m_script->emptyReads > 0) {
            --m_script->emptyReads;
            return 0;
        }
        auto *samples = reinterpret_cast<qint16 *>(buffer);
        const int hz = m_script->toneHz;
        for (int i = 0; i < frames; ++i, ++m_phase) {
            const qint16 v = hz ? qint16(12000 * std::sin(2 * M_PI * hz * m_phase / SampleRate))
                                : qint16(m_script->value.load());
            samples[2 * i] = samples[2 * i + 1] = v;
        }
        ++m_script->fullReads;
        return frames;
    }

    // Puts a source on this script behind every wave-in device until the guard ends.
    struct Installed
    {
        explicit Installed(std::shared_ptr<FakePcmScript> script)
        {
            WaveInDevice::setSourceFactory([script](const QString &) {
                return std::unique_ptr<PcmSource>(std::make_unique<FakePcmSource>(script));
            });
        }
        ~Installed() { WaveInDevice::setSourceFactory(nullptr); }
    };

private:
    std::shared_ptr<FakePcmScript> m_script;
    qint64 m_phase = 0;
};

#endif
