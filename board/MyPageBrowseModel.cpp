/*
 * Keeps both paths as given and builds URLs on demand: ":/a.png" becomes "qrc:/a.png", a relative
 * file path is first made absolute.
 */
#include "board/MyPageBrowseModel.h"

#include <QFileInfo>

MyPageBrowseModel::MyPageBrowseModel(const QString &imgPath, const QString &imgPagePath, QObject *parent)
    : QObject(parent)
    , m_imgPath(imgPath)
    , m_imgPagePath(imgPagePath)
{
}

QUrl MyPageBrowseModel::sourceUrl(const QString &path)
{
    if (path.isEmpty())
        return QUrl();
    if (path.startsWith(QLatin1String(":/")))
        return QUrl(QLatin1String("qrc") + path);
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}
