#ifndef BOARDREADFILE_H
#define BOARDREADFILE_H

#include <QFile>

// A board file opened for reading, its size taken once when opened. QFile asks the
// system for the size at every call, and the readers check each record's counts against
// the bytes left: tens of thousands of calls for a large board's history.
class BoardReadFile : public QFile
{
public:
    explicit BoardReadFile(const QString &path) : QFile(path) {}

    bool open(OpenMode mode) override
    {
        const bool opened = QFile::open(mode);
        m_size = opened && mode == QIODevice::ReadOnly ? QFile::size() : -1;
        return opened;
    }
    void close() override
    {
        m_size = -1;
        QFile::close();
    }
    qint64 size() const override { return m_size >= 0 ? m_size : QFile::size(); }

private:
    qint64 m_size = -1;
};

#endif
