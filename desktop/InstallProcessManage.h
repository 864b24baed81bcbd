#ifndef INSTALLPROCESSMANAGE_H
#define INSTALLPROCESSMANAGE_H

#include <QObject>
#include <QStringList>

// The program-wide list of application ids whose installer runs.
class InstallProcessManage : public QObject
{
    Q_OBJECT
public:
    explicit InstallProcessManage(QObject *parent = nullptr);

    void addInstalling(const QString &appId);
    void removeInstalling(const QString &appId);
    bool isInstalling(const QString &appId) const;

private:
    QStringList m_appIds;
};

#endif
