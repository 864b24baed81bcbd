#include "cloud/dataBaseConn.h"

#include "main/ProgramGlobals.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlQuery>

namespace {
QAtomicInt s_connectionCounter;
}

dataBaseConn::dataBaseConn(QObject *parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("kova-db-%1").arg(s_connectionCounter.fetchAndAddRelaxed(1)))
{
    QDir().mkpath(AppDirPath + QStringLiteral("/database"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(databaseFile());
    if (db.open())
        ensureSchema();
}

dataBaseConn::~dataBaseConn()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString dataBaseConn::databaseFile()
{
    return AppDirPath + QStringLiteral("/database/KOVA_DESKTOP.mdb");
}

QSqlDatabase dataBaseConn::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool dataBaseConn::isOpen() const
{
    return database().isOpen();
}

void dataBaseConn::ensureSchema()
{
    QSqlQuery query(database());
    query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS INTERRUPT_FILE ("
                              "FILE_ID TEXT COLLATE NOCASE)"));
}
