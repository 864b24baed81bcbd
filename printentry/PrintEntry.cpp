/*
 * Prints a list of images, one per sheet, after the caller's two callbacks have prepared the
 * printer and run the dialog. The function has C linkage and default visibility, so it can be
 * looked up by its plain name.
 */
#include "printentry/PrintEntry.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <type_traits>

extern "C" __attribute__((visibility("default"))) bool printEntryPrint(const QVector<QImage> *pages, QWidget *parent,
                                                                        const std::function<void(QPrinter *)> *preset,
                                                                        const std::function<int(QDialog *)> *runDialog)
{
    QPrinter printer(QPrinter::ScreenResolution);
    if (*preset)
        (*preset)(&printer);
    QPrintDialog dialog(&printer, parent);
    if ((*runDialog)(&dialog) != QDialog::Accepted || pages->isEmpty())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Taken before the loop because setViewport changes it; each page is fitted to the full area.
    const QRect viewport = painter.viewport();
    for (int i = 0; i < pages->size(); ++i) {
        const QImage &page = pages->at(i);
        if (i > 0)
            printer.newPage();
        QSize size = page.size();
        // A 2000x1000 image in an 800x1000 viewport becomes 800x400. The window set below maps
        // image pixels onto that rectangle, so the image is drawn unscaled at 0, 0.
        size.scale(viewport.size(), Qt::KeepAspectRatio);
        painter.setViewport(viewport.x(), viewport.y(), size.width(), size.height());
        painter.setWindow(page.rect());
        painter.drawImage(0, 0, page);
    }
    return painter.end();
}

static_assert(std::is_same<decltype(&printEntryPrint), PrintEntryPrint>::value,
              "the entry point and its shared type differ");
