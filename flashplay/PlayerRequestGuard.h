#ifndef PLAYERREQUESTGUARD_H
#define PLAYERREQUESTGUARD_H

#include <QWebEngineUrlRequestInterceptor>

// Blocks every request of the player page that is not for our scheme (or made in
// memory): no network, no file URLs, whatever a movie asks for.
class PlayerRequestGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

#endif
