#include "UpdaterFixture.h"

#include "platform/ProcessEnder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

UpdaterFixture::UpdaterFixture()
{
    QDir().mkpath(update());
}

UpdaterFixture::~UpdaterFixture()
{
    // This runs before m_dir is destroyed, which could not delete anything in a folder still
    // frozen. Both ways of freezing are undone, since either may have been used.
    for (const QString &folder : qAsConst(m_frozen)) {
        runTool(folder, QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QDirIterator programs(m_dir.path(), {QStringLiteral("TZDesk")}, QDir::Files, QDirIterator::Subdirectories);
    while (programs.hasNext())
        ProcessEnder::endAll(programs.next(), 1000);
}

QString UpdaterFixture::path() const
{
    return m_dir.path();
}

QString UpdaterFixture::file(const QString &relative) const
{
    return m_dir.path() + QLatin1Char('/') + relative;
}

QString UpdaterFixture::update(const QString &relative) const
{
    const QString folder = file(QStringLiteral("updatedesktopDir"));
    return relative.isEmpty() ? folder : folder + QLatin1Char('/') + relative;
}

bool UpdaterFixture::write(const QString &file, const QByteArray &content) const
{
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(content) == content.size();
}

QByteArray UpdaterFixture::read(const QString &file) const
{
    QFile in(file);
    // The text keeps a missing file apart from an empty one in comparisons.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
}

QString UpdaterFixture::binary(const QString &name)
{
    return qEnvironmentVariable("KOVA_BIN_DIR") + QLatin1Char('/') + name;
}

bool UpdaterFixture::installStandIn(const QString &file, const QByteArray &marker) const
{
    QFile in(binary(QStringLiteral("standin-tzdesk")));
    // Bytes after the end of an ELF program do not disturb its start, so the marked copy still
    // runs and only its size differs.
    if (!in.open(QIODevice::ReadOnly) || !write(file, in.readAll() + marker))
        return false;
    return QFile::setPermissions(file, QFileInfo(in).permissions());
}

qint64 UpdaterFixture::startStandIn(const QString &file, const QStringList &arguments) const
{
    // Its output goes nowhere: a stand-in left running must not hold the test's pipes.
    QProcess process;
    process.setProgram(file);
    process.setArguments(arguments);
    process.setWorkingDirectory(QFileInfo(file).path());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return 0;
    // Running once it has noted its start.
    for (int i = 0; i < 2000; ++i) {
        for (const Start &start : standInStarts(QFileInfo(file).path())) {
            if (start.pid == pid)
                return pid;
        }
        QThread::msleep(10);
    }
    return 0;
}

QList<UpdaterFixture::Start> UpdaterFixture::standInStarts(const QString &folder) const
{
    QList<Start> starts;
    const QList<QByteArray> lines = read(folder + QStringLiteral("/standin.log")).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        // Drops the empty piece after the last newline, and also the text that read() gives for a
        // missing log, so no log means no starts.
        if (fields.size() < 3)
            continue;
        // The folder is the rest of the line and may contain blanks. In "412 16000 /tmp/a b" it
        // starts at 3 + 5 + 2 = 10.
        starts.append({fields.at(0).toLongLong(), fields.at(1).toLongLong(),
                       QString::fromLocal8Bit(line.mid(fields.at(0).size() + fields.at(1).size() + 2))});
    }
    return starts;
}

bool UpdaterFixture::runTool(const QString &folder, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool UpdaterFixture::freeze(const QString &folder)
{
    // Root writes through permissions; the immutable flag stops it too.
    m_frozen.append(folder);
    if (!runTool(folder, QStringLiteral("chattr"), {QStringLiteral("+i"), folder}))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Only a real refusal counts: some file systems take the flag and ignore it.
    QFile probe(folder + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        return false;
    }
    return true;
}
