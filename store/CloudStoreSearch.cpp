// The store's keyword searches, its category window and the portal pages of the
// statistics tab.
#include "store/CloudStore.h"

#include "desktop/DeskNavigation.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "store/ResTreeWin.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

// Turns searches, category choices and portal buttons into requests. The resource searches and the
// category window both end in requestResList, with a list key and the channel, type and
// classification that belong to that list. The window is opened for the current tab's key, and a
// choice comes back through chooseCategory, which passes it to applyCategory before removing the
// window. Portal pages go another way: their address is filled in for the user and handed to the
// desktop's browser.
void CloudStore::sltbtnForSearch()
{
    requestSubjectApps();
}

void CloudStore::sltSearchResByKey()
{
    // Outside the resource view the search does nothing.
    if (m_kind != QLatin1String("res"))
        return;
    // Each tab repeats its own stored filters. There is no check for unchanged values as in
    // applyCategory, so searching again always sends a request.
    switch (m_curTab) {
    case 0:
        requestResList(QStringLiteral("commendRes"), m_netResChannel, m_netResType, m_netResClassify);
        break;
    case 1:
        requestResList(QStringLiteral("storeRes"), m_stowResChannel, m_stowResType, m_stowResClassify);
        break;
    case 2:
        requestResList(QStringLiteral("allRes"), m_allResChannel, m_allResType, m_allResClassify);
        break;
    default:
        break;
    }
}

// --- category window ------------------------------------------------------------------

void CloudStore::sltCreateComboForm()
{
    // A second click on the button closes the open window instead of making a new one.
    if (m_resTreeWin && m_resTreeWin->isVisible()) {
        m_resTreeWin->close();
        m_resTreeWin->deleteLater();
        m_resTreeWin = nullptr;
        return;
    }
    QString key, period;
    // The first two tabs start from the user's period, the third from m_periodCode. Any other tab
    // returns before the old window is touched.
    switch (m_curTab) {
    case 0: key = QStringLiteral("commendRes"), period = m_userPeriodCode; break;
    case 1: key = QStringLiteral("storeRes"), period = m_userPeriodCode; break;
    case 2: key = QStringLiteral("allRes"), period = m_periodCode; break;
    default: return;
    }
    // A window the pointer left is only hidden: a new one replaces it.
    delete m_resTreeWin;
    auto *window = new ResTreeWin(this, this, m_userInfo, key);
    m_resTreeWin = window;
    window->showTree(period);
    window->show();
    window->raise();
}

void CloudStore::chooseCategory(const QString &listKey, const QString &channel, const QString &type,
                                const QString &classify, const QString &label)
{
    QPushButton *button = listKey == QLatin1String("commendRes") ? resComboBtn
        : listKey == QLatin1String("storeRes")                   ? storeComboBtn
        : listKey == QLatin1String("allRes")                     ? allComboBtn
                                                                 : nullptr;
    // The label changes even if applyCategory then finds nothing new to request.
    if (button)
        button->setText(label);
    applyCategory(listKey, channel, type, classify);
    if (m_resTreeWin) {
        // Called from the window's own click: it goes once that has returned.
        m_resTreeWin->close();
        m_resTreeWin->deleteLater();
        m_resTreeWin = nullptr;
    }
}

void CloudStore::applyCategory(const QString &listKey, const QString &channel, const QString &type,
                               const QString &classify)
{
    // The pointers are set in every branch that goes on; an unknown key returns before they are
    // read.
    const QString *listChannel, *listType, *lastClassify;
    if (listKey == QLatin1String("commendRes"))
        listChannel = &m_netResChannel, listType = &m_netResType, lastClassify = &m_netResLastClassify;
    else if (listKey == QLatin1String("storeRes"))
        listChannel = &m_stowResChannel, listType = &m_stowResType, lastClassify = &m_stowResLastClassify;
    else if (listKey == QLatin1String("allRes"))
        listChannel = &m_allResChannel, listType = &m_allResType, lastClassify = &m_allResLastClassify;
    else
        return;
    // All three values must be equal to skip the request: the same type and channel with another
    // classification still loads the list.
    if (*listType == type && *lastClassify == classify && *listChannel == channel)
        return;
    requestResList(listKey, channel, type, classify);
}

// --- portal pages ---------------------------------------------------------------------

void CloudStore::openPortalPage(const QString &pageTemplate)
{
    // The desktop's current user comes first; the store's own copy serves only without a desktop.
    const USERINFO user = m_desktop ? m_desktop->currentUserInfo() : m_userInfo;
    // The bytes need a name of their own, since tr reads them through a bare pointer. A template
    // without a translation comes back unchanged.
    const QByteArray source = pageTemplate.toUtf8();
    const QString address = portalAddress(tr(source.constData()), PortalBaseUrl, user);
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void CloudStore::sltbtnResoure()
{
    openPortalPage(PortalUrlUploadRes);
}

void CloudStore::sltbtnVideo()
{
    openPortalPage(PortalUrlUploadVideo);
}

void CloudStore::sltbtnLaboratory()
{
    openPortalPage(PortalUrlUploadLab);
}
