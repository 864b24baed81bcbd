/*
 * Keeps unwanted characters out of a plain-text field on both ways in. Typed keys pass through
 * keyPressEvent(), pasted or dropped text through insertFromMimeData(); both test against
 * ForbiddenCharacters and show the same tip on a hit.
 */
#include "board/mTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QWhatsThis>

const QString mTextEdit::ForbiddenCharacters = QStringLiteral("\\/:*?\"<>|");

mTextEdit::mTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

bool mTextEdit::isForbiddenKey(int key, const QString &text)
{
    // The key code is tested first because it can settle the matter even when the event carries no
    // text.
    switch (key) {
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
    case Qt::Key_Slash:
    case Qt::Key_Colon:
    case Qt::Key_Asterisk:
    case Qt::Key_QuoteDbl:
    case Qt::Key_Question:
    case Qt::Key_Less:
    case Qt::Key_Greater:
        return true;
    default:
        break;
    }
    // Keyboard layouts may deliver one of them under another key code.
    for (const QChar c : text) {
        if (ForbiddenCharacters.contains(c))
            return true;
    }
    return false;
}

QString mTextEdit::acceptedText(const QString &text)
{
    // Refused characters are dropped, not replaced, and the rest keeps its order: "a/b", a line
    // feed and "c" become "abc".
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (ForbiddenCharacters.contains(c) || c == QLatin1Char('\n') || c == QLatin1Char('\r')
            || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            continue;
        kept.append(c);
    }
    return kept;
}

QString mTextEdit::forbiddenTip()
{
    return tr("文件名不能包含下列\n任何字符 \\/:*?\"<>|");
}

void mTextEdit::showForbiddenTip()
{
    QWhatsThis::showText(mapToGlobal(QPoint(0, 20)), forbiddenTip(), this);
}

void mTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (isForbiddenKey(event->key(), event->text())) {
        // Returning without the base call leaves the text as it was.
        showForbiddenTip();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget::keyPressEvent(event);   // ignored here, so the dialog gets it
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void mTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const QString text = source->text();
    const QString kept = acceptedText(text);
    // Looks at the original text, since kept no longer holds the characters. The tip appears once
    // however many were dropped, and dropped line breaks alone don't raise it.
    for (const QChar c : text) {
        if (ForbiddenCharacters.contains(c)) {
            showForbiddenTip();
            break;
        }
    }
    insertPlainText(kept);
}
