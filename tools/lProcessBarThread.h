#ifndef LPROCESSBARTHREAD_H
#define LPROCESSBARTHREAD_H

#include <QThread>

// The worker thread of a page export: it reports the start, runs the writer of its mode
// and reports the end.
class lProcessBarThread : public QThread
{
    Q_OBJECT
public:
    explicit lProcessBarThread(QObject *parent = nullptr);
    ~lProcessBarThread() override;

    int mode = 0;   // 1 PowerPoint
    // The writer's answer of the last run: 0 written, anything else not (-1: no writer ran).
    int result() const { return m_result; }

signals:
    // 1 started, 2 finished.
    void startProcessBar(int state);

protected:
    void run() override;

private:
    QAtomicInt m_result = -1;
};

#endif
