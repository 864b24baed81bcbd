#ifndef SIGNALTRACE_H
#define SIGNALTRACE_H

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>

// Records signals of worker threads in arrival order. Connect lambdas with the trace as
// their context: the calls are queued to the test's thread, so reading the trace there
// never races with the worker (a QSignalSpy records on the emitting thread).
class SignalTrace : public QObject
{
public:
    SignalTrace() { m_clock.start(); }

    void add(const QString &entry)
    {
        m_entries << entry;
        m_times << m_clock.elapsed();
    }
    QStringList entries() const { return m_entries; }
    int size() const { return m_entries.size(); }
    int count(const QString &entry) const { return m_entries.count(entry); }
    // Milliseconds from the trace's creation to the entry's arrival.
    qint64 timeOf(int index) const { return m_times.value(index, -1); }

private:
    QElapsedTimer m_clock;
    QStringList m_entries;
    QList<qint64> m_times;
};

#endif
