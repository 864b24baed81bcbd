/*
 * Turns key events into the shortcut of one command. Each press rebuilds the pending text from the
 * modifiers and the key's name, and the release that brings the press count to zero passes it to
 * judge, which compares it with the other commands' texts. An accepted chord is written through
 * the pointers given at construction; a refused one leaves them alone. The pending state lives
 * between events and is wiped after each verdict or when focus is lost, so that chords do not mix.
 */
#include "tools/MyLineEdit.h"

#include "platform/PromptService.h"

#include <QFocusEvent>
#include <QKeyEvent>

QString captureKeyName(int key)
{
    // Qt's codes for these keys equal their character codes, so Key_A becomes "A".
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return QString(QChar(key));
    // Key_F5 lies 4 above Key_F1, and adding 1 gives "F5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    switch (key) {
    case Qt::Key_Space: return QStringLiteral("SPACE");
    // The shifted digit characters name their digit key.
    case Qt::Key_Exclam: return QStringLiteral("1");
    case Qt::Key_At: return QStringLiteral("2");
    case Qt::Key_NumberSign: return QStringLiteral("3");
    case Qt::Key_Dollar: return QStringLiteral("4");
    case Qt::Key_Percent: return QStringLiteral("5");
    case Qt::Key_AsciiCircum: return QStringLiteral("6");
    case Qt::Key_Ampersand: return QStringLiteral("7");
    case Qt::Key_ParenLeft: return QStringLiteral("9");
    case Qt::Key_ParenRight: return QStringLiteral("0");
    case Qt::Key_Apostrophe: case Qt::Key_Asterisk: case Qt::Key_Plus: case Qt::Key_Comma:
    case Qt::Key_Minus: case Qt::Key_Period: case Qt::Key_Slash: case Qt::Key_Semicolon:
    case Qt::Key_Equal: case Qt::Key_BracketLeft: case Qt::Key_BracketRight:
    case Qt::Key_QuoteLeft:
        return QString(QChar(key));
    case Qt::Key_Underscore: return QStringLiteral("-");
    case Qt::Key_Backslash: return QStringLiteral("|");
    case Qt::Key_Escape: return QStringLiteral("Esc");
    // Qt reports Shift+Tab as Backtab, so both codes get one name.
    case Qt::Key_Tab: case Qt::Key_Backtab: return QStringLiteral("Tab");
    case Qt::Key_Backspace: return QStringLiteral("BackSpace");
    case Qt::Key_Enter: return QStringLiteral("Enter");
    case Qt::Key_Insert: return QStringLiteral("Insert");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_Pause: return QStringLiteral("Pause");
    case Qt::Key_Print: return QStringLiteral("Print");
    case Qt::Key_Clear: return QStringLiteral("Clear");
    case Qt::Key_Home: return QStringLiteral("Home");
    case Qt::Key_End: return QStringLiteral("End");
    case Qt::Key_Left: return QStringLiteral("Left");
    case Qt::Key_Up: return QStringLiteral("Up");
    case Qt::Key_Right: return QStringLiteral("Right");
    case Qt::Key_Down: return QStringLiteral("Down");
    case Qt::Key_PageUp: return QStringLiteral("PageUp");
    case Qt::Key_PageDown: return QStringLiteral("PageDown");
    case Qt::Key_CapsLock: return QStringLiteral("CapsLock");
    // An empty name makes keyPressEvent mark the chord incomplete.
    default: return QString();
    }
}

MyLineEdit::MyLineEdit(QWidget *parent, int commandIndex, const QString &text,
                       QKeySequence *commandSequence, QStringList *shortcutTexts)
    : QLineEdit(parent)
    , index(commandIndex)
    , committedText(text)
    , sequence(commandSequence)
    , texts(shortcutTexts)
{
}

void MyLineEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Tab is left out here and in keyReleaseEvent alike, so it does not disturb a chord or its
    // count.
    if (key == Qt::Key_Tab)
        return;
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta
        || key == Qt::Key_Alt) {
        // The key just pressed is held too, whether or not the platform counts it yet;
        // the Windows key never counts as a modifier of a shortcut.
        Qt::KeyboardModifiers held = event->modifiers();
        if (key == Qt::Key_Shift)
            held |= Qt::ShiftModifier;
        else if (key == Qt::Key_Control)
            held |= Qt::ControlModifier;
        else if (key == Qt::Key_Alt)
            held |= Qt::AltModifier;
        else
            held |= Qt::MetaModifier;
        // A modifier without a key is written with a trailing plus: holding Ctrl gives "Ctrl+",
        // and A then makes "Ctrl+A". The Windows key alone leaves an empty text, which is neither
        // shown nor judged.
        modifierText = QKeySequence(int(held))
                           .toString(QKeySequence::PortableText)
                           .remove(QStringLiteral("Meta+"));
        incomplete = true;
        pendingText = modifierText;
    } else {
        const QString name = captureKeyName(key);
        incomplete = name.isEmpty();
        pendingText = modifierText + name;
        // A named key alone, such as F5, is refused too: a shortcut needs a modifier.
        if (modifierText.isEmpty())
            incomplete = true;
    }
    setFocus();
    // The count is set, not added to. For Ctrl and then A it is 1 after each press, so whichever
    // key is released first brings it to 0.
    pressCount = event->count();
    if (!pendingText.isEmpty())
        setText(pendingText);
    // Opens a new capture; until then, releases left over from the last chord are ignored.
    finished = false;
}

void MyLineEdit::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab)
        return;
    --pressCount;
    // Only the first release of a chord judges it.
    if (pressCount != 0 || finished || pendingText.isEmpty())
        return;
    judge();
}

// The conflict check comes first, so a chord that is both taken and incomplete gets the warning
// about the existing shortcut. The list must have an entry at index.
void MyLineEdit::judge()
{
    bool taken = false;
    for (int i = 0; i < texts->size(); ++i) {
        // The command's own entry is skipped, so entering its present shortcut again is accepted.
        // Case is ignored.
        if (i != index && texts->at(i).compare(pendingText, Qt::CaseInsensitive) == 0)
            taken = true;
    }
    if (taken) {
        warn(tr("shortcut is exist, please reset"));
    } else if (!incomplete) {
        *sequence = QKeySequence::fromString(pendingText, QKeySequence::PortableText);
        // Directly connected slots run here, with the new sequence in place but the old text still
        // in the list.
        emit keyNum(index);
        (*texts)[index] = pendingText;
        committedText = pendingText;
    } else {
        warn(tr("this shortcut has a error, please reset"));
    }
    // Comes last, because the steps above still read the pending text.
    endCapture();
}

void MyLineEdit::warn(const QString &text)
{
    PromptService::message(nullptr, QMessageBox::Warning, tr("warning"), text, QMessageBox::Ok);
    setText(committedText);
}

// Clearing the modifiers means a key pressed next counts as a key alone, even if Ctrl is still
// held down from the last chord; Ctrl has to be pressed again.
void MyLineEdit::endCapture()
{
    pendingText.clear();
    modifierText.clear();
    pressCount = 0;
    finished = true;
}

void MyLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Sent however the focus arrives, not only after a click.
    emit clickNum(index);
}

void MyLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A chord not yet judged is dropped without a warning and the last accepted text returns.
    // After a verdict the pending text is empty and nothing happens.
    if (!pendingText.isEmpty()) {
        setText(committedText);
        pendingText.clear();
        modifierText.clear();
        finished = true;
    }
}
