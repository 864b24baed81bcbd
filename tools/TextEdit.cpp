#include "tools/TextEdit.h"

TextEdit::TextEdit(QWidget *parent)
    : QTextEdit(parent)
    , m_toolBarFont(QStringLiteral("新宋体"))
{
}

void TextEdit::setToolBarFont(const QFont &font)
{
    m_toolBarFont = font;
}

void TextEdit::ShowWin()
{
    show();
}

void TextEdit::HideWin()
{
    hide();
}
