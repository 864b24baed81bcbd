/*
 * Sets up the web engine for the player: registerScheme announces the scheme, then the constructor
 * ties the file table, request handler and guard to one profile.
 */
#include "flashplay/RufflePlayerHost.h"

#include "flashplay/PlayerRequestGuard.h"
#include "flashplay/PlayerSchemeHandler.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

void RufflePlayerHost::registerScheme()
{
    QWebEngineUrlScheme scheme(PlayerFiles::Scheme);
    // With host syntax the scheme and host form the origin, so the page, the emulator and the
    // movie share one.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

RufflePlayerHost::RufflePlayerHost(const QString &ruffleDir, QObject *parent)
    : QObject(parent),
      m_files(ruffleDir),
      m_profile(new QWebEngineProfile(this)),   // no storage name: nothing kept on disk
      m_handler(std::make_unique<PlayerSchemeHandler>(m_files)),
      m_guard(std::make_unique<PlayerRequestGuard>())
{
    m_profile->installUrlSchemeHandler(PlayerFiles::Scheme, m_handler.get());
    m_profile->setUrlRequestInterceptor(m_guard.get());
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings *settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // Lets a movie start, with sound, without a click first.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
}

// Members are destroyed before QObject deletes its children, so the profile cannot be left to its
// parent.
RufflePlayerHost::~RufflePlayerHost()
{
    // The profile goes first, so no page asks the handler or the guard on the way out.
    delete m_profile;
}
