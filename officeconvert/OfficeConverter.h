#ifndef OFFICECONVERTER_H
#define OFFICECONVERTER_H

#include <QSize>
#include <QString>
#include <QStringList>

// Turns an office document into numbered page pictures: LibreOffice headless makes a
// PDF, pdftoppm draws its pages at screen size. A presentation's pages become
// "tmp/background<n>.png" stretched to the screen; a text document's pages keep their
// shape at screen height and become "tmp/background<n>.bmp", n counted from 0.
class OfficeConverter
{
public:
    enum Kind { Presentation, TextDocument };

    OfficeConverter(Kind kind, const QString &workFolder, const QSize &screen);

    // False, with the reason in error(), when any step failed.
    bool convert(const QString &document);
    QString error() const { return m_error; }
    QStringList written() const { return m_written; }

private:
    bool run(const QString &program, const QStringList &arguments);

    Kind m_kind;
    QString m_workFolder;
    QSize m_screen;
    QString m_error;
    QStringList m_written;
};

// "1920x1080" as a size; the fallback for anything else.
QSize screenSizeFrom(const QString &text, const QSize &fallback);
// Page pictures pdftoppm wrote under prefix ("page-1.png", "page-01.png", ...), in page
// order.
QStringList pagePictures(const QString &folder, const QString &prefix);

#endif
