#ifndef DESKNAVIGATION_H
#define DESKNAVIGATION_H

#include "cloud/USERINFO.h"

#include <QPoint>
#include <QRect>
#include <QString>

// The decisions of the panel's navigation, apart from any window.

// Why a cloud window does not open, in the order the reasons are tested.
enum class OpenRefusal { None, Network, Login, SyncData };
// userType empty: nobody logged in. needsSyncData: the synchronisation window, which
// waits for the check after login.
OpenRefusal openRefusal(bool netState, const QString &userType, bool needsSyncData, bool syncInfoReady);

// The size of the store and synchronisation windows.
const QSize CloudWindowSize(805, 600);
// A new cloud window beside the panel (x, width): left of it when there is room,
// else right of it with a 3-pixel gap, else centred.
QPoint cloudWindowPlace(int panelX, int panelWidth, int screenW, int screenH);
// An open window whose corner is this far off the screen comes back centred.
bool cloudWindowOffScreen(const QPoint &topLeft, int screenW, int workAreaH);
QPoint cloudWindowCentre(int screenW, int screenH);

// The user pop-up (299 x 134) left or right of the panel, level with its picture.
QRect userInfoPlace(const QRect &panel);
// The pop-up stays while the cursor rests on it or on the panel's user picture (edges
// included): the picture's place in the panel's first layout, and where the card
// really shows it (`picture`, global; empty without a card).
bool userInfoKeepsOpen(const QPoint &cursor, const QRect &popup, const QPoint &panelPos,
                       const QRect &picture = QRect());

// A portal page: %1 the base, %2 the user id, %3 the password digest, both
// percent-encoded so that neither can add a field to the query.
QString portalAddress(const QString &pageTemplate, const QString &base, const USERINFO &user);
// Addresses handed over by the cloud open only as web pages.
bool isWebPageAddress(const QString &address);

#endif
