/*
 * Checks how an application's record becomes a process start, along with the folder, ticket and
 * charging helpers around it. A request gives one line of text through appCommandLine(), and
 * planAppLaunch() turns it into a program, arguments and a working folder, or refuses it. Tests
 * that touch the disk create a TestAppDir first, and the plan tests put its path into the request
 * in place of the made-up /apps. The launch ticket depends on a day and a key alone, so equal
 * inputs must give equal tickets.
 */
#include "desktop/AppFolders.h"
#include "desktop/AppLaunch.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "tests/support/KovaTest.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

// The rules of starting applications and of the folder helpers, without windows.
class tst_applaunch : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void planSplitsAndResolves();
    void planRefusesProgramsOutside_data();
    void planRefusesProgramsOutside();
    void ticketForm();
    void ticketKeyIsASetting();
    void commandFile();
    void removeDirRecursively();
    void removeDirNeverFollowsLinks();
    void copyFolderFilesMovesPlainFilesOnly();
    void copyFolderFilesKeepsBothWhenACopyFails();
    void chargeVerdicts_data();
    void chargeVerdicts();
};

namespace {

// Launch kind 0 passes the arguments on, kind 1 puts the ticket and its number in their place. The
// ticket is a fixed text here, so the expected lines can be written out in full.
AppLaunchRequest request(const QString &program, const QString &arguments, int kind = 0,
                         const QString &commandFile = QString())
{
    AppLaunchRequest r;
    r.appDir = QStringLiteral("/apps");
    r.name = QStringLiteral("画图板");
    r.program = program;
    r.arguments = arguments;
    r.launchKind = kind;
    r.commandFile = commandFile;
    r.ticket = LaunchTicket{QStringLiteral("AbCdEfGhIjK="), 123};
    return r;
}

// QVERIFY leaves the function with a bare return, so this helper has to return void, and a failure
// ends only the helper. The execute bit is added to make the script a program that can be started.
void touch(const TestAppDir &dir, const QString &name)
{
    QVERIFY(dir.write(name, "#!/bin/sh\n"));
    QFile::setPermissions(dir.file(name), QFile::permissions(dir.file(name)) | QFile::ExeOwner);
}

}

void tst_applaunch::commandLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("commandFile");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("folder");

    // With arguments the line starts with the quoted application directory, which is also the
    // working folder. The quotes keep a directory name with blanks in one piece. Backslashes
    // become slashes, and each comma becomes one blank.
    QTest::newRow("two commas give two blanks") << "画图板\\run.sh" << "a,,b" << 0 << QString()
                                                << "\"/apps\"/画图板/run.sh a  b" << "/apps";
    // Without arguments the program stands alone and the working folder is the application's own,
    // so a bare name is looked up there.
    QTest::newRow("no arguments: the program alone") << "run.sh" << QString() << 0 << QString()
                                                     << "run.sh" << "/apps/画图板";
    // The text of cmd.txt replaces both program and arguments, so "ignored" does not show up in
    // the line. Its quotes are kept for the later split.
    QTest::newRow("Call.exe with cmd.txt") << "Call.exe" << "ignored" << 0 << "bin/tool.sh -x \"two words\""
                                           << "\"/apps\"/bin/tool.sh -x \"two words\"" << "/apps/画图板";
    // With no command text only the directory is left, which planRefusesProgramsOutside() expects
    // to be refused.
    QTest::newRow("Call.exe without cmd.txt") << "Call.exe" << QString() << 0 << QString() << "\"/apps\"/"
                                              << "/apps/画图板";
    // The arguments "a,b" are dropped in favour of the ticket, and the working folder is the
    // application's own although the line has arguments.
    QTest::newRow("ticket") << "画图板\\run.sh" << "a,b" << 1 << QString() << "画图板/run.sh AbCdEfGhIjK= 123"
                            << "/apps/画图板";
}

void tst_applaunch::commandLine()
{
    QFETCH(QString, program);
    QFETCH(QString, arguments);
    QFETCH(int, kind);
    QFETCH(QString, commandFile);
    QFETCH(QString, line);
    QFETCH(QString, folder);
    const AppLaunchRequest r = request(program, arguments, kind, commandFile);
    QCOMPARE(appCommandLine(r), line);
    // Nothing creates /apps, so only the working folder of the plan is compared here, not the
    // program or a refusal.
    QCOMPARE(planAppLaunch(r).workingFolder, folder);
}

void tst_applaunch::planSplitsAndResolves()
{
    TestAppDir dir;
    touch(dir, QStringLiteral("画图板/run.sh"));
    touch(dir, QStringLiteral("画图板/tool"));
    touch(dir, QStringLiteral("bin/tool.sh"));

    AppLaunchRequest r = request(QStringLiteral("画图板/run.sh"), QStringLiteral("-a,,two words"));
    // The plan looks for real files, so the made-up /apps has to give way to the test's directory
    // before planning.
    r.appDir = dir.path();
    AppLaunchPlan plan = planAppLaunch(r);
    QVERIFY(!plan.isRefused());
    QCOMPARE(plan.program, dir.file(QStringLiteral("画图板/run.sh")));
    // The command line is split as a process splits one: the empty part adds only a blank.
    QCOMPARE(plan.arguments, (QStringList{"-a", "two", "words"}));
    QCOMPARE(plan.workingFolder, dir.path());

    // Without arguments the program is found in its own folder; ".exe" maps to the file.
    r = request(QStringLiteral("tool.exe"), QString());
    r.appDir = dir.path();
    plan = planAppLaunch(r);
    QVERIFY(!plan.isRefused());
    QCOMPARE(plan.program, dir.file(QStringLiteral("画图板/tool")));
    QCOMPARE(plan.workingFolder, dir.file(QStringLiteral("画图板")));

    r = request(QStringLiteral("Call.exe"), QString(), 0, QStringLiteral("bin/tool.sh -x \"two words\""));
    r.appDir = dir.path();
    plan = planAppLaunch(r);
    QVERIFY(!plan.isRefused());
    QCOMPARE(plan.program, dir.file(QStringLiteral("bin/tool.sh")));
    // Quotes in cmd.txt hold "two words" together as one argument, unlike the blank in the first
    // case.
    QCOMPARE(plan.arguments, (QStringList{"-x", "two words"}));
}

void tst_applaunch::planRefusesProgramsOutside_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("commandFile");
    QTest::newRow("absolute") << "/bin/sh" << QString() << QString();
    QTest::newRow("climbing out") << "../../../bin/sh" << "-c,true" << QString();
    QTest::newRow("cmd.txt climbing out") << "Call.exe" << QString() << "../../bin/sh -c true";
    // The path itself stays inside the directory and the file behind it is real, so the refusal
    // has to come from where the link leads.
    QTest::newRow("a link leading out") << "画图板/escape" << "x" << QString();
    QTest::newRow("the folder itself") << "Call.exe" << QString() << QString();
}

void tst_applaunch::planRefusesProgramsOutside()
{
    QFETCH(QString, program);
    QFETCH(QString, arguments);
    QFETCH(QString, commandFile);
    TestAppDir dir;
    // The folder has to exist before the link can be created in it.
    QDir().mkpath(dir.file(QStringLiteral("画图板")));
    QVERIFY(QFile::link(QStringLiteral("/bin/sh"), dir.file(QStringLiteral("画图板/escape"))));
    AppLaunchRequest r = request(program, arguments, 0, commandFile);
    r.appDir = dir.path();
    QVERIFY(planAppLaunch(r).isRefused());
}

void tst_applaunch::ticketForm()
{
    const QByteArray key("k");
    // Eight bytes in Base64 give 11 characters and one "=" of padding.
    const QRegularExpression form(QStringLiteral("^[A-Za-z0-9+/]{11}=$"));
    QSet<QString> seen;
    // 400 days reach past one year, so a ticket made from day and month alone would repeat from d
    // = 365 on and miss the count of 400. Only the tickets are collected, because the number has
    // just 32768 values and may repeat.
    for (int d = 0; d < 400; ++d) {
        const QDate day = QDate(2026, 1, 1).addDays(d);
        const LaunchTicket t = launchTicket(day, key);
        QVERIFY2(form.match(t.ticket).hasMatch(), qPrintable(t.ticket));
        QVERIFY(t.number >= 0 && t.number <= 32767);
        seen.insert(t.ticket);
        // The same all day.
        const LaunchTicket again = launchTicket(day, key);
        QCOMPARE(again.ticket, t.ticket);
        QCOMPARE(again.number, t.number);
    }
    QCOMPARE(seen.size(), 400);
    // The README's recipe, worked out apart from this code, for the built-in key.
    const LaunchTicket pinned = launchTicket(QDate(2026, 5, 4), "kova-launch-ticket-2014");
    QCOMPARE(pinned.ticket, QStringLiteral("3IRgi3vb5xI="));
    QCOMPARE(pinned.number, 3666);
    QVERIFY(launchTicket(QDate(2026, 5, 4), "k").ticket != launchTicket(QDate(2026, 5, 4), "other").ticket);
}

void tst_applaunch::ticketKeyIsASetting()
{
    TestAppDir dir;
    // Without a stored value the built-in default applies, so this has to run before the setting
    // is written.
    QCOMPARE(launchTicketKey(), InstallSettings::builtInDefault(QStringLiteral("LaunchTicketKey")).toUtf8());
    QVERIFY(!launchTicketKey().isEmpty());
    {
        // The inner block destroys the QSettings object, which writes the value to the file before
        // the key is read again. A key remembered from the first call would fail the last
        // comparison.
        QSettings settings(InstallSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("LaunchTicketKey"), QStringLiteral("school-key"));
    }
    QCOMPARE(launchTicketKey(), QByteArray("school-key"));
}

void tst_applaunch::commandFile()
{
    TestAppDir dir;
    // A missing cmd.txt reads as an empty text, the same value the launch requests use for no
    // command file.
    QCOMPARE(readAppCommandFile(QStringLiteral("画图板")), QString());
    QVERIFY(dir.write(QStringLiteral("画图板/cmd.txt"), "bin\\tool.sh -x\n"));
    // Backslashes are turned into slashes, while the line end is kept.
    QCOMPARE(readAppCommandFile(QStringLiteral("画图板")), QStringLiteral("bin/tool.sh -x\n"));
}

void tst_applaunch::removeDirRecursively()
{
    TestAppDir dir;
    // The leading :: is needed because the slot has the same name and would hide the free
    // function. A missing folder returns false.
    QVERIFY(!::removeDirRecursively(dir.file(QStringLiteral("missing"))));
    // Hidden entries have to be listed and deleted as well, since a folder that still holds one
    // cannot be removed.
    QVERIFY(dir.write(QStringLiteral("gone/.hidden"), "1"));
    QVERIFY(dir.write(QStringLiteral("gone/a/.b/.c"), "2"));
    QVERIFY(dir.write(QStringLiteral("gone/a/d.txt"), "3"));
    QVERIFY(::removeDirRecursively(dir.file(QStringLiteral("gone"))));
    QVERIFY(!dir.exists(QStringLiteral("gone")));
}

void tst_applaunch::removeDirNeverFollowsLinks()
{
    TestAppDir dir;
    QVERIFY(dir.write(QStringLiteral("kept/inside.txt"), "keep"));
    QVERIFY(dir.write(QStringLiteral("kept.txt"), "keep"));
    QVERIFY(dir.write(QStringLiteral("gone/file.txt"), "x"));
    QVERIFY(QFile::link(dir.file(QStringLiteral("kept")), dir.file(QStringLiteral("gone/folderLink"))));
    QVERIFY(QFile::link(dir.file(QStringLiteral("kept.txt")), dir.file(QStringLiteral("gone/fileLink"))));
    // exists() is false for a broken link, so a deletion that skipped entries on that test would
    // leave it behind and the folder with it.
    QVERIFY(QFile::link(dir.file(QStringLiteral("nowhere")), dir.file(QStringLiteral("gone/broken"))));
    QVERIFY(::removeDirRecursively(dir.file(QStringLiteral("gone"))));
    QVERIFY(!QFileInfo(dir.file(QStringLiteral("gone"))).exists());
    QCOMPARE(dir.read(QStringLiteral("kept/inside.txt")), QByteArray("keep"));
    QCOMPARE(dir.read(QStringLiteral("kept.txt")), QByteArray("keep"));
}

void tst_applaunch::copyFolderFilesMovesPlainFilesOnly()
{
    TestAppDir dir;
    QVERIFY(dir.write(QStringLiteral("from/a.txt"), "new a"));
    QVERIFY(dir.write(QStringLiteral("from/.hidden"), "h"));
    QVERIFY(dir.write(QStringLiteral("from/sub/deep.txt"), "deep"));
    QVERIFY(dir.write(QStringLiteral("to/a.txt"), "old a"));
    // The target is given with backslashes to show that such paths are accepted. An older file of
    // the same name is replaced.
    copyFolderFiles(dir.file(QStringLiteral("from")), dir.file(QStringLiteral("to")).replace('/', '\\'));
    QCOMPARE(dir.read(QStringLiteral("to/a.txt")), QByteArray("new a"));
    QCOMPARE(dir.read(QStringLiteral("to/.hidden")), QByteArray("h"));
    QVERIFY(!dir.exists(QStringLiteral("from/a.txt")));
    QVERIFY(!dir.exists(QStringLiteral("from/.hidden")));
    // The sub-folder is not entered, so the source folder stays with it.
    QCOMPARE(dir.read(QStringLiteral("from/sub/deep.txt")), QByteArray("deep"));
    QVERIFY(!dir.exists(QStringLiteral("to/sub")));
    // Two entries, a.txt and .hidden, also mean that no temporary file was left behind. Without
    // QDir::Hidden the count would be 1.
    QVERIFY(QDir(dir.file(QStringLiteral("to"))).entryList(QDir::Files | QDir::Hidden).size() == 2);
}

void tst_applaunch::copyFolderFilesKeepsBothWhenACopyFails()
{
    TestAppDir dir;
    QVERIFY(dir.write(QStringLiteral("from/a.txt"), "a"));
    QVERIFY(dir.write(QStringLiteral("from/b.txt"), "b"));
    // A folder where the file should go: that move cannot be finished.
    QVERIFY(dir.write(QStringLiteral("to/a.txt/keep"), "k"));
    copyFolderFiles(dir.file(QStringLiteral("from")), dir.file(QStringLiteral("to")));
    QCOMPARE(dir.read(QStringLiteral("from/a.txt")), QByteArray("a"));
    QCOMPARE(dir.read(QStringLiteral("to/a.txt/keep")), QByteArray("k"));
    // One failed file does not stop the others: b.txt still moves, a.txt stays at its source, and
    // its unfinished ".part" copy is gone.
    QCOMPARE(dir.read(QStringLiteral("to/b.txt")), QByteArray("b"));
    QVERIFY(!dir.exists(QStringLiteral("from/b.txt")));
    QVERIFY(!dir.exists(QStringLiteral("to/a.txt.part")));
    QVERIFY(dir.exists(QStringLiteral("from")));
}

void tst_applaunch::chargeVerdicts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("charged");
    QTest::addColumn<QString>("message");
    // An empty code stands for no reply and counts as not charged. In this table a refusal comes
    // with a message and a charge with an empty one.
    QTest::newRow("no reply") << QString() << false
                              << "\n\nNetwork connection failed, please check the network status!\n";
    QTest::newRow("1004") << "1004" << false << "\n\nI'm sorry, your cloud currency shortage!\n";
    QTest::newRow("1005") << "1005" << false << "\n\nSorry, your integral value!\n";
    QTest::newRow("1007") << "1007" << false << "\n\nI'm sorry, this resource does not exist!\n";
    QTest::newRow("1009") << "1009" << true << QString();
    QTest::newRow("2002") << "2002" << true << QString();
}

void tst_applaunch::chargeVerdicts()
{
    QFETCH(QString, code);
    QFETCH(bool, charged);
    QFETCH(QString, message);
    const ChargeVerdict verdict = chargeVerdict(code);
    QCOMPARE(verdict.charged, charged);
    // The message is compared exactly, blank lines included.
    QCOMPARE(verdict.message, message);
}

KOVA_TEST_MAIN(tst_applaunch)
#include "tst_applaunch.moc"
