#ifndef ZIPENTRY_H
#define ZIPENTRY_H

// The zip module's plain entry point, shared by the module and the program that loads it
// (main/ZipLibrary). Both are built with the same compiler and Qt.
#include <QByteArray>
#include <QString>
#include <QVector>

// One file of a zip: its path inside the zip, its bytes, and whether they are deflated
// (or stored as they are).
struct ZipEntryFile
{
    QString name;
    QByteArray data;
    bool deflated = true;
};

extern "C" {
// The files, in order, as the bytes of a zip; false (zip untouched) with error set where
// the zip cannot be made.
typedef bool (*ZipEntryWrite)(const QVector<ZipEntryFile> *files, QByteArray *zip, QString *error);
}

#endif
