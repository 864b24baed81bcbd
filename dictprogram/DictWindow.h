#ifndef DICTWINDOW_H
#define DICTWINDOW_H

#include <QByteArray>
#include <QSharedMemory>
#include <QWidget>

class QLabel;
class QTimer;

// The dictionary window: the word or text the board looked up, read from the shared
// segment and read again whenever the board looks up another one.
class DictWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DictWindow(QWidget *parent = nullptr);

    QString text() const { return m_text; }

public slots:
    // Reads the segment; answers whether its text changed.
    bool readSegment();

private:
    QSharedMemory m_segment;
    QByteArray m_bytes;
    QString m_text;
    QLabel *m_word;
    QLabel *m_note;
    QTimer *m_poll;
};

// The text of the segment's bytes: local 8-bit encoding up to the first zero.
QString dictTextFromBytes(const QByteArray &bytes);

#endif
