/*
 * Collects name and value pairs in two lists with matching indexes and hands them out as C pointer
 * arrays.
 */
#include "cloud/NamedValues.h"

void NamedValues::add(const char *name, const QString &value)
{
    add(QByteArray(name), value.toUtf8());
}

void NamedValues::add(const char *name, qint64 value)
{
    add(QByteArray(name), QByteArray::number(value));
}

void NamedValues::add(const QByteArray &name, const QByteArray &value)
{
    m_names << name;
    m_values << value;
}

void NamedValues::padTo(int n)
{
    while (m_names.size() < n)
        add(QByteArray(""), QByteArray(""));
}

const char *const *NamedValues::names() const
{
    rebuild();
    return m_namePointers.data();
}

const char *const *NamedValues::values() const
{
    rebuild();
    return m_valuePointers.data();
}

void NamedValues::rebuild() const
{
    // The pointers lead into the stored byte arrays, so they hold only while this object lives
    // unchanged; after an add both arrays must be fetched again.
    m_namePointers.clear();
    m_valuePointers.clear();
    for (const QByteArray &name : m_names)
        m_namePointers.push_back(name.constData());
    for (const QByteArray &value : m_values)
        m_valuePointers.push_back(value.constData());
}
