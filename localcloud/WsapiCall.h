#ifndef WSAPICALL_H
#define WSAPICALL_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using TextPair = QPair<QString, QString>;

// One web-service call as the library sent it: the form pairs in body order, and the
// call's arguments read from them by position.
struct WsapiCall
{
    QString function;
    QString host;                 // Host header, for addresses pointing back here
    QString token;                // X-Wsapi-Token, empty before a login
    QList<TextPair> form;         // every pair of the body, decoded, in order
    QList<TextPair> named;        // named-values form: (n_i, v_i) by position

    static WsapiCall parse(const QString &function, const QByteArray &body);
    static QList<TextPair> parseForm(const QByteArray &body);
    static QString formDecode(const QByteArray &text);

    // First named value of that name; empty when absent.
    QString value(const QString &name) const;
    // a1 / a2 of the text forms, page and size of the page form.
    QString text(int index) const;
    int page() const;
    int pageSize() const;

private:
    QString formValue(const QString &key) const;
};

#endif
