#include "items/RichTextEditWin.h"

#include <QTextEdit>

RichTextEditWin::RichTextEditWin(QWidget *parent)
    : QMainWindow(parent)
    , m_text(new QTextEdit(this))
{
    setCentralWidget(m_text);
    hide();
}

void RichTextEditWin::moveTo(int x, int y)
{
    m_position = QPoint(x, y);
    move(m_position);
}

QSize RichTextEditWin::editorSize()
{
    m_size = size();
    return m_size;
}

QString RichTextEditWin::toPlainText() const
{
    return m_text->toPlainText();
}

QString RichTextEditWin::toHtml() const
{
    return m_text->toHtml();
}

void RichTextEditWin::setHtml(const QString &html)
{
    m_text->setHtml(html);
}

void RichTextEditWin::clear()
{
    m_text->clear();
}

void RichTextEditWin::setBackgroundMode(int mode)
{
    m_backgroundMode = mode;
    m_text->setFocus();
}
