/*
 * Registering as Qt's http handler makes QDesktopServices::openUrl() call open() directly, so no
 * browser starts.
 */
#include "tests/support/UrlCatcher.h"

#include <QDesktopServices>

UrlCatcher::UrlCatcher()
{
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void UrlCatcher::open(const QUrl &url)
{
    opened << url;
}
