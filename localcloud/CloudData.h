#ifndef CLOUDDATA_H
#define CLOUDDATA_H

#include "localcloud/FixtureFiles.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

using TextPair = QPair<QString, QString>;

struct CloudUser
{
    enum LoginState { Active, NotActivated, Locked };

    QString id, name, email, code, type, realname, province, city, tel;
    int sex = 1;
    QString password = QStringLiteral("123456");
    LoginState state = Active;
    QString wealth, integral, experience;
    QStringList schools;            // school ids, in reply order
    QList<TextPair> grades;         // grade list: (type_id, type_name)
    QStringList gradeKeys;          // grade-and-subject lists, item by item
    QStringList subjectKeys;
    QList<TextPair> subjects;       // (subject code, subject name)
    int unread = 0;

    QString passwordHash() const;   // what the cloud keeps: lower-case MD5 hex
    bool hasLogin(const QString &login) const;
};

struct CloudSchool
{
    QString id, name;
    QString sitePath;               // empty: the reply carries no "site_url"
};

struct CloudChild
{
    QString parentId, userId, realname, classId, gradeName, className;
    bool hasGradeName = true;
};

struct CloudApp
{
    QString id, name, info, version, parameters, encryption = QStringLiteral("0");
    QString stage, subject, mainProgram, packageKind, packageName;
    QString classify = QStringLiteral("basis"), integralValue = QStringLiteral("0");
    QString updatePart = QStringLiteral("1"), mustUpdate = QStringLiteral("0");
    bool common = true;             // "tongyong" list; otherwise the subject list
    bool listed = true;             // shown in the store lists
    QString zipPath, packagePath, upgradePath, picFolder;
    qint64 packageSize = 0, zipSize = 0;
    QList<QStringList> updateFiles; // (path here, target path, number)
};

struct CloudResource
{
    QString id, title, suffix, tag, content, channel = QStringLiteral("resource"), type;
    QString stage, grade, subject;
    QString payClassify = QStringLiteral("basis"), payValue = QStringLiteral("0");
    QString viewType = QStringLiteral("basis"), viewValue = QStringLiteral("0");
    QString isVideo = QStringLiteral("0"), isLab = QStringLiteral("0");
    QString vId, isDownload, labType, property;
    QString baseinfoProperty, groupProperty;   // video entries only
    QString ownerId;                // who uploaded it; cannot collect it
    bool recommended = false;
    bool videoResolvable = true;
    bool listed = true;             // shown in the store lists
    QString filePath, thumbPath;
    qint64 size = 0;

    QString listedId() const { return isVideo == QLatin1String("1") ? vId : id; }
};

struct CloudChapter
{
    QString subject, cid, pid, name;
};

struct SyncEntry
{
    QString userId, resId, resType;
};

// The fixture data set the cloud answers from; built once, never changed.
class CloudData
{
public:
    static const CloudData &instance();

    QList<CloudUser> users;
    QList<CloudSchool> schools;
    QList<CloudChild> children;
    QList<CloudApp> apps;
    QList<CloudResource> resources;
    QList<CloudChapter> chapters;
    QList<SyncEntry> sync;
    QMap<QString, QStringList> initialCollections;   // user id -> resource ids
    QMap<QString, QString> stageOfGrade;
    QMap<QString, FixtureFile> files;                // path -> file

    const CloudUser *userByLogin(const QString &login) const;
    const CloudUser *userById(const QString &id) const;
    const CloudSchool *school(const QString &id) const;
    const CloudApp *app(const QString &id) const;
    const CloudResource *resource(const QString &idOrVideoId) const;

    // Version texts compared number by number ("1.10" after "1.9").
    static int compareVersions(const QString &a, const QString &b);

    static const char *ClientAppId;
    static const char *HandwritingPackagePath;
    // The shell installer of a kind "2" package; variant 0–3 (see the definition).
    static QByteArray installerScript(const QString &name, int variant);
    // The unlisted applications of the launch forms: 0 "cmd.txt", 1 ticket, 2 never comes up.
    static QString launchAppId(int n);

private:
    CloudData();
    void addUsers();
    void addDeskFamilies();
    void addApps();
    void addLaunchApps();
    void addResources();
    void addChaptersAndSync();
    void addPatternFile(const QString &path, qint64 size, quint32 seed);
};

#endif
