#ifndef HOTKEY_H
#define HOTKEY_H

#include <QKeySequence>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <array>

class MyLineEdit;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;

// The shortcut window: one row per board command, each with a capture field for a new
// key combination. The list is loaded from "info.ini" in the working folder when the
// window is made and written there when it is closed; the rows and buttons are built the
// first time the window is shown or one of them is asked for (the board makes the window
// at start for its key list). Three of the commands (screen
// capture, record, pause) are global hot keys; their Windows virtual-key codes are
// worked out at start and after "default".
class HotKey : public QWidget
{
    Q_OBJECT
public:
    enum : int { CommandCount = 25, RecordS = 8, RecordP = 9, ScreenCap = 10 };

    explicit HotKey(QWidget *parent = nullptr);

    // Read by the board window: the translated command names and the global keys'
    // virtual-key codes (0: none).
    QStringList commandNames;
    int screencapKey = 0;
    int recordSKey = 0;
    int recordPKey = 0;

    const QKeySequence &shortcut(int index) const { return shortcuts.at(size_t(index)); }
    const QStringList &texts() const { return shortcutTexts; }
    QString settingsFile() const;
    MyLineEdit *rowEdit(int index) const;
    QLabel *rowHint(int index) const;
    QListWidget *list() const;
    QPushButton *defaultBtn() const;
    QPushButton *closeBtn() const;
    void setVisible(bool visible) override;

signals:
    void keyNum(int index);
    void defaultkey();
    void closeHotKey();

public slots:
    void on_close_btn_clicked();
    void on_default_btn_clicked();
    void setDefaultShortCut();
    void setDefaultString();
    void witchIsClick(int index);
    void witchItemIsClick(QListWidgetItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void load();
    void computeVirtualKeys();
    // Builds the rows and buttons once.
    void ensureWindow() const;
    void buildList();
    void buildWindow();
    void save();

    std::array<QKeySequence, CommandCount> shortcuts;
    QStringList shortcutTexts;
    QHBoxLayout *closeRow = nullptr;
    QHBoxLayout *headerRow = nullptr;
    QHBoxLayout *listRow = nullptr;
    QHBoxLayout *defaultRow = nullptr;
    QVBoxLayout *column = nullptr;
    QPoint pressOffset;
    QString basePath;
    bool dragging = false;
    QPushButton *defaultButton = nullptr;
    QLabel *headerLabel = nullptr;
    QPushButton *closeButton = nullptr;
    MyLineEdit *currentEdit = nullptr;
    QLabel *currentHint = nullptr;
    QListWidget *commandList = nullptr;
};

// The translator keys of the commands, in command order.
const QStringList &hotKeyCommandKeys();
// The saved form of the shortcuts: each in portable text followed by "@".
QString shortcutListText(const std::array<QKeySequence, HotKey::CommandCount> &shortcuts);
// The Qt key of a Windows virtual-key code (0 to 254); 0 for a code without a key.
int platformKeyOfVirtualKey(int virtualKey);
// The lowest virtual-key code of a sequence's first key, modifiers left out; 0 for none.
int virtualKeyCode(const QKeySequence &sequence);

#endif
