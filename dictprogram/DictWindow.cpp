/*
 * Polls a shared segment every 300 ms and, when its bytes differ from those last kept in m_bytes,
 * shows the decoded text and prints it as a line on standard output.
 */
#include "dictprogram/DictWindow.h"

#include "platform/SharedSegment.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

QString dictTextFromBytes(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end));
}

DictWindow::DictWindow(QWidget *parent)
    : QWidget(parent)
    , m_segment(SharedSegment::key(QStringLiteral("vantrel_dict")))
    , m_word(new QLabel(this))
    , m_note(new QLabel(tr("No dictionary data is installed."), this))
    , m_poll(new QTimer(this))
{
    setWindowTitle(tr("Dictionary"));
    auto *column = new QVBoxLayout(this);
    m_word->setWordWrap(true);
    m_word->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = m_word->font();
    font.setPointSize(18);
    m_word->setFont(font);
    column->addWidget(m_word);
    column->addWidget(m_note);
    column->addStretch();
    resize(360, 200);
    connect(m_poll, &QTimer::timeout, this, &DictWindow::readSegment);
    m_poll->start(300);
}

bool DictWindow::readSegment()
{
    // With no segment to attach to, the last word stays on show and the next tick tries again.
    if (!m_segment.isAttached() && !m_segment.attach(QSharedMemory::ReadOnly))
        return false;
    m_segment.lock();
    const QByteArray bytes(static_cast<const char *>(m_segment.constData()), m_segment.size());
    m_segment.unlock();
    // The board makes a new segment for each look-up: attach afresh next time.
    m_segment.detach();
    // The whole segment is compared, bytes after the first zero included, so the text is decoded
    // only on a change.
    if (bytes == m_bytes)
        return false;
    m_bytes = bytes;
    m_text = dictTextFromBytes(bytes);
    m_word->setText(m_text);
    std::printf("%s\n", m_text.toUtf8().constData());
    // Flushing lets a program reading through a pipe see the word at once.
    std::fflush(stdout);
    return true;
}
