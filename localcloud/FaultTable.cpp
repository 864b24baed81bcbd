/*
 * Keeps the faults that tests switch on, keyed by function name, and rewrites replies for the
 * kinds that only bend text. One mutex guards the map, the generation counter and the stop flag,
 * and lookups hand out copies, so a request can use its fault after the lock is gone. Changing the
 * table raises the generation and wakes waiting threads, which lets a held request go.
 */
#include "localcloud/FaultTable.h"

#include <QRegularExpression>

#include <chrono>

// Kinds not handled here fall through to the end, so the right reply comes back with its text
// unchanged.
QByteArray Fault::apply(const QByteArray &right, const QString &rightRoot) const
{
    if (kind == QLatin1String("empty"))
        return QByteArray();
    if (kind == QLatin1String("reply"))
        return body;
    // The last closing tag lacks its ">", which keeps the text from being well-formed XML whatever
    // the root is called.
    if (kind == QLatin1String("malformed"))
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rightRoot.toUtf8()
            + "><code>2002</code><dataItem><id>1</id></" + rightRoot.toUtf8();
    QString text = QString::fromUtf8(right);
    if (kind == QLatin1String("wrong-root")) {
        const QString other = root.isEmpty() ? QStringLiteral("result") : root;
        // Only a bare root tag matches; one with attributes would be left as it is.
        text.replace(QLatin1Char('<') + rightRoot + QLatin1Char('>'), QLatin1Char('<') + other + QLatin1Char('>'));
        text.replace(QLatin1String("</") + rightRoot + QLatin1Char('>'), QLatin1String("</") + other + QLatin1Char('>'));
    } else if (kind == QLatin1String("wrong-code")) {
        // Null, not empty, selects the default: an empty but non-null code is sent as
        // "<code></code>".
        const QString other = code.isNull() ? QStringLiteral("1017") : code;
        const QRegularExpression first(QStringLiteral("<code>[^<]*</code>"));
        // Only the first code element changes; later ones in the data items stay.
        const QRegularExpressionMatch match = first.match(text);
        if (match.hasMatch())
            text.replace(match.capturedStart(), match.capturedLength(),
                         QStringLiteral("<code>") + other.toHtmlEscaped() + QStringLiteral("</code>"));
    }
    return text.toUtf8();
}

bool Fault::isKnownKind(const QString &kind)
{
    static const QStringList kinds = {
        QStringLiteral("wrong-root"), QStringLiteral("wrong-code"), QStringLiteral("malformed"),
        QStringLiteral("empty"), QStringLiteral("no-answer"), QStringLiteral("reply"),
        QStringLiteral("stall"), QStringLiteral("trickle"), QStringLiteral("cut"),
        QStringLiteral("status"), QStringLiteral("redirect"), QStringLiteral("whole-file"),
        QStringLiteral("range-416"), QStringLiteral("type"), QStringLiteral("no-length"),
        QStringLiteral("late"), QStringLiteral("server-error"), QStringLiteral("other-name"),
        QStringLiteral("not-xml"), QStringLiteral("short-offset"), QStringLiteral("no-complete"),
        QStringLiteral("no-code")};
    return kinds.contains(kind);
}

void FaultTable::set(const QString &function, const Fault &fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.insert(function, fault);
    ++m_generation;
    m_changed.notify_all();
}

void FaultTable::remove(const QString &function)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.remove(function);
    ++m_generation;
    m_changed.notify_all();
}

void FaultTable::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
    ++m_generation;
    m_changed.notify_all();
}

Fault FaultTable::find(const QString &function) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_faults.value(function);
}

Fault FaultTable::take(const QString &function)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_faults.find(function);
    if (found == m_faults.end())
        return Fault();
    // Copied before the erase destroys the entry. With times 2, the first call leaves 1 and the
    // second reaches 0 and removes the entry; times 0 is not counted and stays.
    const Fault fault = found.value();
    if (fault.times > 0 && --found.value().times == 0)
        m_faults.erase(found);
    return fault;
}

Fault FaultTable::takeUpload(const QString &operation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_faults.find(QStringLiteral("upload"));
    if (found == m_faults.end())
        return Fault();
    Fault &fault = found.value();
    if (!fault.operation.isEmpty() && fault.operation != operation)
        return Fault();
    // Skipping comes before counting: with skip 1 and times 1, the first matching request passes,
    // the second meets the fault, and the third finds no entry.
    if (fault.skip > 0) {
        --fault.skip;
        return Fault();
    }
    const Fault taken = fault;
    if (fault.times > 0 && --fault.times == 0)
        m_faults.erase(found);
    return taken;
}

bool FaultTable::waitForStop(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A table change also wakes this wait, but the condition is then still false, so it goes on
    // for the remaining time.
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_stopping; });
}

void FaultTable::holdWithoutAnswer()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Read under the same lock as the wait, so no change can slip in between. A change to any
    // function's fault ends the hold.
    const quint64 generation = m_generation;
    m_changed.wait_for(lock, std::chrono::seconds(MaxHoldSeconds), [&] {
        return m_stopping || m_generation != generation;
    });
}

void FaultTable::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_changed.notify_all();
}
