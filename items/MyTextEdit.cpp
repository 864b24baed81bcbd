/*
 * Makes clipboard insertion callable from outside and answers resource requests through
 * boardTextResource with the work folder, bypassing Qt's own lookup.
 */
#include "items/MyTextEdit.h"

#include "items/BoardTextDocument.h"
#include "main/ProgramGlobals.h"

MyTextEdit::MyTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

void MyTextEdit::insertFromMimeData(const QMimeData *source)
{
    QTextEdit::insertFromMimeData(source);
}

QVariant MyTextEdit::loadResource(int type, const QUrl &name)
{
    return boardTextResource(type, name, WorkDirPath);
}
