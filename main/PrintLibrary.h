#ifndef PRINTLIBRARY_H
#define PRINTLIBRARY_H

#include <QImage>
#include <QString>
#include <QVector>

#include <functional>

class QDialog;
class QPrinter;
class QWidget;

// Qt Print Support is needed only when the teacher prints. The program does not link
// it: the module PrintEntry, which does, is loaded the first time something is printed
// and stays loaded.
class PrintLibrary
{
public:
    // Printer settings made before the dialog opens (tests print to a PDF file).
    using Preset = std::function<void(QPrinter *)>;
    // Runs the print dialog modally and gives its result.
    using DialogRunner = std::function<int(QDialog *)>;

    // The print dialog over parent; accepted, one sheet per page, each scaled into the
    // printable area with its proportions. False when cancelled, when nothing could be
    // printed or where the module cannot be loaded.
    static bool print(const QVector<QImage> &pages, QWidget *parent, const Preset &preset,
                      const DialogRunner &runDialog);

    // Loads the module on the first call; whether its entry point is there.
    static bool available();
    // What the teacher is told where the module is missing.
    static QString missingText();
};

#endif
