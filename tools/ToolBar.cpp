/*
 * Builds the formatting bar's controls and turns what the user does on them into the bar's change
 * signals. Family, italic and underline pass straight through, while the size text and the bold
 * state are first converted to a number and a font weight. In the other direction syncFont puts a
 * given font onto the controls with their signals blocked, so showing a font does not come back as
 * a change. Sizes and list indexes are converted by arithmetic in sizeForIndex and selectSize,
 * which both depend on the order of the Sizes table.
 */
#include "tools/ToolBar.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace {
// The order matters: sizeForIndex and selectSize compute from positions and do not read this
// table, so a changed entry needs both of them changed too.
const int Sizes[ToolBar::StandardSizeCount] = {6, 7, 8, 9, 10, 11, 12, 14, 16,
                                               18, 20, 22, 24, 26, 28, 36, 48, 72};
const QString Tabs = QStringLiteral("\t\t\t\t\t\t\t");

QString sizeBoxStyle()
{
    return Tabs
           + QStringLiteral("QComboBox::drop-down {subcontrol-origin: padding;"
                            "subcontrol-position:top right;width: 26px;"
                            "border-top-right-radius: 1px;border-bottom-right-radius: 1px;}")
           + Tabs
           + QStringLiteral("QComboBox::down-arrow {image: "
                            "url(:/images/classRecordWin/downarrow.png);}")
           + Tabs + QStringLiteral("QComboBox::down-arrow:on { top: 1px; left: 1px; }") + Tabs;
}
}

// The array holds StandardSizeCount entries and no end marker; it is static, so the caller must
// not free it.
const int *standardFontSizes()
{
    return Sizes;
}

ToolBar::ToolBar(QWidget *parent, int initialSize)
    : QWidget(parent)
    , m_sizeBox(new QComboBox(this))
    , m_initialSize(initialSize)
    , m_familyBox(new QFontComboBox(this))
    , m_bold(makeStyleButton(QStringLiteral(":/images/bold.png")))
    , m_italic(makeStyleButton(QStringLiteral(":/images/italic.png")))
    , m_underline(makeStyleButton(QStringLiteral(":/images/under.png")))
{
    m_sizeBox->setEditable(true);
    m_sizeBox->setFixedSize(105, 25);
    m_sizeBox->setStyle(QApplication::style());
    m_sizeBox->setStyleSheet(sizeBoxStyle());
    for (int size : Sizes)
        m_sizeBox->addItem(QString::number(size));

    m_familyBox->setFontFilters(QFontComboBox::ScalableFonts);
    m_familyBox->setEditable(true);
    m_familyBox->setFocusPolicy(Qt::NoFocus);
    m_familyBox->setFixedSize(145, 25);
    m_familyBox->setStyleSheet(Tabs
                               + QStringLiteral("QComboBox::down-arrow {image: "
                                                "url(:/images/classRecordWin/downarrow.png);}")
                               + Tabs);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(5, 0, 5, 0);
    row->addWidget(m_familyBox);
    row->addWidget(m_sizeBox);
    row->addWidget(m_bold);
    row->addWidget(m_italic);
    row->addWidget(m_underline);

    setFixedSize(BarWidth, BarHeight);
    setWindowTitle(tr("font"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);

    // A size without an entry comes back as the entry count: 13 answers 18, which is past the last
    // standard index 17, and is then appended as entry 18.
    const int index = selectSize(initialSize);
    if (index > StandardSizeCount - 1) {
        m_sizeBox->addItem(QString::number(initialSize));
        m_sizeBox->setCurrentIndex(m_sizeBox->count() - 1);
    }

    connect(m_familyBox, &QComboBox::textActivated, this, &ToolBar::FontChange);
    connect(m_sizeBox, &QComboBox::textActivated, this, &ToolBar::SetSizeChange);
    connect(m_bold, &QPushButton::toggled, this, &ToolBar::SetBoldChange);
    connect(m_italic, &QPushButton::toggled, this, &ToolBar::ItalicChange);
    connect(m_underline, &QPushButton::toggled, this, &ToolBar::UnderChange);
}

QPushButton *ToolBar::makeStyleButton(const QString &icon)
{
    auto *button = new QPushButton(this);
    button->setCheckable(true);
    button->setFixedSize(25, 25);
    button->setIcon(QIcon(icon));
    // Clicking a style button leaves the keyboard focus where it is, so typing can go on.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Indexes 0 to 6 are the sizes 6 to 12 and 7 to 14 the even sizes up to 28, so index 9 gives 18.
// Outside the table the current text is read whatever index was passed, and text that is not a
// whole number gives 0.
int ToolBar::sizeForIndex(int index) const
{
    if (index >= 0 && index <= 6)
        return index + 6;
    if (index >= 7 && index <= 14)
        return index * 2;
    switch (index) {
    case 15:
        return 36;
    case 16:
        return 48;
    case 17:
        return 72;
    default:
        return m_sizeBox->currentText().toInt();
    }
}

int ToolBar::selectSize(int size)
{
    int index = -1;
    if (size >= 6 && size <= 12)
        index = size - 6;
    else if (size >= 14 && size <= 28)
        index = size / 2;
    else if (size == 36)
        index = 15;
    else if (size == 48)
        index = 16;
    else if (size == 72)
        index = 17;
    if (index < 0)
        return m_sizeBox->count();
    m_sizeBox->setCurrentIndex(index);
    return index;
}

void ToolBar::syncFont(const QFont &font, bool editing)
{
    const QSignalBlocker b1(m_familyBox);
    const QSignalBlocker b2(m_sizeBox);
    const QSignalBlocker b3(m_bold);
    const QSignalBlocker b4(m_italic);
    const QSignalBlocker b5(m_underline);
    if (font.family() != m_familyBox->currentFont().family())
        m_familyBox->setCurrentFont(font);
    const bool italic = font.style() != QFont::StyleNormal;
    if (m_italic->isChecked() != italic)
        m_italic->setChecked(italic);
    if (m_underline->isChecked() != font.underline())
        m_underline->setChecked(font.underline());
    // Weights above Normal, such as DemiBold, show as bold, though the button itself sends just
    // Bold or Normal.
    const bool bold = font.weight() > QFont::Normal;
    if (m_bold->isChecked() != bold)
        m_bold->setChecked(bold);
    if (!editing || sizeForIndex(m_sizeBox->currentIndex()) == font.pointSize())
        return;
    const int index = selectSize(font.pointSize());
    // A size without an entry is shown as the box's text.
    if (index >= m_sizeBox->count()) {
        // Clearing the index also clears the edit text, so the size must be written after it. For
        // 13 the box then reads 13 at index -1, where sizeForIndex finds it on the next call.
        m_sizeBox->setCurrentIndex(-1);
        m_sizeBox->setEditText(QString::number(font.pointSize()));
    }
}

void ToolBar::SetSizeChange(const QString &text)
{
    m_sizeBox->setCurrentIndex(m_sizeBox->currentIndex());
    emit SizeChange(text.toDouble());
}

void ToolBar::SetBoldChange(bool bold)
{
    emit BoldChange(bold ? QFont::Bold : QFont::Normal);
}
