#ifndef MYPAGEBROWSEMODEL_H
#define MYPAGEBROWSEMODEL_H

#include <QObject>
#include <QString>
#include <QUrl>

// One thumbnail of the page strip as the QML delegate sees it.
class MyPageBrowseModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString imgPath READ imgPath CONSTANT)
    Q_PROPERTY(QString imgPagePath READ imgPagePath CONSTANT)
    // The same two as URLs: QML would read a bare path relative to its own file.
    Q_PROPERTY(QUrl imgSource READ imgSource CONSTANT)
    Q_PROPERTY(QUrl imgPageSource READ imgPageSource CONSTANT)
public:
    MyPageBrowseModel(const QString &imgPath, const QString &imgPagePath, QObject *parent = nullptr);

    QString imgPath() const { return m_imgPath; }
    QString imgPagePath() const { return m_imgPagePath; }
    QUrl imgSource() const { return sourceUrl(m_imgPath); }
    QUrl imgPageSource() const { return sourceUrl(m_imgPagePath); }

    // A path starting with a colon is a resource, anything else a file on disk.
    static QUrl sourceUrl(const QString &path);

private:
    QString m_imgPath;       // the frame behind the thumbnail
    QString m_imgPagePath;   // the page's snapshot file
};

#endif
