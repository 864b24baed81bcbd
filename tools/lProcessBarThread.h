#ifndef LPROCESSBARTHREAD_H
#define LPROCESSBARTHREAD_H

#include <QThread>

// The worker thread of a page export. Only its mode and its signal are here so far; the
// export itself comes with the export helpers.
class lProcessBarThread : public QThread
{
    Q_OBJECT
public:
    explicit lProcessBarThread(QObject *parent = nullptr);
    ~lProcessBarThread() override;

    int mode = 0;   // 1 PowerPoint

signals:
    // 1 started, 2 finished.
    void startProcessBar(int state);

protected:
    void run() override;
};

#endif
