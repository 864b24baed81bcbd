#ifndef REACHABILITYPROBE_H
#define REACHABILITYPROBE_H

#include <QString>
#include <QThread>

#include <functional>

// One reachability test off the GUI thread, so a dead server never freezes a window.
// Reports once, with the generation it was started under.
class ReachabilityProbe : public QThread
{
    Q_OBJECT
public:
    using Probe = std::function<bool(const QString &address)>;

    ReachabilityProbe(const QString &address, quint64 generation, Probe probe);
    ~ReachabilityProbe() override;

signals:
    void sigProbed(quint64 generation, bool reachable);

protected:
    void run() override;

private:
    const QString m_address;
    const quint64 m_generation;
    const Probe m_probe;
};

#endif
