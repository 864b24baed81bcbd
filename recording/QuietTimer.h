#ifndef QUIETTIMER_H
#define QUIETTIMER_H

#include <QObject>
#include <QTimer>

// A single-shot timer for the quiet time after a button press. It runs on a QTimer;
// a test switches it to a manual clock and moves that clock on with advance(), so
// presses at chosen moments never wait for real time.
class QuietTimer : public QObject
{
    Q_OBJECT
public:
    explicit QuietTimer(int intervalMs, QObject *parent = nullptr);

    int interval() const { return m_interval; }
    bool isActive() const;
    // (Re)starts with the interval.
    void start();
    void start(int ms);
    void stop();

    void setManualClock(bool manual);
    // Moves the manual clock on; the timer fires when its time is reached.
    void advance(int ms);

signals:
    void timeout();

private:
    void fire();

    QTimer m_timer;
    int m_interval;
    bool m_manual = false;
    qint64 m_now = 0;
    qint64 m_due = -1;
};

#endif
