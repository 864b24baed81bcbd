/*
 * Declares a web service whose functions are private member functions of one shape, call in and
 * reply bytes out, so that a single table keyed by function name can hold pointers to them all.
 * The public entry takes a parsed call and gives back the finished reply. Sessions, collected
 * resources, payments and balances live in the members at the end, next to one mutex, and last as
 * long as the object or until it is reset. The write helpers append to an XML text that the caller
 * owns.
 */
#ifndef WSAPISERVICE_H
#define WSAPISERVICE_H

#include "localcloud/CloudData.h"
#include "localcloud/WsapiCall.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <mutex>

// A forward declaration is enough because the helpers below take XmlText only by reference; a
// member or parameter by value would need the full header here.
class XmlText;

// Answers every web-service function from the fixture data. Logins, collections and
// payments change state; reset() returns to the fixture.
class WsapiService
{
public:
    WsapiService();

    // The reply, or a null array for a function the cloud does not know.
    QByteArray answer(const WsapiCall &call);
    void reset();

    static QStringList functionNames();
    // In seconds, so 600 is ten minutes.
    static constexpr int TokenPeriodSeconds = 600;

private:
    using Handler = QByteArray (WsapiService::*)(const WsapiCall &);
    // Static, since the entries are pointers to members and belong to no object; calling one needs
    // an instance, as in (this->*handler)(call). A function with another signature does not fit
    // the table.
    static const QMap<QString, Handler> &handlers();

    QByteArray userLogin(const WsapiCall &call);
    QByteArray userLoginMD5(const WsapiCall &call);
    QByteArray login(const WsapiCall &call, bool hashed);
    QByteArray getUserAdvanceInfo(const WsapiCall &call);
    QByteArray getUserWealth(const WsapiCall &call);
    QByteArray getSchoolInfo(const WsapiCall &call);
    QByteArray getUserGradeAndSubject(const WsapiCall &call);
    QByteArray getStageByGrade(const WsapiCall &call);
    QByteArray getChildrenInfoByParentID(const WsapiCall &call);
    QByteArray getUserGrade(const WsapiCall &call);
    QByteArray getUserSubject(const WsapiCall &call);
    QByteArray getUnreadableMsgCount(const WsapiCall &call);
    QByteArray getHttpAddr(const WsapiCall &call);
    QByteArray getHttpAddr1(const WsapiCall &call);
    QByteArray getWebLinks(const WsapiCall &call);
    QByteArray tokenPeriod(const WsapiCall &call);
    QByteArray refreshToken(const WsapiCall &call);
    QByteArray plainSuccess(const WsapiCall &call);
    QByteArray getUserAllRes(const WsapiCall &call);
    QByteArray getUserRecommandRes(const WsapiCall &call);
    QByteArray getUserCollectedRes(const WsapiCall &call);
    QByteArray getVideoURL(const WsapiCall &call);
    QByteArray updateScore(const WsapiCall &call);
    QByteArray checkResDownloaded(const WsapiCall &call);
    QByteArray collectRes(const WsapiCall &call);
    QByteArray selectChapter(const WsapiCall &call);
    QByteArray checkSyncRes(const WsapiCall &call);
    QByteArray getSyncRes(const WsapiCall &call);
    QByteArray checkUpdate(const WsapiCall &call);
    QByteArray getAppList(const WsapiCall &call);
    QByteArray getSubjectAppList(const WsapiCall &call);
    QByteArray getCommonAppList(const WsapiCall &call);
    QByteArray getAppDetail(const WsapiCall &call);

    // The list holds plain pointers, so the resources must stay alive and unmoved until the page
    // is built.
    QByteArray resourcePage(const WsapiCall &call, const QList<const CloudResource *> &all);
    void writeResource(XmlText &xml, const CloudResource &r, const QString &host) const;
    void writeApp(XmlText &xml, const CloudApp &app, const QString &host) const;
    void writeUpdate(XmlText &xml, const CloudApp &app, const QString &host) const;
    // The price of an action on an item: (class, value); basis when it costs nothing.
    TextPair price(const QString &action, const QString &id) const;
    QString paidKey(const QString &user, const QString &action, const QString &id) const;

    // A std::mutex is not recursive: code that already holds it must not call a member that locks
    // it again. It also makes the service impossible to copy.
    std::mutex m_mutex;
    // Keyed by token rather than by user, so one user id can stand under several tokens at once.
    QMap<QString, QString> m_tokens;            // token -> user id
    QMap<QString, QStringList> m_collections;   // user id -> resource ids
    QSet<QString> m_paid;
    QMap<QString, int> m_wealth;
    QMap<QString, int> m_integral;
    quint64 m_tokenCounter = 0;
};

#endif
