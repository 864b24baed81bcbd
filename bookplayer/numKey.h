/*
 * Declares a keypad that turns button clicks into one signal carrying a key text, so a receiver
 * needs a single connection. The slots are reached through their names, which the constructor
 * matches to the button names.
 */
#ifndef NUMKEY_H
#define NUMKEY_H

#include <QDialog>

// The keypad for typing a page number: digits, "ok" and "-1" (back) as key texts.
class numKey : public QDialog
{
    Q_OBJECT
public:
    explicit numKey(QWidget *parent = nullptr);

signals:
    // Carries "0" to "9", "ok" or "-1"; the receiver compares with these exact texts.
    void numVolume(const QString &key);

private slots:
    void on_btn_0_clicked() { emit numVolume(QStringLiteral("0")); }
    void on_btn_1_clicked() { emit numVolume(QStringLiteral("1")); }
    void on_btn_2_clicked() { emit numVolume(QStringLiteral("2")); }
    void on_btn_3_clicked() { emit numVolume(QStringLiteral("3")); }
    void on_btn_4_clicked() { emit numVolume(QStringLiteral("4")); }
    void on_btn_5_clicked() { emit numVolume(QStringLiteral("5")); }
    void on_btn_6_clicked() { emit numVolume(QStringLiteral("6")); }
    void on_btn_7_clicked() { emit numVolume(QStringLiteral("7")); }
    void on_btn_8_clicked() { emit numVolume(QStringLiteral("8")); }
    void on_btn_9_clicked() { emit numVolume(QStringLiteral("9")); }
    void on_btn_ok_clicked() { emit numVolume(QStringLiteral("ok")); }
    // The button is btn_back, but the text sent is "-1", which readPen::editPageNum() takes as
    // removing the last digit.
    void on_btn_back_clicked() { emit numVolume(QStringLiteral("-1")); }
};

#endif
