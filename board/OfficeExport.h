#ifndef OFFICEEXPORT_H
#define OFFICEEXPORT_H

#include <QString>

// Runs the office converters that turn a presentation or a text document into page
// pictures. Only what it remembers is here so far; running the converters comes with the
// board's file opening.
class OfficeExport
{
public:
    enum Kind : int { Presentation = 0, TextDocument = 1 };

    QString documentPath() const { return m_documentPath; }
    int kind() const { return m_kind; }

private:
    QString m_documentPath;
    int m_kind = Presentation;
};

#endif
