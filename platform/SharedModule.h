#ifndef SHAREDMODULE_H
#define SHAREDMODULE_H

#include <QString>

// A shared library opened through the system loader alone. Unlike QLibrary it keeps no
// state in the application, so a worker may open one even while the application ends.
// It is never closed.
class SharedModule
{
public:
    // fileName: a path, or a bare file name found the way the system finds libraries.
    bool load(const QString &fileName);
    // A module of the program: the file the installation's setting names (the only one
    // tried), else fileName in the program's own folder, else fileName found by the system.
    bool loadProgramModule(const QString &settingKey, const QString &fileName);
    // A library of the system: the file the installation's setting names (the only one
    // tried), else soName found by the system.
    bool loadSystemLibrary(const QString &settingKey, const QString &soName);
    void *resolve(const char *symbol) const;
    // entry set to the symbol as a function of its type; false (entry null) when missing.
    template<typename Function>
    bool resolve(const char *symbol, Function *&entry) const
    {
        entry = reinterpret_cast<Function *>(resolve(symbol));
        return entry != nullptr;
    }
    QString errorString() const;
    QString fileName() const;

private:
    void *m_handle = nullptr;
    QString m_error;
    QString m_fileName;
};

#endif
