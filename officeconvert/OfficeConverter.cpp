/*
 * Runs two external programs in turn, the office program for a PDF and pdftoppm for one PNG per
 * page, then puts the pages under the work folder's "tmp" with numbers from 0. The intermediate
 * files live in temporary folders that vanish when convert returns, so only the final pictures
 * stay. Each step must succeed before the next starts; the first failure leaves its reason in
 * m_error and ends the conversion.
 */
#include "officeconvert/OfficeConverter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

QSize screenSizeFrom(const QString &text, const QSize &fallback)
{
    // Two to five digits a side keep toInt far from overflow. "1920x1080" matches, while "5x1080"
    // or "1920 x 1080" gives the fallback.
    static const QRegularExpression form(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return fallback;
    return QSize(m.captured(1).toInt(), m.captured(2).toInt());
}

QStringList pagePictures(const QString &folder, const QString &prefix)
{
    const QRegularExpression page(QRegularExpression::escape(prefix)
                                  + QStringLiteral("-(\\d+)\\.png$"));
    // Sorting pairs compares the page number first, so "page-2.png" comes before "page-10.png",
    // which sorting by name would reverse.
    QList<QPair<int, QString>> found;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = page.match(name);
        if (m.hasMatch())
            found.append({m.captured(1).toInt(), QDir(folder).filePath(name)});
    }
    std::sort(found.begin(), found.end());
    QStringList paths;
    for (const auto &f : found)
        paths << f.second;
    return paths;
}

OfficeConverter::OfficeConverter(Kind kind, const QString &workFolder, const QSize &screen)
    : m_kind(kind)
    , m_workFolder(workFolder)
    , m_screen(screen)
{
}

bool OfficeConverter::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Error output joins normal output, so the failure message below can quote whatever the
    // program printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    // The board ends a converter that takes too long; here each step may take its time.
    if (!process.waitForStarted(30000)) {
        m_error = QStringLiteral("%1 could not start").arg(program);
        return false;
    }
    // No time limit. The return value isn't needed, because the exit status and code are checked
    // next; a crash counts as a failure whatever its code.
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2")
                      .arg(program, QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

bool OfficeConverter::convert(const QString &document)
{
    // Filled again page by page, so after a failure while writing it lists the pictures finished
    // before it.
    m_written.clear();
    if (!QFileInfo(document).isFile()) {
        m_error = QStringLiteral("no such document: %1").arg(document);
        return false;
    }
    // Both folders are deleted with their contents at the end of this method, so they must outlive
    // both program runs and the copying below.
    QTemporaryDir scratch;
    QTemporaryDir profile;
    if (!scratch.isValid() || !profile.isValid()) {
        m_error = QStringLiteral("no scratch folder");
        return false;
    }
    const QString office = qEnvironmentVariable("KOVA_SOFFICE", QStringLiteral("soffice"));
    // A profile of its own: two conversions at once, or a user's open office, never meet.
    if (!run(office, {QStringLiteral("-env:UserInstallation=")
                          + QUrl::fromLocalFile(profile.path()).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--norestore"),
                      QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), scratch.path(), document}))
        return false;
    // The PDF takes the document's name with only the last suffix replaced: "plan.v2.docx" gives
    // "plan.v2.pdf".
    const QString pdf = QDir(scratch.path()).filePath(QFileInfo(document).completeBaseName()
                                                      + QStringLiteral(".pdf"));
    // Checked separately because the office program can exit with code 0 without having written
    // anything.
    if (!QFileInfo::exists(pdf)) {
        m_error = QStringLiteral("the office program wrote no PDF");
        return false;
    }
    // Giving both sizes stretches a page to the screen; -1 for the width lets pdftoppm derive it
    // from the height and the page's shape.
    QStringList draw{QStringLiteral("-png")};
    if (m_kind == Presentation)
        draw << QStringLiteral("-scale-to-x") << QString::number(m_screen.width())
             << QStringLiteral("-scale-to-y") << QString::number(m_screen.height());
    else
        draw << QStringLiteral("-scale-to-x") << QStringLiteral("-1")
             << QStringLiteral("-scale-to-y") << QString::number(m_screen.height());
    draw << pdf << QDir(scratch.path()).filePath(QStringLiteral("page"));
    if (!run(QStringLiteral("pdftoppm"), draw))
        return false;

    const QStringList pages = pagePictures(scratch.path(), QStringLiteral("page"));
    if (pages.isEmpty()) {
        m_error = QStringLiteral("the document has no pages");
        return false;
    }
    const QString tmp = QDir(m_workFolder).filePath(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    // The number in the name is the position in the sorted list, so pdftoppm's page 1 becomes
    // background0.
    for (int n = 0; n < pages.size(); ++n) {
        const QString target = QDir(tmp).filePath(
            QStringLiteral("background%1.%2").arg(n).arg(m_kind == Presentation ? "png" : "bmp"));
        // QFile::copy refuses to overwrite, so a picture left from an earlier run has to go first.
        QFile::remove(target);
        const bool ok = m_kind == Presentation ? QFile::copy(pages.at(n), target)
                                               : QImage(pages.at(n)).save(target, "BMP");
        if (!ok) {
            m_error = QStringLiteral("cannot write %1").arg(target);
            return false;
        }
        m_written << target;
    }
    return true;
}
