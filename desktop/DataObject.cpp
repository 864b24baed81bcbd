/*
 * Stores the texts of one resource at construction and returns them unchanged through the getters.
 * There is no setter, no check and no conversion, so an empty text comes back empty.
 */
#include "desktop/DataObject.h"

// Every text has the same type, so the compiler cannot notice two swapped arguments; callers must
// keep to the order given here.
DataObject::DataObject(const QString &resourceId, const QString &title, const QString &imgPath,
                       const QString &resourcePath, const QString &resourceInfo,
                       const QString &resourceSize, const QString &resourceKey, QObject *parent)
    : QObject(parent)
    , m_resourceId(resourceId)
    , m_title(title)
    , m_imgPath(imgPath)
    , m_resourcePath(resourcePath)
    , m_resourceInfo(resourceInfo)
    , m_resourceSize(resourceSize)
    , m_resourceKey(resourceKey)
{
}

QString DataObject::title() const
{
    return m_title;
}

QString DataObject::imgPath() const
{
    return m_imgPath;
}

QString DataObject::resourcePath() const
{
    return m_resourcePath;
}

QString DataObject::resourceInfo() const
{
    return m_resourceInfo;
}

QString DataObject::resourceSize() const
{
    return m_resourceSize;
}

QString DataObject::resourceKey() const
{
    return m_resourceKey;
}

QString DataObject::resourceId() const
{
    return m_resourceId;
}
