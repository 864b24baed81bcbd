/*
 * Runs the supplied probe once on its own thread and emits the result with the caller's generation
 * number, by which a receiver can tell a late answer from a current one.
 */
#include "cloud/ReachabilityProbe.h"

ReachabilityProbe::ReachabilityProbe(const QString &address, quint64 generation, Probe probe)
    : m_address(address)
    , m_generation(generation)
    , m_probe(std::move(probe))
{
}

ReachabilityProbe::~ReachabilityProbe()
{
    // A QThread must not be destroyed while it runs, so this blocks until the probe returns.
    wait();
}

void ReachabilityProbe::run()
{
    emit sigProbed(m_generation, m_probe(m_address));
}
