#ifndef NAMEDVALUES_H
#define NAMEDVALUES_H

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

// The two parallel arrays of a named-values call, built for one call: names ASCII,
// values UTF-8 (integers as decimal text). A value ends at its first NUL.
class NamedValues
{
public:
    void add(const char *name, const QString &value);
    void add(const char *name, qint64 value);
    void add(const QByteArray &name, const QByteArray &value);
    // Empty pairs up to n entries, for calls that always send a fixed count.
    void padTo(int n);

    int count() const { return m_names.size(); }
    const char *const *names() const;
    const char *const *values() const;
    QList<QByteArray> nameList() const { return m_names; }
    QList<QByteArray> valueList() const { return m_values; }

private:
    void rebuild() const;

    QList<QByteArray> m_names;
    QList<QByteArray> m_values;
    mutable std::vector<const char *> m_namePointers;
    mutable std::vector<const char *> m_valuePointers;
};

#endif
