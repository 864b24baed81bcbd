#include "main/StartupWarmUp.h"

#include "platform/SharedModule.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QSqlDatabase>

namespace {
// Through the loader: the platform plugin loads the library later anyway, and this way
// loading it is off the GUI thread too.
void readFontConfiguration()
{
    SharedModule fontConfig;
    if (!fontConfig.load(QStringLiteral("libfontconfig.so.1")))
        return;
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(fontConfig.resolve("FcInit")))
        init();
}

void warmQt()
{
    (void)QFontDatabase().families();
    (void)QImageReader::supportedImageFormats();
    // Loads the driver plugin and its library; the connection itself is the caller's.
    const QString name = QStringLiteral("kova-startup-warm-up");
    (void)QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QSqlDatabase::removeDatabase(name);
}
}

StartupWarmUp::StartupWarmUp()
    : m_fontConfig(readFontConfiguration)
{
}

StartupWarmUp::~StartupWarmUp()
{
    wait();
}

void StartupWarmUp::startWithApplication()
{
    if (!m_qt.joinable())
        m_qt = std::thread(warmQt);
}

void StartupWarmUp::wait()
{
    if (m_fontConfig.joinable())
        m_fontConfig.join();
    if (m_qt.joinable())
        m_qt.join();
}
