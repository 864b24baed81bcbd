/*
 * Builds one row of a shortcut list and hands the command's key sequence and the shared list of
 * shortcut texts on to the capture field, which does the editing. The row itself only lays out its
 * four widgets and keeps the pointers.
 */
#include "tools/MyItem.h"

#include "tools/MyLineEdit.h"

#include <QHBoxLayout>
#include <QLabel>

// Pads to three digits from a zero-based index: 8 gives "009", 9 gives "010", 98 gives "099" and
// 99 gives "100".
QString rowNumberText(int index)
{
    if (index < 9)
        return QStringLiteral("00") + QString::number(index + 1);
    if (index <= 98)
        return QStringLiteral("0") + QString::number(index + 1);
    return QString::number(index + 1);
}

// commandSequence is dereferenced at once and must not be null. The row does not delete it or the
// list, so both have to outlive the row.
MyItem::MyItem(int row, const QString &commandName, QKeySequence *commandSequence,
               QStringList *shortcutTexts, QWidget *parent)
    : QWidget(parent)
    , name(commandName)
    , shortcutText(commandSequence->toString(QKeySequence::PortableText))
    , index(row)
    , sequence(commandSequence)
    , texts(shortcutTexts)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(39, 0, 30, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QFont font(QStringLiteral("宋体"), 12);

    m_numberLabel = new QLabel(rowNumberText(index), this);
    m_numberLabel->setFixedSize(180, 30);
    m_nameLabel = new QLabel(name, this);
    m_nameLabel->setFixedSize(180, 30);
    m_hintLabel = new QLabel(this);
    m_hintLabel->setFixedSize(180, 30);
    m_hintLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit = new MyLineEdit(this, index, shortcutText, sequence, texts);
    m_edit->setFixedSize(160, 23);
    m_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_edit->setText(shortcutText);
    m_edit->setStyleSheet(QStringLiteral("border:0px;background-color: transparent;\n"));
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    // Typing cannot edit the text; it changes only through setText.
    m_edit->setReadOnly(true);
    m_edit->setFocusPolicy(Qt::ClickFocus);

    // The order of this list is the order from left to right.
    for (QWidget *w : {static_cast<QWidget *>(m_numberLabel), static_cast<QWidget *>(m_nameLabel),
                       static_cast<QWidget *>(m_hintLabel), static_cast<QWidget *>(m_edit)}) {
        w->setFont(font);
        layout->addWidget(w);
    }
}
