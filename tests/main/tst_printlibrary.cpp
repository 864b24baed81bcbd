/*
 * Prints solid-colour images into a PDF file through PrintLibrary::print, steering it by two
 * callbacks: a preset that points the printer at the file, and a function that answers the dialog
 * instead of a person. The outcome is then read back from disk, first as a page count and then,
 * where pdftoppm is installed, as pixels of the rendered sheets. A new TestAppDir made before each
 * test and dropped after it holds the PDF and the rendered pictures.
 */
#include "main/PrintLibrary.h"
#include "tests/support/KovaTest.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TestAppDir.h"

#include <QDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

// Printing through the print module, to a PDF file: the dialog it runs over the given
// window decides, and every page gets a sheet of its own, in order.
class tst_printlibrary : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eachPageOnASheetOfItsOwn();
    void cancelledDialogPrintsNothing();

private:
    PrintLibrary::Preset pdfPreset(const QString &pdf) const;

    std::unique_ptr<TestAppDir> m_dir;
};

void tst_printlibrary::init()
{
    m_dir = std::make_unique<TestAppDir>();
}

void tst_printlibrary::cleanup()
{
    m_dir.reset();
}

PrintLibrary::Preset tst_printlibrary::pdfPreset(const QString &pdf) const
{
    // The path is captured by value, so the preset stays usable after this function has returned.
    return [pdf](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    };
}

void tst_printlibrary::eachPageOnASheetOfItsOwn()
{
    QVERIFY(PrintLibrary::available());
    // Each colour has a different strong channel, so swapped or repeated sheets fail the
    // comparison below: red is 220 on the first and 30 on the second, 190 apart against a
    // tolerance of 40.
    const QVector<QColor> colours{QColor(220, 30, 30), QColor(30, 200, 40), QColor(30, 40, 210)};
    QVector<QImage> pages;
    for (const QColor &colour : colours) {
        QImage page(400, 300, QImage::Format_RGB32);
        page.fill(colour);
        pages << page;
    }
    QWidget window;
    QString dialogClass;
    QWidget *dialogParent = nullptr;
    const QString pdf = m_dir->file(QStringLiteral("pages.pdf"));
    // The class name is copied and the parent pointer taken while the dialog exists, so nothing
    // reads the dialog once print has returned.
    QVERIFY(PrintLibrary::print(pages, &window, pdfPreset(pdf), [&](QDialog *dialog) {
        dialogClass = QString::fromLatin1(dialog->metaObject()->className());
        dialogParent = dialog->parentWidget();
        return int(QDialog::Accepted);
    }));
    QCOMPARE(dialogClass, QStringLiteral("QPrintDialog"));
    QCOMPARE(dialogParent, &window);
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(pdfPageCount(pdf), colours.size());

    // The page count is checked by now; without the renderer the rest is reported as skipped, not
    // failed.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm is not installed");
    QProcess render;
    // pdftoppm adds the page number to the given name, counting from 1, so three pages give
    // sheet-1.png to sheet-3.png.
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf,
                            m_dir->file(QStringLiteral("sheet"))});
    QVERIFY(render.waitForFinished(30000));
    for (int i = 0; i < colours.size(); ++i) {
        const QImage sheet(m_dir->file(QStringLiteral("sheet-%1.png").arg(i + 1)));
        QVERIFY(!sheet.isNull());
        // The page across the sheet's width near its top, paper below.
        const QColor top = sheet.pixelColor(sheet.width() / 2, sheet.height() / 10);
        QVERIFY2(qAbs(top.red() - colours[i].red()) < 40 && qAbs(top.green() - colours[i].green()) < 40
                     && qAbs(top.blue() - colours[i].blue()) < 40,
                 qPrintable(QStringLiteral("sheet %1: %2").arg(i + 1).arg(top.name())));
        // At the full 210 mm width of an A4 sheet a 400 by 300 image is about 158 mm high, so a
        // point nine tenths down, at 267 mm, is bare paper.
        QCOMPARE(sheet.pixelColor(sheet.width() / 2, sheet.height() * 9 / 10), QColor(Qt::white));
    }
}

void tst_printlibrary::cancelledDialogPrintsNothing()
{
    const QString pdf = m_dir->file(QStringLiteral("never.pdf"));
    QImage page(40, 30, QImage::Format_RGB32);
    page.fill(Qt::black);
    // The preset still names a file, so its absence afterwards shows that a rejected dialog starts
    // no output. This call also runs without a parent window.
    QVERIFY(!PrintLibrary::print({page}, nullptr, pdfPreset(pdf), [](QDialog *) { return int(QDialog::Rejected); }));
    QVERIFY(!QFileInfo::exists(pdf));
}

KOVA_TEST_MAIN(tst_printlibrary)
#include "tst_printlibrary.moc"
