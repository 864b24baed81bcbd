/*
 * Scans the program's source text for quoted resource names and looks each one up in the resources
 * registered in the test process, so a misspelt or unpacked file fails here and not at run time.
 * The source tree comes from KOVA_SOURCE_DIR, and missing names are gathered with the file that
 * uses them, so one run reports them together. A second test loads the two translation files.
 */
#include "camerapreview/PreviewResources.h"
#include "tests/support/KovaTest.h"

#include <QDirIterator>
#include <QRegularExpression>

// Every resource path the code names must be in the compiled resources.
class tst_resources : public QObject
{
    Q_OBJECT
private slots:
    void everyNamedResourceExists();
    void translationsLoad();
};

void tst_resources::everyNamedResourceExists()
{
    const QString root = qEnvironmentVariable("KOVA_SOURCE_DIR");
    QVERIFY(!root.isEmpty());
    // Registration has to come before the first QFile::exists below, or names from these libraries
    // would be reported missing.
    Q_INIT_RESOURCE(flashplay);   // the Flash player's page, in its own library
    // The camera library carries its own pictures.
    quadrivo::InitPreviewResources();
    // Folders are listed by hand: names used in a folder left out of this list go unchecked.
    const QStringList folders = {"main", "board", "items", "tools", "cloud", "download", "recording",
                                 "store", "desktop", "platform", "bookplayer", "lessonreader",
                                 "flashplay", "updater", "camerapreview", "resources/qss",
                                 "resources/loadqml", "resources/localqml"};
    // Names containing % or * are skipped, since they are templates or patterns and not complete
    // paths. The capture drops "qrc", so "qrc:/a/b.png" is looked up as ":/a/b.png".
    const QRegularExpression pattern(QStringLiteral("\"(?:qrc)?(:/[^\"%*]+)\""));
    const QRegularExpression noSlashQrc(QStringLiteral("\"qrc:([^/\"%*][^\"%*]*)\""));
    const QRegularExpression qmlRelative(QStringLiteral("\"([A-Za-z0-9_][A-Za-z0-9_./-]*\\.(?:png|gif|jpg|qml))\""));
    QStringList missing;
    int seen = 0;
    for (const QString &folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder, {"*.cpp", "*.h", "*.qml", "*.qss"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            auto matches = pattern.globalMatch(text);
            while (matches.hasNext()) {
                // As the compiler reads the literal: an escaped backslash is one.
                const QString path = matches.next().captured(1).replace(QStringLiteral("\\\\"),
                                                                        QStringLiteral("\\"));
                ++seen;
                if (!QFile::exists(path))
                    missing << path + QStringLiteral(" (") + it.filePath().mid(root.size() + 1) + ')';
            }
            // "qrc:folder/file" names the same file as ":/folder/file"; a QML file's
            // own pictures and components lie relative to its folder in the resources.
            const QString relative = it.filePath().mid(root.size() + 1);
            QStringList named;
            auto qrcNames = noSlashQrc.globalMatch(text);
            while (qrcNames.hasNext())
                named << QStringLiteral(":/") + qrcNames.next().captured(1);
            if (relative.startsWith(QLatin1String("resources/")) && relative.endsWith(QLatin1String(".qml"))) {
                // mid(10) cuts "resources/", so resources/loadqml/Page.qml gives ":/loadqml/", and
                // "a.png" inside it becomes ":/loadqml/a.png".
                const QString folder = QStringLiteral(":/") + QFileInfo(relative.mid(10)).path() + QLatin1Char('/');
                auto files = qmlRelative.globalMatch(text);
                while (files.hasNext())
                    named << folder + files.next().captured(1);
            }
            for (const QString &path : qAsConst(named)) {
                ++seen;
                if (!QFile::exists(path))
                    missing << path + QStringLiteral(" (") + relative + ')';
            }
        }
    }
    // A wrong root makes the iterators yield nothing and leaves the missing list empty; this check
    // keeps that from passing.
    QVERIFY(seen > 0);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void tst_resources::translationsLoad()
{
    QTranslator own;
    QVERIFY(own.load(QStringLiteral(":/images/deskTop_eng_ch.qm")));
    // QTranslator::translate returns an empty string for an unknown entry, not the source text, so
    // this proves the entry is there.
    QVERIFY(!own.translate("main", "Warning").isEmpty());
    QTranslator qt;
    QVERIFY(qt.load(QStringLiteral(":/images/qt_zh_CN.qm")));
    QVERIFY(!qt.isEmpty());
}

KOVA_TEST_MAIN(tst_resources)
#include "tst_resources.moc"
