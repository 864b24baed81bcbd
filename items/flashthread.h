#ifndef FLASHTHREAD_H
#define FLASHTHREAD_H

#include <QStringList>
#include <QThread>

// Starts the Flash player program off the GUI thread and returns at once; the program
// runs on its own, nothing waits for it or ends it.
class flashthread : public QThread
{
    Q_OBJECT
public:
    explicit flashthread(QObject *parent = nullptr);
    ~flashthread() override;

    // Set before the thread starts: the program's original name and its arguments.
    QString program;
    QStringList arguments;
    // Whether the last run could start the program.
    bool started() const { return m_started; }

protected:
    void run() override;

private:
    bool m_started = false;
};

#endif
