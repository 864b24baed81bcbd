#ifndef DATABASECONN_H
#define DATABASECONN_H

#include <QObject>
#include <QSqlDatabase>
#include <QString>

// A short-lived connection to the local database "database/KOVA_DESKTOP.mdb" under
// AppDirPath. Each instance has its own connection, so threads never share one.
class dataBaseConn : public QObject
{
    Q_OBJECT
public:
    explicit dataBaseConn(QObject *parent = nullptr);
    ~dataBaseConn() override;

    QSqlDatabase database() const;
    bool isOpen() const;
    static QString databaseFile();

private:
    void ensureSchema();

    QString m_connectionName;
};

#endif
