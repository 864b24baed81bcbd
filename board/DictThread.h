#ifndef DICTTHREAD_H
#define DICTTHREAD_H

#include <QProcess>
#include <QThread>

// Watches the dictionary program while it runs. Only its parts are here so far; starting
// and watching the program comes with the dictionary look-up.
class DictThread : public QThread
{
    Q_OBJECT
public:
    explicit DictThread(QObject *parent = nullptr);
    ~DictThread() override;

    QProcess &process() { return m_process; }
    // Close the process once the program has ended.
    bool closeWhenEnded = false;

protected:
    void run() override;

private:
    QProcess m_process;
};

#endif
