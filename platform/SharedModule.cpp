/*
 * Opens one shared library with dlopen, either by a given name or by trying several places in
 * turn, and looks up symbols in it. The first successful load settles the handle: later loads
 * return true without looking at their file name. A failed load leaves the object ready for
 * another try.
 */
#include "platform/SharedModule.h"

#include "platform/InstallSettings.h"

#include <QFile>

#include <dlfcn.h>

bool SharedModule::load(const QString &fileName)
{
    if (m_handle)
        return true;
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so callers reach them
    // through resolve() on this object.
    m_handle = dlopen(QFile::encodeName(fileName).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!m_handle) {
        const char *reason = dlerror();
        m_error = QStringLiteral("Cannot load library %1: %2")
                      .arg(fileName, reason ? QString::fromLocal8Bit(reason) : QStringLiteral("unknown error"));
        return false;
    }
    m_error.clear();
    m_fileName = fileName;
    return true;
}

bool SharedModule::loadProgramModule(const QString &settingKey, const QString &fileName)
{
    const QString configured = InstallSettings::value(settingKey).toString();
    if (!configured.isEmpty())
        return load(configured);
    QString besideError;
    const QString folder = InstallSettings::programFolder();
    if (!folder.isEmpty()) {
        if (load(folder + QLatin1Char('/') + fileName))
            return true;
        // The next load() replaces m_error, so the first reason is kept to report both attempts.
        besideError = m_error;
    }
    if (load(fileName))
        return true;
    if (!besideError.isEmpty())
        m_error = besideError + QStringLiteral(" / ") + m_error;
    return false;
}

bool SharedModule::loadSystemLibrary(const QString &settingKey, const QString &soName)
{
    const QString configured = InstallSettings::value(settingKey).toString();
    return load(configured.isEmpty() ? soName : configured);
}

void *SharedModule::resolve(const char *symbol) const
{
    return m_handle ? dlsym(m_handle, symbol) : nullptr;
}

QString SharedModule::errorString() const
{
    return m_error;
}

QString SharedModule::fileName() const
{
    return m_fileName;
}
