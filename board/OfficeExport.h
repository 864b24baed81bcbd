#ifndef OFFICEEXPORT_H
#define OFFICEEXPORT_H

#include <QString>

// Runs the office converters that turn a presentation or a text document into page
// pictures in "tmp/" of the working folder. The board keeps painting while a converter
// runs: input waits under the busy cursor, and a converter that overruns its time is
// ended (the document then opens without pictures).
class OfficeExport
{
public:
    enum Kind : int { Presentation = 0, TextDocument = 1 };

    // Converts the document with n as the converter's second argument; false when the
    // converter could not start, failed or was ended after the time-out.
    bool run(int kind, const QString &documentPath, int n);

    QString documentPath() const { return m_documentPath; }
    int kind() const { return m_kind; }
    // Why the last run gave no pictures; empty after a good one.
    QString lastError() const { return m_lastError; }

    // The longest a conversion may take: the setting "Office/ConvertTimeoutMs", else
    // two minutes, unless set here.
    int timeoutMs() const;
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // The converter program of a kind, by its original name.
    static QString programOf(int kind);

private:
    QString m_documentPath;
    int m_kind = Presentation;
    int m_timeoutMs = -1;
    QString m_lastError;
};

#endif
