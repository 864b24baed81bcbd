/*
 * Answers navigation questions from the arguments alone: whether a window may open, where it goes
 * and which addresses are accepted. The functions keep no state and move nothing, so the caller
 * has to act on the answer.
 */
#include "desktop/DeskNavigation.h"

#include <QUrl>

OpenRefusal openRefusal(bool netState, const QString &userType, bool needsSyncData, bool syncInfoReady)
{
    if (!netState)
        return OpenRefusal::Network;
    if (userType.isEmpty())
        return OpenRefusal::Login;
    if (needsSyncData && !syncInfoReady)
        return OpenRefusal::SyncData;
    return OpenRefusal::None;
}

QPoint cloudWindowCentre(int screenW, int screenH)
{
    return QPoint((screenW - CloudWindowSize.width()) / 2, (screenH - CloudWindowSize.height()) / 2);
}

QPoint cloudWindowPlace(int panelX, int panelWidth, int screenW, int screenH)
{
    const int w = CloudWindowSize.width();
    const int y = (screenH - CloudWindowSize.height()) / 2;
    // A panel at x = 900 puts the window at 95. At x = 100 and width 224 on a 1920 screen it goes
    // to 327; at x = 500 on a 1366 screen neither side has room and it is centred.
    if (panelX > w)
        return QPoint(panelX - w, y);
    if (panelX + panelWidth + w >= screenW)
        return cloudWindowCentre(screenW, screenH);
    return QPoint(panelX + panelWidth + 3, y);
}

bool cloudWindowOffScreen(const QPoint &topLeft, int screenW, int workAreaH)
{
    // Each limit leaves about 5 pixels of the 805 x 600 window in view.
    return topLeft.x() < -800 || topLeft.x() > screenW - 5 || topLeft.y() < -595 || topLeft.y() > workAreaH - 5;
}

QRect userInfoPlace(const QRect &panel)
{
    const QSize size(299, 134);
    // The offsets leave one free pixel between pop-up and panel on either side.
    if (panel.x() > 299)
        return QRect(QPoint(panel.x() - 300, panel.y() + 43), size);
    return QRect(QPoint(panel.x() + panel.width() + 1, panel.y() + 43), size);
}

bool userInfoKeepsOpen(const QPoint &cursor, const QRect &popup, const QPoint &panelPos, const QRect &picture)
{
    // Both corners belong to the rectangle, so it covers 48 x 48 pixels.
    const QRect pictureArea(panelPos + QPoint(12, 42), panelPos + QPoint(59, 89));
    return popup.contains(cursor) || pictureArea.contains(cursor) || picture.contains(cursor);
}

QString portalAddress(const QString &pageTemplate, const QString &base, const USERINFO &user)
{
    // All three values go in with one call, so a percent sequence inside an encoded value is not
    // taken for a place marker.
    return pageTemplate.arg(base, QString::fromLatin1(QUrl::toPercentEncoding(user.UserID)),
                            QString::fromLatin1(QUrl::toPercentEncoding(user.UserPwd)));
}

bool isWebPageAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // An address without a scheme, or with another one such as file, is refused.
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
