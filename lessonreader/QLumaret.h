/*
 * Declares the lesson window, driven by a few state fields that the buttons, the keys, the timer
 * and the two sound objects change through slots. A command changes m_playStatus, m_followPending,
 * m_recording or m_playingBack, then updateControls brings the widgets into line. m_player sounds
 * the book's sentences, while m_recorder fills m_recordBuffer and plays it back. loadFile has to
 * come first, since it creates the book and the buffer.
 */
#ifndef QLUMARET_H
#define QLUMARET_H

#include "lessonreader/EBookWidget.h"
#include "lessonreader/mp3Player.h"
#include "lessonreader/recPlayer.h"

#include <QList>
#include <QTimer>

#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class Tb3File;

// One lesson book: the sentence tree, the two texts of the current sentence and the
// buttons that play, navigate, repeat and follow-read it.
class QLumaret : public EBookWidget
{
    Q_OBJECT
public:
    // The order matters: updateControls reaches Key2 to Key7 by adding a bit number to Key2, and
    // ButtonCount sizes m_buttons.
    enum Button { Key1, Key2, Key3, Key4, Key5, Key6, Key7, KeyR, KeyF3, KeyF4, Back, ButtonCount };

    explicit QLumaret(QWidget *parent = nullptr);
    ~QLumaret() override;

    // The base class demands both page methods; a lesson has sentences instead of pages, so they
    // do nothing.
    void setPage(int) override {}
    int pageCount() const override { return 0; }

    bool isOpened() const { return m_isOpened; }
    int current() const;
    int playStatus() const { return m_playStatus; }
    int followPending() const { return m_followPending; }
    int recording() const { return m_recording; }
    int playingBack() const { return m_playingBack; }
    int displayMode() const { return m_displayMode; }
    int repeatOn() const { return m_repeatOn; }
    uint16_t navMask() const { return m_navMask; }
    uint32_t durationSeconds() const { return m_durationSeconds; }
    uint32_t recordLength() const { return m_recordLength; }
    // Null until the first loadFile; the window keeps ownership.
    const char *recordBuffer() const { return m_recordBuffer.get(); }

    QPushButton *button(Button which) const { return m_buttons[which]; }
    QTreeWidget *tree() const { return m_tree; }
    QTextEdit *text1View() const { return m_text1; }
    QTextEdit *text2View() const { return m_text2; }
    QTextEdit *singleView() const { return m_single; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *titleLabel() const { return m_title; }
    QTimer &timer() { return m_timer; }
    mp3Player &player() { return m_player; }
    recPlayer &recorder() { return m_recorder; }

signals:
    void back();
    void hide_sha();
    void miniSize();
    // Hides QWidget::close, so close() on a QLumaret emits this signal.
    void close();

public slots:
    void loadFile(QString path);
    void key_1();
    void key_2();
    void key_3();
    void key_4();
    void key_5();
    void key_6();
    void key_7();
    void key_r();
    void key_f3();
    void key_f4();
    void itemclick(QTreeWidgetItem *item, int column);
    int SoundEnd();
    void TimeOut();
    void RecFull();
    void playexit();
    void volumedown();
    void volumeup();
    void volume(int);
    void myclose();
    void updateControls();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Empty so that the label draws nothing of its own; the background is filled before this is
    // called.
    void paintEvent(QPaintEvent *) override {}
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createViews();
    void createButtons();
    void createTitle();
    void buildTree();
    void updateNavMask();
    void showTexts();
    void selectCurrent();
    void applyDisplayMode();
    bool allowed() const;
    void navigate(int key);
    int playSentence(int index);
    int startFollowRecording();
    void stopRecorder();
    void stopAll();
    void stopToIdle();
    void showHelp();
    void tip(const QString &text);

    mp3Player m_player;
    recPlayer m_recorder;
    std::unique_ptr<Tb3File> m_book;
    std::unique_ptr<char[]> m_recordBuffer;
    // Item i belongs to sentence i. The tree owns the items, so the list must be emptied whenever
    // the tree is.
    QList<QTreeWidgetItem *> m_items;
    QTimer m_timer;

    bool m_isOpened = false;
    // 0 idle, 1 playing, 2 paused.
    int16_t m_playStatus = 0;
    // Set by key_f3: recording starts when the sentence now playing ends.
    int16_t m_followPending = 0;
    // Recording and playing back follow each other and are not set together; either one blocks the
    // lesson commands.
    int16_t m_recording = 0;
    int16_t m_playingBack = 0;
    int32_t m_displayMode = 0;
    int32_t m_repeatOn = 0;
    uint32_t m_durationSeconds = 0;
    // Seconds into the current recording or playback, counted from 0 for each.
    uint32_t m_elapsedSeconds = 0;
    uint32_t m_recordLength = 0;
    uint16_t m_navMask = 0;

    QTreeWidget *m_tree = nullptr;
    QTextEdit *m_text1 = nullptr;
    QTextEdit *m_text2 = nullptr;
    QTextEdit *m_single = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_caption = nullptr;
    QPushButton *m_minimise = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_buttons[ButtonCount] = {};
};

#endif
