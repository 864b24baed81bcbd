/*
 * Holds a key sequence and its text for each command, derives virtual key codes for three of them,
 * and offers a window to edit them. The constructor sets the defaults, lays the saved list over
 * them and computes the codes; the widgets are built only when first needed, so the shortcuts are
 * available without a window. The rows work on the object's own shortcuts and texts through
 * pointers. The default button refreshes all of these together, and the close button writes the
 * list to the settings file.
 */
#include "tools/HotKey.h"

#include "tools/MyItem.h"
#include "tools/MyLineEdit.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
const char ShortcutBackground[] = ":/images/shortccutbackground.png";

const char ListStyle[] =
    "QListWidget{selection-background-color:#efefef;}"
    "QScrollBar:vertical{width:12px;background:transparent;border-radius:5px;margin:0px;}"
    "QScrollBar::groove:vertical{background:#e4e4e4;border-radius:5px;}"
    "QScrollBar::handle:vertical{background:#d0d0d0;border-radius:5px;min-height:20px;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}";

// The position is the command's index everywhere: in shortcuts, in shortcutTexts, in the rows and
// in the saved list. Inserting a key in the middle would assign saved shortcuts to the wrong
// commands. QT_TRANSLATE_NOOP only marks the strings; the constructor translates them.
const char *const CommandKeys[HotKey::CommandCount] = {
    QT_TRANSLATE_NOOP("HotKey", "copy"),         QT_TRANSLATE_NOOP("HotKey", "paste"),
    QT_TRANSLATE_NOOP("HotKey", "pasteData"),    QT_TRANSLATE_NOOP("HotKey", "pasteImage"),
    QT_TRANSLATE_NOOP("HotKey", "cut"),          QT_TRANSLATE_NOOP("HotKey", "clone"),
    QT_TRANSLATE_NOOP("HotKey", "delobject"),    QT_TRANSLATE_NOOP("HotKey", "combinobject"),
    QT_TRANSLATE_NOOP("HotKey", "recordS"),      QT_TRANSLATE_NOOP("HotKey", "recordP"),
    QT_TRANSLATE_NOOP("HotKey", "screencap"),    QT_TRANSLATE_NOOP("HotKey", "reEditRichText"),
    QT_TRANSLATE_NOOP("HotKey", "Link"),         QT_TRANSLATE_NOOP("HotKey", "PaintReview"),
    QT_TRANSLATE_NOOP("HotKey", "MediaPlay"),    QT_TRANSLATE_NOOP("HotKey", "OpenOffice"),
    QT_TRANSLATE_NOOP("HotKey", "Dict"),         QT_TRANSLATE_NOOP("HotKey", "Centre"),
    QT_TRANSLATE_NOOP("HotKey", "lock"),         QT_TRANSLATE_NOOP("HotKey", "top"),
    QT_TRANSLATE_NOOP("HotKey", "flushleft"),    QT_TRANSLATE_NOOP("HotKey", "flushmiddle"),
    QT_TRANSLATE_NOOP("HotKey", "flushright"),   QT_TRANSLATE_NOOP("HotKey", "addtrans"),
    QT_TRANSLATE_NOOP("HotKey", "subtrans")};
}

const QStringList &hotKeyCommandKeys()
{
    // Built once, on the first call, so the returned reference stays valid while the program runs.
    static const QStringList keys = [] {
        QStringList all;
        for (const char *key : CommandKeys)
            all << QString::fromLatin1(key);
        return all;
    }();
    return keys;
}

// Every shortcut is followed by "@", even an empty one, so positions survive: Ctrl+C, none, F5
// begins "Ctrl+C@@F5@". load relies on the closing "@" when it counts the parts.
QString shortcutListText(const std::array<QKeySequence, HotKey::CommandCount> &shortcuts)
{
    QString list;
    for (const QKeySequence &s : shortcuts)
        list += s.toString(QKeySequence::PortableText) + QLatin1Char('@');
    return list;
}

// Maps a Windows virtual key code to the Qt key. Several codes may share a key, so the reverse
// search in virtualKeyCode has to choose one.
int platformKeyOfVirtualKey(int vk)
{
    // Digits and capital letters have the same value on both sides: 0x41 is A in each.
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A))
        return vk;
    // Keypad digits become plain digits: 0x65 gives Key_0 + 5, that is Key_5.
    if (vk >= 0x60 && vk <= 0x69)
        return Qt::Key_0 + (vk - 0x60);
    // The range covers F1 to F24; 0x74 gives Key_F1 + 4, that is Key_F5.
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    switch (vk) {
    case 0x03: return Qt::Key_Cancel;
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x0C: return Qt::Key_Clear;
    case 0x0D: return Qt::Key_Return;
    // The general code and those of the left and right key all give one Qt key; the same holds for
    // Control and Alt.
    case 0x10: case 0xA0: case 0xA1: return Qt::Key_Shift;
    case 0x11: case 0xA2: case 0xA3: return Qt::Key_Control;
    case 0x12: case 0xA4: case 0xA5: return Qt::Key_Alt;
    case 0x13: return Qt::Key_Pause;
    case 0x14: return Qt::Key_CapsLock;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x29: return Qt::Key_Select;
    case 0x2A: return Qt::Key_Printer;
    case 0x2B: return Qt::Key_Execute;
    case 0x2C: return Qt::Key_Print;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    case 0x2F: return Qt::Key_Help;
    case 0x5B: case 0x5C: return Qt::Key_Meta;
    case 0x5D: return Qt::Key_Menu;
    case 0x5F: return Qt::Key_Sleep;
    case 0x6A: return Qt::Key_Asterisk;
    case 0x6B: return Qt::Key_Plus;
    case 0x6C: case 0xBC: return Qt::Key_Comma;
    case 0x6D: case 0xBD: return Qt::Key_Minus;
    case 0x6E: case 0xBE: return Qt::Key_Period;
    case 0x6F: case 0xBF: return Qt::Key_Slash;
    case 0x90: return Qt::Key_NumLock;
    case 0x91: return Qt::Key_ScrollLock;
    case 0xBA: return Qt::Key_Semicolon;
    case 0xBB: return Qt::Key_Equal;
    case 0xC0: return Qt::Key_QuoteLeft;
    case 0xDB: return Qt::Key_BracketLeft;
    case 0xDC: return Qt::Key_Backslash;
    case 0xDD: return Qt::Key_BracketRight;
    case 0xDE: return Qt::Key_Apostrophe;
    // 0 stands for "no Qt key", and virtualKeyCode gives the same value when it finds nothing.
    default: return 0;
    }
}

int virtualKeyCode(const QKeySequence &sequence)
{
    // Only the first combination of the sequence counts, and its modifiers are masked off: Ctrl+A
    // leaves 0x41. An empty sequence gives 0.
    const int key = sequence.isEmpty() ? 0 : (sequence[0] & ~int(Qt::KeyboardModifierMask));
    if (key == 0)
        return 0;
    // Searches upwards, so the lowest code wins: Key_5 gives 0x35 and not the keypad's 0x65.
    for (int vk = 0; vk < 255; ++vk) {
        if (platformKeyOfVirtualKey(vk) == key)
            return vk;
    }
    return 0;
}

HotKey::HotKey(QWidget *parent)
    : QWidget(parent)
    , basePath(QStringLiteral("./"))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(tr("setShortCut"));
    setFixedSize(788, 600);
    for (const char *key : CommandKeys)
        commandNames << tr(key);
    // Has to come before computeVirtualKeys, which reads the loaded shortcuts.
    load();
    computeVirtualKeys();
}

void HotKey::ensureWindow() const
{
    // commandList doubles as the mark that the widgets exist, so the building happens once.
    if (commandList)
        return;
    // Only the widgets are made here; the key list they show is the object's state.
    auto *self = const_cast<HotKey *>(this);
    // The list comes first because buildWindow puts it into a layout.
    self->buildList();
    self->buildWindow();
}

// show() and hide() both pass through this virtual method. Building before the base call means the
// window has its contents when it first appears; hiding builds nothing.
void HotKey::setVisible(bool visible)
{
    if (visible)
        ensureWindow();
    QWidget::setVisible(visible);
}

QListWidget *HotKey::list() const
{
    ensureWindow();
    return commandList;
}

QPushButton *HotKey::defaultBtn() const
{
    ensureWindow();
    return defaultButton;
}

QPushButton *HotKey::closeBtn() const
{
    ensureWindow();
    return closeButton;
}

QString HotKey::settingsFile() const
{
    // Cuts the last four characters, such as "bin/": "/opt/app/bin/" gives "/opt/app/info.ini". A
    // shorter path like "./" is used whole.
    const QString folder = basePath.size() < 4 ? basePath : basePath.left(basePath.size() - 4);
    return folder + QStringLiteral("info.ini");
}

void HotKey::load()
{
    shortcutTexts.clear();
    // Defaults go in first, so an entry that is empty or absent in the file keeps its present
    // shortcut.
    setDefaultShortCut();
    int reached = 0;
    if (QFile::exists(settingsFile())) {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        // Without a saved list the value "1" splits into one part, which makes reached 0 and
        // leaves the whole table to the last loop.
        const QStringList parts = settings.value(QStringLiteral("list"), QStringLiteral("1"))
                                      .toString()
                                      .split(QLatin1Char('@'), Qt::KeepEmptyParts);
        // The part after the last "@" is not a shortcut.
        reached = qMin(int(CommandCount), parts.size() - 1);
        // "Ctrl+C@@F5@" splits into four parts, so reached is 3: entries 0 and 2 come from the
        // file and entry 1 keeps Ctrl+V.
        for (int i = 0; i < reached; ++i) {
            const QString &part = parts.at(i);
            if (part.isEmpty()) {
                shortcutTexts << shortcuts[size_t(i)].toString(QKeySequence::PortableText);
            } else {
                shortcuts[size_t(i)] = QKeySequence::fromString(part, QKeySequence::PortableText);
                // The text is kept as written in the file, while the sequence is its parsed form.
                shortcutTexts << part;
            }
        }
    }
    // Fills the rest, so shortcutTexts ends with exactly one text per command.
    for (int i = reached; i < CommandCount; ++i)
        shortcutTexts << shortcuts[size_t(i)].toString(QKeySequence::PortableText);
}

// The codes are copies, not live values: after a change to these shortcuts they stay old until
// this runs again.
void HotKey::computeVirtualKeys()
{
    screencapKey = virtualKeyCode(shortcuts[ScreenCap]);
    recordSKey = virtualKeyCode(shortcuts[RecordS]);
    recordPKey = virtualKeyCode(shortcuts[RecordP]);
}

void HotKey::buildList()
{
    commandList = new QListWidget(this);
    commandList->setStyleSheet(QString::fromLatin1(ListStyle));
    commandList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(commandList, &QListWidget::itemClicked, this, &HotKey::witchItemIsClick);
    for (int i = 0; i < CommandCount; ++i) {
        // The row receives the addresses of its shortcut and of the text list, so both must stay
        // in place as long as the rows exist.
        auto *row = new MyItem(i, commandNames.at(i), &shortcuts[size_t(i)], &shortcutTexts, this);
        connect(row->edit(), &MyLineEdit::clickNum, this, &HotKey::witchIsClick);
        connect(row->edit(), &MyLineEdit::keyNum, this, &HotKey::keyNum);
        // Giving the list as parent appends the item, so its row number equals the command index
        // i.
        auto *item = new QListWidgetItem(QString(), commandList);
        if (i % 2 == 1)
            item->setBackground(QColor(236, 248, 234));
        // The item has no text of its own, so this hint is what gives the row its height.
        item->setSizeHint(QSize(788, 28));
        commandList->setItemWidget(item, row);
    }
}

void HotKey::buildWindow()
{
    setStyleSheet(QStringLiteral("border:0px;"));
    closeButton = new QPushButton(this);
    // This name is what ties the button to on_close_btn_clicked; default_btn works the same way.
    // Renaming one without its slot breaks the connection.
    closeButton->setObjectName(QStringLiteral("close_btn"));
    closeButton->setFixedSize(22, 22);
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setToolTip(tr("exit"));
    closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/images/close_normal.png);}"
        "QPushButton:hover{border-image:url(:/images/close_press.png);}"
        "QPushButton:pressed{border-image:url(:/images/close_press.png);}"));

    headerLabel = new QLabel(this);
    headerLabel->setObjectName(QStringLiteral("label"));
    headerLabel->setFixedSize(788, 30);
    headerLabel->setStyleSheet(
        QStringLiteral("font-weight:75;font-size:12pt;font-family:\"微软雅黑\";"));
    headerLabel->setText(tr("          Seq                               Function                "
                            "                                             Hotkey"));

    defaultButton = new QPushButton(this);
    defaultButton->setObjectName(QStringLiteral("default_btn"));
    defaultButton->setFixedSize(84, 32);
    defaultButton->setFocusPolicy(Qt::NoFocus);
    defaultButton->setToolTip(tr("default"));
    defaultButton->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/images/default_normal.png);}"
        "QPushButton:hover{border-image:url(:/images/default_hover.png);}"
        "QPushButton:pressed{border-image:url(:/images/default_press.png);}"));

    closeRow = new QHBoxLayout;
    // The expanding spacer pushes the close button to the right edge.
    closeRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    closeRow->addWidget(closeButton);
    closeRow->setContentsMargins(0, 10, 20, 0);
    headerRow = new QHBoxLayout;
    headerRow->addWidget(headerLabel);
    headerRow->setContentsMargins(0, 10, 0, 0);
    listRow = new QHBoxLayout;
    listRow->addWidget(commandList);
    listRow->setContentsMargins(10, 0, 10, 0);
    defaultRow = new QHBoxLayout;
    defaultRow->addWidget(defaultButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    defaultRow->setContentsMargins(0, 5, 40, 5);
    defaultRow->setSpacing(0);
    // Installed on the window itself, so the rows added below and their widgets come under its
    // ownership.
    column = new QVBoxLayout(this);
    column->addLayout(closeRow);
    column->addLayout(headerRow);
    column->addLayout(listRow);
    column->addLayout(defaultRow);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Must follow the creation and naming of both buttons, since it looks up existing children by
    // object name.
    QMetaObject::connectSlotsByName(this);
}

MyLineEdit *HotKey::rowEdit(int index) const
{
    ensureWindow();
    // An index outside the list gives no item and so no row widget; the result is then null and
    // callers have to check it.
    auto *row = qobject_cast<MyItem *>(commandList->itemWidget(commandList->item(index)));
    return row ? row->edit() : nullptr;
}

QLabel *HotKey::rowHint(int index) const
{
    ensureWindow();
    auto *row = qobject_cast<MyItem *>(commandList->itemWidget(commandList->item(index)));
    return row ? row->hintLabel() : nullptr;
}

// The indexes follow CommandKeys: 0 copy, 1 paste, 4 cut, 7 combinobject, 19 top. Entries other
// than these five are left as they are.
void HotKey::setDefaultShortCut()
{
    shortcuts[0] = QKeySequence(Qt::CTRL + Qt::Key_C);
    shortcuts[1] = QKeySequence(Qt::CTRL + Qt::Key_V);
    shortcuts[4] = QKeySequence(Qt::CTRL + Qt::Key_X);
    shortcuts[7] = QKeySequence(Qt::CTRL + Qt::Key_B);
    shortcuts[19] = QKeySequence(Qt::CTRL + Qt::Key_T);
}

void HotKey::setDefaultString()
{
    // Rows not built yet show the shortcuts as they are when they are built.
    if (!commandList)
        return;
    for (int i = 0; i < CommandCount; ++i) {
        if (MyLineEdit *edit = rowEdit(i))
            edit->setText(shortcuts[size_t(i)].toString(QKeySequence::PortableText));
    }
}

void HotKey::on_default_btn_clicked()
{
    setDefaultShortCut();
    // The list is refilled in place rather than replaced, because the rows hold its address.
    shortcutTexts.clear();
    for (const QKeySequence &s : shortcuts)
        shortcutTexts << s.toString(QKeySequence::PortableText);
    setDefaultString();
    computeVirtualKeys();
    // Sent last, so listeners find the shortcuts, texts, rows and codes already in agreement.
    emit defaultkey();
}

void HotKey::save()
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("list"), shortcutListText(shortcuts));
    // Writes now instead of in the destructor, so that the status below can tell whether the file
    // was written.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning() << "[HotKey] cannot write" << settingsFile();
}

void HotKey::on_close_btn_clicked()
{
    save();
    hide();
}

// Makes a row the one being edited. currentEdit and currentHint are always set together, so
// testing the first covers both.
void HotKey::witchIsClick(int index)
{
    MyLineEdit *edit = rowEdit(index);
    if (!edit)
        return;
    commandList->setCurrentRow(index);
    // The previous row gets its plain look back before the pointers change. Clicking the same row
    // again resets it and then highlights it once more.
    if (currentEdit) {
        currentEdit->setStyleSheet(QStringLiteral("border:2px;background-color: transparent;\n"));
        currentEdit->deselect();
        currentHint->clear();
    }
    currentEdit = edit;
    currentHint = rowHint(index);
    currentEdit->setStyleSheet(QStringLiteral("border:2px;\n"));
    currentHint->setText(tr("set hotkey enter keyboard immediately"));
    // Focus goes to the field so that the next key press arrives there.
    currentEdit->setFocus();
}

void HotKey::witchItemIsClick(QListWidgetItem *item)
{
    // An item that isn't in the list gives -1, which the test below turns away too.
    const int row = commandList->row(item);
    // A click beside the first row's field selects nothing; its field selects it.
    if (row <= 0)
        return;
    witchIsClick(row);
}

void HotKey::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The grabbed point inside the window; mouseMoveEvent subtracts it from the global
        // position, so that point stays under the pointer. Grabbed at (50, 10) and dragged to
        // (300, 200), the window moves to (250, 190).
        pressOffset = event->pos();
        dragging = true;
        // Takes the focus away from a hotkey field, so keys pressed after a click on the
        // background don't go there.
        setFocus();
    }
    QWidget::mousePressEvent(event);
}

void HotKey::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging)
        move(event->globalPos() - pressOffset);
    QWidget::mouseMoveEvent(event);
}

void HotKey::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of any button ends the drag, not only the left one.
    dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void HotKey::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The window is translucent and frameless, so this picture supplies its visible background;
    // child widgets are painted over it.
    p.drawImage(0, 0, QImage(QString::fromLatin1(ShortcutBackground)));
}
