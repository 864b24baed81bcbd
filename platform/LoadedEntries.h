#ifndef LOADEDENTRIES_H
#define LOADEDENTRIES_H

#include "platform/SharedModule.h"

#include <QDebug>
#include <QString>

// The entry points of a library the program opens by its first use and keeps open. The
// loader makes one as a function's static, so the first use may come from any thread.
// open loads the file into the module; resolve fills every entry point. Where either
// fails, entries() is null and why is kept and logged once, after context.
template<typename Entries>
class LoadedEntries
{
public:
    using Open = bool (*)(SharedModule &module);
    using Resolve = bool (*)(const SharedModule &module, Entries &entries);

    LoadedEntries(Open open, Resolve resolve, const char *context)
    {
        if (!open(m_module))
            m_failure = m_module.errorString();
        else if (!resolve(m_module, m_entries))
            m_failure = m_module.fileName() + QStringLiteral(" lacks entry points");
        else
            return;
        qWarning().noquote() << context << m_failure;
    }

    const Entries *entries() const { return m_failure.isEmpty() ? &m_entries : nullptr; }
    QString failure() const { return m_failure; }

private:
    SharedModule m_module;
    Entries m_entries{};
    QString m_failure;
};

#endif
