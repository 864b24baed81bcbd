#ifndef CALCTHREAD_H
#define CALCTHREAD_H

#include <QProcess>
#include <QThread>

// Watches the calculator program the tool panel starts. Only its parts are here so far;
// the watching comes with the calculator.
class CalcThread : public QThread
{
    Q_OBJECT
public:
    explicit CalcThread(QObject *parent = nullptr);
    // The calculator goes with the thread.
    ~CalcThread() override;

    QProcess &process() { return m_process; }

protected:
    void run() override;

private:
    QProcess m_process;
};

#endif
