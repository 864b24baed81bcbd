#include "platform/SharedModule.h"

#include <QFile>

#include <dlfcn.h>

bool SharedModule::load(const QString &fileName)
{
    if (m_handle)
        return true;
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
