/*
 * Builds real archives with command-line tools and checks which of them ArchiveListing accepts
 * under its two link rules. Each data row lays out source files in a temporary folder, runs 7z,
 * tar or cp there, and hands the result to the check twice, once per rule. Two further tests look
 * at the parts by themselves: the entries read from a listing, and the judgement on a single
 * stored path. The tools must be installed, since a tool that cannot run fails the test before
 * anything is checked.
 */
#include "download/ArchiveListing.h"
#include "tests/support/KovaTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using Rule = ArchiveListing::LinkRule;

namespace {

// Lays out the archive's source in a folder. Each line: "f:path" a file, "d:path" a
// folder, "l:path=target" a symbolic link, "h:path=existing" a hard link, "p:path" a pipe.
bool layOut(const QString &root, const QStringList &items)
{
    // Items are made in the order given, so the file a hard link names must come before the link.
    // A symbolic link has no such need and may point at nothing.
    for (const QString &item : items) {
        const QString kind = item.left(2);
        const QString rest = item.mid(2);
        const QString path = root + QLatin1Char('/') + rest.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first "=", so "l:sub/up=../a.txt" gives the path sub/up and
        // the target ../a.txt.
        const QString target = rest.section(QLatin1Char('='), 1);
        QDir().mkpath(QFileInfo(path).path());
        bool ok = true;
        if (kind == QLatin1String("f:")) {
            QFile file(path);
            ok = file.open(QIODevice::WriteOnly) && file.write("content\n") > 0;
        } else if (kind == QLatin1String("d:")) {
            ok = QDir().mkpath(path);
        } else if (kind == QLatin1String("l:")) {
            // The target is stored exactly as written, which lets a row make links that are
            // absolute or climb out. A hard link below needs a real file instead, so its target is
            // taken from the root folder.
            ok = ::symlink(target.toLocal8Bit().constData(), path.toLocal8Bit().constData()) == 0;
        } else if (kind == QLatin1String("h:")) {
            ok = ::link((root + QLatin1Char('/') + target).toLocal8Bit().constData(),
                        path.toLocal8Bit().constData()) == 0;
        } else if (kind == QLatin1String("p:")) {
            ok = ::mkfifo(path.toLocal8Bit().constData(), 0644) == 0;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Returns the exit code, or -1 when the program does not start or takes over 60 seconds. Callers
// compare with 0, so both cases count as failure.
int runIn(const QString &folder, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return -1;
    return process.exitCode();
}

} // namespace

class tst_archivelisting : public QObject
{
    Q_OBJECT
private slots:
    void archivesAreChecked_data();
    void archivesAreChecked();
    void listingReadsEntries();
    void storedPathsThatLeave_data();
    void storedPathsThatLeave();
};

void tst_archivelisting::archivesAreChecked_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("program");     // made with 7z, or with tar
    QTest::addColumn<QString>("workIn");      // sub-folder the tool runs in
    QTest::addColumn<QStringList>("arguments");  // "%A" is the archive, "%D" the folder
    QTest::addColumn<bool>("linksRefused");   // accepted under RefuseLinks
    QTest::addColumn<bool>("linksInside");    // accepted under RefuseLinksLeaving

    const QString z = QStringLiteral("7z");
    QTest::newRow("plain files and folders")
        << QStringList{"f:a.txt", "f:sub/x", "f:.hidden"} << z << QString()
        << QStringList{"a", "%A", "a.txt", "sub", ".hidden"} << true << true;
    // The tool runs in w so that ../x names a real file, and -spf makes 7z store that path as
    // typed instead of shortening it.
    QTest::newRow("dot-dot entry")
        << QStringList{"f:x", "d:w"} << z << QStringLiteral("w")
        << QStringList{"a", "-spf", "%A", "../x"} << false << false;
    QTest::newRow("absolute entry")
        << QStringList{"f:etc/x"} << z << QString()
        << QStringList{"a", "-spf", "%A", "%D/etc/x"} << false << false;
    // With -snl the link itself is stored, not the file it points to. This is what sets the two
    // rules apart: one refuses any link, the other only a link that leads outside.
    QTest::newRow("link beside its target")
        << QStringList{"f:a.txt", "l:inlink=a.txt"} << z << QString()
        << QStringList{"a", "-snl", "%A", "a.txt", "inlink"} << false << true;
    // The target counts from the link's own folder: from sub, ../a.txt is a.txt in the root, so it
    // stays inside. The same ../ in a link at the root, as in the row "link climbing out", leaves.
    QTest::newRow("link up from a sub-folder")
        << QStringList{"f:a.txt", "l:sub/up=../a.txt"} << z << QString()
        << QStringList{"a", "-snl", "%A", "a.txt", "sub"} << false << true;
    QTest::newRow("absolute link")
        << QStringList{"l:link=/etc/passwd"} << z << QString()
        << QStringList{"a", "-snl", "%A", "link"} << false << false;
    QTest::newRow("link climbing out")
        << QStringList{"l:up=../x"} << z << QString()
        << QStringList{"a", "-snl", "%A", "up"} << false << false;
    // As text, here/.. cancels out to the root folder. Followed on disk, here is the root itself,
    // so the .. after it steps outside; a check that only shortens the text would accept this.
    QTest::newRow("link climbing through another link")
        << QStringList{"l:here=.", "l:out=here/.."} << z << QString()
        << QStringList{"a", "-snl", "%A", "here", "out"} << false << false;
    QTest::newRow("tar link out")
        << QStringList{"l:link=/etc/passwd"} << z << QString()
        << QStringList{"a", "-ttar", "-snl", "%A", "link"} << false << false;
    // A hard link counts as a link too: refused by the first rule, accepted by the second because
    // its target is in the archive.
    QTest::newRow("tar hard link inside")
        << QStringList{"f:a.txt", "h:b.txt=a.txt"} << z << QString()
        << QStringList{"a", "-ttar", "-snh", "%A", "a.txt", "b.txt"} << false << true;
    QTest::newRow("pipe")
        << QStringList{"p:pipe"} << z << QString()
        << QStringList{"a", "%A", "pipe"} << false << false;
    // Packs the system's own device, since making one needs special rights. The stored path is
    // relative and stays inside, so only the entry's kind is left to refuse.
    QTest::newRow("tar device")
        << QStringList{} << QStringLiteral("tar") << QString()
        << QStringList{"cf", "%A", "-C", "/", "dev/null"} << false << false;
    QTest::newRow("not an archive")
        << QStringList{"f:junk"} << QStringLiteral("cp") << QString()
        << QStringList{"junk", "%A"} << false << false;
}

void tst_archivelisting::archivesAreChecked()
{
    QFETCH(QStringList, items);
    QFETCH(QString, program);
    QFETCH(QString, workIn);
    QFETCH(QStringList, arguments);
    QFETCH(bool, linksRefused);
    QFETCH(bool, linksInside);

    QTemporaryDir dir;
    QVERIFY(layOut(dir.path(), items));
    // The same name serves 7z, tar and the copied junk, so the ending tells nothing about the
    // format.
    const QString archive = dir.filePath(QStringLiteral("update.archive"));
    for (QString &argument : arguments) {
        argument.replace(QLatin1String("%A"), archive);
        argument.replace(QLatin1String("%D"), dir.path());
    }
    // An empty workIn stands for the temporary folder itself. An exit code other than 0 stops the
    // row here, so a broken archive is not mistaken for a refused one.
    QCOMPARE(runIn(dir.filePath(workIn), program, arguments), 0);

    QString why;
    QCOMPARE(ArchiveListing::check(archive, Rule::RefuseLinks, &why), linksRefused);
    // The reason must be empty exactly when the archive is accepted, so a refusal without a reason
    // fails as well.
    QCOMPARE(why.isEmpty(), linksRefused);
    QCOMPARE(ArchiveListing::check(archive, Rule::RefuseLinksLeaving, &why), linksInside);
}

void tst_archivelisting::listingReadsEntries()
{
    QTemporaryDir dir;
    QVERIFY(layOut(dir.path(), {"f:a.txt", "f:sub/x", "l:link=sub/x"}));
    const QString archive = dir.filePath(QStringLiteral("u.7z"));
    QCOMPARE(runIn(dir.path(), QStringLiteral("7z"), {"a", "-snl", archive, "a.txt", "sub", "link"}), 0);

    QList<ArchiveListing::Entry> entries;
    QVERIFY(ArchiveListing::list(archive, &entries));
    // The map sorts by path, so the comparison below does not depend on the order in which 7z
    // lists the entries.
    QMap<QString, ArchiveListing::Entry> byPath;
    for (const ArchiveListing::Entry &entry : entries)
        byPath.insert(entry.path, entry);
    QCOMPARE(byPath.keys(), QStringList({"a.txt", "link", "sub", "sub/x"}));
    QVERIFY(byPath["sub"].folder);
    QVERIFY(!byPath["sub/x"].folder && !byPath["sub/x"].symbolicLink);
    QVERIFY(byPath["link"].symbolicLink);
    QCOMPARE(byPath["link"].linkTarget, QStringLiteral("sub/x"));
    QVERIFY(!byPath["a.txt"].device);

    QString why;
    // An archive that is not there must give false and a reason, not an empty list that looks like
    // success.
    QVERIFY(!ArchiveListing::list(dir.filePath(QStringLiteral("missing.7z")), &entries, &why));
    QVERIFY(!why.isEmpty());
}

void tst_archivelisting::storedPathsThatLeave_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("plain") << "a/b.txt" << false;
    QTest::newRow("dot segments") << "./a/./b" << false;
    // Two dots matter only as a whole segment between separators; inside a longer name they are
    // ordinary characters.
    QTest::newRow("dots in a name") << "a..b/..c" << false;
    QTest::newRow("parent") << "a/../../b" << true;
    // This path comes back to b and never climbs above its start, yet it counts as leaving: a
    // parent segment is enough, without counting depth. The backslash has to split segments here
    // too, although Linux allows it in file names.
    QTest::newRow("parent, backslash") << "a\\..\\b" << true;
    QTest::newRow("root") << "/etc/x" << true;
    QTest::newRow("backslash root") << "\\x" << true;
    QTest::newRow("drive") << "C:/x" << true;
}

void tst_archivelisting::storedPathsThatLeave()
{
    QFETCH(QString, path);
    QFETCH(bool, leaves);
    QCOMPARE(ArchiveListing::pathLeaves(path), leaves);
}

KOVA_TEST_MAIN(tst_archivelisting)
#include "tst_archivelisting.moc"
