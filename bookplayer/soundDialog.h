#ifndef SOUNDDIALOG_H
#define SOUNDDIALOG_H

#include <QDialog>

class QPushButton;
class v_Slider;

// The volume panel: a bar from 0 to 100, ten-step buttons and mute. It sets the engine's
// volume word (the bar's value x 655 in both halves).
class soundDialog : public QDialog
{
    Q_OBJECT
public:
    explicit soundDialog(QWidget *parent = nullptr);

    int volume() const { return m_volume; }
    bool isMuted() const { return m_muted; }
    v_Slider *soundbar() const { return m_bar; }

signals:
    void soundFlag(bool on);

public slots:
    void setVolume(int v);

private slots:
    void on_s_add_clicked();
    void on_s_reduce_clicked();
    void on_mute_btn_clicked();

private:
    void showMuted(bool muted);

    int m_volume = 40;
    bool m_muted = false;
    int m_savedVolume = 40;
    v_Slider *m_bar = nullptr;
    QPushButton *m_mute = nullptr;
};

#endif
