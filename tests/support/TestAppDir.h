#ifndef TESTAPPDIR_H
#define TESTAPPDIR_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh application and working folder for one test: AppDirPath, WorkDirPath, the
// current folder, the registry root, the settings file and the program folder all
// point into one temporary folder; everything is reset when it goes.
class TestAppDir
{
public:
    TestAppDir();
    ~TestAppDir();

    QString path() const;                     // no trailing '/'
    QString file(const QString &name) const;  // path() + "/" + name
    bool write(const QString &name, const QByteArray &content) const;
    QByteArray read(const QString &name) const;
    bool exists(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_previousCurrent;
    QByteArray m_previousConfigHome;
};

#endif
