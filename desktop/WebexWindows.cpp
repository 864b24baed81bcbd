/*
 * Judges one top-level window per call and answers in the enumeration's terms, true to go on and
 * false to stop.
 */
#include "desktop/WebexWindows.h"

#include "platform/TopLevelWindows.h"

#include <QLatin1String>

// Rewritten at each visit, so an enumeration that visits no window leaves the earlier value
// standing.
bool WebexFound = false;

bool findWebexWindow(const TopLevelWindow &window, qintptr)
{
    static const QLatin1String products[] = {QLatin1String("Cisco WebEx Meeting Center"),
                                             QLatin1String("Cisco WebEx Training Center"),
                                             QLatin1String("Cisco WebEx Event Center")};
    // The title first: it is one request, and most windows end there.
    const QString title = window.title();
    bool named = false;
    for (const QLatin1String &product : products)
        named = named || title.contains(product, Qt::CaseSensitive);
    WebexFound = named && window.isValid() && !window.isToolWindow() && !window.isOwned();
    return !WebexFound;
}
