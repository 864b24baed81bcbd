#ifndef PRINTENTRY_H
#define PRINTENTRY_H

// The print module's plain entry point, shared by the module and the program that loads
// it (main/PrintLibrary). Both are built with the same compiler and Qt.
#include <QVector>

#include <functional>

class QDialog;
class QImage;
class QPrinter;
class QWidget;

extern "C" {
// preset (may be empty) sets the printer up, then runDialog runs a print dialog over
// parent and gives its result; accepted, each page goes on a sheet of its own, scaled
// into the printable area with its proportions kept. True when pages went to the printer.
typedef bool (*PrintEntryPrint)(const QVector<QImage> *pages, QWidget *parent,
                                const std::function<void(QPrinter *)> *preset,
                                const std::function<int(QDialog *)> *runDialog);
}

#endif
