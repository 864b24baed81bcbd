#ifndef PPTXWRITER_H
#define PPTXWRITER_H

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Writes a presentation in Office Open XML: a title slide with the lesson's name, the
// date and two logos, then one "title only" slide a page picture, numbered. Slides are
// 720 x 540 points; everything is placed in points as the export's layout gives them.
class PptxWriter
{
public:
    // The slide size and the places of the layout, in points.
    static const QRectF PagePicture;
    static const QRectF TitleLogo;
    static const QRectF CompanyLogo;
    static const QRectF PageNumber;
    static const int DateSize = 20;     // points
    static const int NumberSize = 22;
    static const char *TextColour;      // "95B3D7"

    static qint64 emu(qreal points) { return qRound64(points * 12700); }

    void setTitle(const QString &title) { m_title = title; }
    void setDate(const QString &date) { m_date = date; }
    void setLogos(const QByteArray &titleLogoPng, const QByteArray &companyLogoPng);
    // PNG files, one slide each, in order; a file that cannot be read ends the writing.
    void setPagePictures(const QStringList &files) { m_pages = files; }

    // The whole file through QSaveFile: an old file at path stays untouched on failure.
    bool write(const QString &path, QString *error = nullptr) const;
    // The zip's bytes; empty when a page picture could not be read or the zip module
    // (main/ZipLibrary) is missing.
    QByteArray bytes(QString *error = nullptr) const;

private:
    QString m_title;
    QString m_date;
    QByteArray m_titleLogo;
    QByteArray m_companyLogo;
    QStringList m_pages;
};

// The slide title for an export file: its name without folder and from its first dot on.
QString presentationTitle(const QString &exportFile);

#endif
