#include "download/DownloadRules.h"

#include "main/ProgramGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace DownloadRules {

bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

bool staysInside(const QString &relative)
{
    const QString path = QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return false;
    const QString clean = QDir::cleanPath(path);
    return clean != QLatin1String(".") && clean != QLatin1String("..")
        && !clean.startsWith(QLatin1String("../"));
}

bool usableAddress(const QString &url)
{
    const QUrl address(url);
    return address.isValid() && !address.path().isEmpty();
}

QString urlFileName(const QString &url)
{
    const QUrl address(url);
    if (!address.isValid())
        return QString();
    const QString path = address.path();
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString cleanTitle(const QString &title)
{
    QString clean = title;
    for (const QChar c : QStringLiteral("?/\\:*\"<>|"))
        clean.remove(c);
    return clean;
}

QString addressSuffix(const QString &url)
{
    const QString name = urlFileName(url);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot);
}

QString resourceKind(const RESOURCES_INFO &res)
{
    if (res.isLab == QLatin1String("1"))
        return QStringLiteral("lab");
    if (res.isVideo == QLatin1String("1"))
        return QStringLiteral("video");
    return QStringLiteral("resource");
}

QString resourceFolder(const QString &userCode, const QString &kind)
{
    return QString(AppDirPath + QStringLiteral("/kovaResource/") + userCode + QLatin1Char('/') + kind
                   + QLatin1Char('/'))
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString resourcePath(const RESOURCES_INFO &res, const QString &userCode, const QString &kind)
{
    return QString(resourceFolder(userCode, kind) + res.id + cleanTitle(res.main_title)
                   + addressSuffix(res.main_url))
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString thumbnailPath(const QString &resId, const QString &thumbUrl, const QString &userCode,
                      const QString &kind)
{
    return QString(resourceFolder(userCode, kind) + resId + urlFileName(thumbUrl))
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool resourceNamesPlain(const RESOURCES_INFO &res, const QString &userCode, const QString &kind)
{
    const QString name = res.id + cleanTitle(res.main_title) + addressSuffix(res.main_url);
    return isPlainName(res.id) && isPlainName(userCode) && isPlainName(kind) && isPlainName(name);
}

QString appPackagePath(const APPLICATION &app)
{
    return QString(AppDirPath + QLatin1Char('/') + urlFileName(app.application_zip))
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool appNamesPlain(const APPLICATION &app)
{
    if (!isPlainName(app.application_name) || !isPlainName(urlFileName(app.application_zip)))
        return false;
    // Only a second part lands under the package name.
    return app.application_anzhuangbao_url.trimmed().isEmpty()
        || isPlainName(app.application_anzhuangbao_name);
}

bool isPicturePath(const QString &path)
{
    for (const char *word : {"png", "jpg", "jpeg", "bmp", "gif", "tif"}) {
        if (path.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString shortName(const QString &name)
{
    return name.size() <= 30 ? name : name.left(30) + QStringLiteral("..");
}

QString failureText(const QString &id, const QString &name)
{
    if (id == ClientAppId)
        return QCoreApplication::translate("DownloadManage", "\n\n Cloud client upgrade failure.\n");
    return QCoreApplication::translate("DownloadManage", "\n\"%1\" Download failed, please try again.\n")
        .arg(shortName(name));
}

QString jarProgramPath(const APPLICATION &app)
{
    QString folder = app.main_program.left(qMax(0, app.main_program.size() - 4)) + QLatin1Char('/');
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return app.application_name + QLatin1Char('/') + folder + app.main_program;
}

QString handwritingPackageUrl(const QString &server)
{
    const QString host = server.trimmed();
    if (host.isEmpty())
        return QString();
    const QString hostPort = host.contains(QLatin1Char(':')) ? host : host + QStringLiteral(":8050");
    return QStringLiteral("http://") + hostPort
        + QStringLiteral("/group4/M00/29/47/Clk8eFHvb5GAVpkKCC9Hvz_1NPA360.zip");
}

QString createdFolder(const QStringList &before, const QStringList &after)
{
    QStringList created;
    for (const QString &name : after) {
        if (!before.contains(name))
            created << name;
    }
    return created.size() == 1 ? created.first() : QString();
}

}
