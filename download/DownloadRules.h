#ifndef DOWNLOADRULES_H
#define DOWNLOADRULES_H

#include "cloud/APPLICATION.h"
#include "cloud/RESOURCES_INFO.h"

#include <QString>
#include <QStringList>

// The download engine's decisions that need no engine: paths, names, kinds and texts.
namespace DownloadRules {

// A name from the cloud that may become one path segment: not empty, no separator,
// not "." or "..".
bool isPlainName(const QString &name);
// The text after the last '/' of an address's path; empty for an invalid address.
QString urlFileName(const QString &url);
// True when the text is a valid address with a path.
bool usableAddress(const QString &url);
// The title without ? / \ : * " < > |.
QString cleanTitle(const QString &title);
// The file name's suffix from its last dot (dot included), or the whole name without one.
QString addressSuffix(const QString &url);
// "lab", "video" or "resource" by the record's flags.
QString resourceKind(const RESOURCES_INFO &res);
// The folder of a user's resources of one kind: AppDirPath/kovaResource/<code>/<kind>/.
QString resourceFolder(const QString &userCode, const QString &kind);
// The resource's file: folder + id + cleaned title + suffix.
QString resourcePath(const RESOURCES_INFO &res, const QString &userCode, const QString &kind);
// The thumbnail beside it: folder + id + the thumbnail address's file name.
QString thumbnailPath(const QString &resId, const QString &thumbUrl, const QString &userCode,
                      const QString &kind);
// Whether a resource can be stored at all: plain id, user code, kind and file name.
bool resourceNamesPlain(const RESOURCES_INFO &res, const QString &userCode, const QString &kind);
// AppDirPath + "/" + the zip address's file name.
QString appPackagePath(const APPLICATION &app);
// Whether an application's cloud names can be used in paths.
bool appNamesPlain(const APPLICATION &app);
// True when the path names a picture ("png", "jpg", … anywhere, any case).
bool isPicturePath(const QString &path);
// The failure message for an item; the client program has its own.
QString failureText(const QString &id, const QString &name);
// The name as the failure message shows it: 30 characters, then "..".
QString shortName(const QString &name);
// "dll_name" of an application put on the desktop in unpack mode "1".
QString jarProgramPath(const APPLICATION &app);
// The handwriting package's address for a server given as host or host:port.
QString handwritingPackageUrl(const QString &server);
// Whether a relative path from the cloud stays below the folder it is joined to once
// normalised ('\\' read as '/'): not empty, not absolute, never leaving by "..".
bool staysInside(const QString &relative);
// The one folder that is in `after` and not in `before`; empty unless exactly one.
QString createdFolder(const QStringList &before, const QStringList &after);

}

#endif
