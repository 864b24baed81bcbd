#ifndef HOTKEY_H
#define HOTKEY_H

#include <QStringList>
#include <QWidget>

// The shortcut-settings window. Only what the board window reads is here so far: the
// display names of its commands and the three global keys; its editing comes with the
// board controls.
class HotKey : public QWidget
{
    Q_OBJECT
public:
    explicit HotKey(QWidget *parent = nullptr);

    // Index 0 copy, 1 paste, 2 paste text, 3 paste picture, 4 cut, 5 clone, 6 delete,
    // 7 combine, 8 record, 9 pause, 10 screen capture, 11 re-edit rich text, 12 link,
    // 13 stroke-order playback, 14 media play, 15 open office, 16 dictionary, 17 centre,
    // 18 lock, 19 top, 20 align left, 21 align middle, 22 align right, 23 more
    // transparent, 24 less transparent.
    QStringList commandNames;

    // Virtual-key codes of the global keys.
    int boardToolsKey;
    int recordKey;
    int pauseKey;

signals:
    void keyNum(int index);
    void defaultkey();

public slots:
    void on_close_btn_clicked();
};

#endif
