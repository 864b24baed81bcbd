/*
 * Declares a read-only record for QML, where each property name leads to the getter of the same
 * name. CONSTANT tells QML that a value never changes, so no change signal is needed; a changed
 * resource takes a new object.
 */
#ifndef DATAOBJECT_H
#define DATAOBJECT_H

#include <QObject>
#include <QString>

// One entry of the local resource list: the texts of one resource, read by the QML
// list view through its properties. Nothing changes after construction.
class DataObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString imgPath READ imgPath CONSTANT)
    Q_PROPERTY(QString resourcePath READ resourcePath CONSTANT)
    Q_PROPERTY(QString resourceInfo READ resourceInfo CONSTANT)
    Q_PROPERTY(QString resourceSize READ resourceSize CONSTANT)
    Q_PROPERTY(QString resourceKey READ resourceKey CONSTANT)
    Q_PROPERTY(QString resourceId READ resourceId CONSTANT)
public:
    // Without a parent, no other QObject deletes the entry, so its creator has to settle who does.
    DataObject(const QString &resourceId, const QString &title, const QString &imgPath,
               const QString &resourcePath, const QString &resourceInfo,
               const QString &resourceSize, const QString &resourceKey, QObject *parent = nullptr);

    QString title() const;
    QString imgPath() const;
    QString resourcePath() const;
    QString resourceInfo() const;
    QString resourceSize() const;
    QString resourceKey() const;
    QString resourceId() const;

private:
    // The const members can be set only in the constructor's initialiser list, which keeps the
    // CONSTANT promise of the properties.
    const QString m_resourceId;
    const QString m_title;
    const QString m_imgPath;
    const QString m_resourcePath;
    const QString m_resourceInfo;
    const QString m_resourceSize;
    const QString m_resourceKey;
};

#endif
