/*
 * Declares the reader window, whose work falls into layout, window frame and pages. A book path
 * goes in through loadBookFile(), which fills m_book and ends in showPage(); page turns, the page
 * bar and the keypad come back to showPage() too. setSize() then fits the held pictures to the
 * labels, also after a resize or a view change. The number of pages per view and the full screen
 * flag live in the shared velbrook state, not here.
 */
#ifndef READPEN_H
#define READPEN_H

#include "bookplayer/AbkBook.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class lable;
class m_Slider;
class numKey;
class soundDialog;

// The page reader: a frameless window showing one or two pages of a talking book. A
// press on a page's hot area plays its sound; the window moves, resizes, goes full
// screen and keeps its size in "setting.ini" in the current folder.
class readPen : public QWidget
{
    Q_OBJECT
public:
    explicit readPen(QWidget *parent = nullptr);
    ~readPen() override;

    void loadBookFile(const QString &path);
    // False when index lies outside the book; the view then stays as it was and the number text is
    // restored.
    bool showPage(int index);

    QString bookPath() const { return m_bookPath; }
    quint32 pageCount() const { return m_pageCount; }
    const QList<BookPage> &pages() const { return m_book.pages; }
    int currentIndex() const { return m_index; }
    QString pageNumberText() const { return m_pageNumberText; }
    const QImage &leftPicture() const { return m_leftPicture; }
    const QImage &rightPicture() const { return m_rightPicture; }
    QRect normalGeometry() const { return m_normalGeometry; }
    numKey *keypad() const { return m_keypad.get(); }
    soundDialog *volumePanel() const { return m_soundPanel.get(); }
    int edgeZone() const { return m_edgeZone; }

signals:
    void goback();
    void closeAll();

public slots:
    // Takes a page number counted from 1, as the page bar sends it.
    void setVolume(int value);
    void editPageNum(const QString &key);
    void sound_btn_flag(bool on);
    void setMouseFlag();
    void setSize();
    void on_next_btn_clicked();
    void on_last_btn_clicked();
    void on_sreen_btn_clicked();
    void on_mute_btn_clicked();
    void on_close_btn_clicked();
    void on_shownum_btn_clicked();
    void on_min_btn_clicked();
    void on_double_btn_clicked();
    void on_signal_btn_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildLayout();
    QFrame *buildTopBar();
    QFrame *buildPageArea();
    QFrame *buildBottomBar();
    void readSettings();
    void writeSettings();
    void showScreenLook(bool fullScreen);
    void applyTitleRule();
    void stopSound();
    void turnTo(int target);
    void setNavigation(bool previous, bool next);

    QString m_bookPath;
    quint32 m_pageCount = 0;
    AbkBook m_book;
    // Counted from 0 and naming the left page; the number shown is one more.
    int m_index = 0;
    int m_rightIndex = 1;
    QImage m_leftPicture;    // at their own size; the labels show them scaled
    QImage m_rightPicture;
    QString m_pageNumberText;

    // Where to return to from full screen; taken just before entering it.
    QRect m_normalGeometry;
    // After a left press exactly one of m_moving and m_resizing is true; a release clears both.
    bool m_moving = false;
    bool m_resizing = false;
    bool m_edgeHover = false;
    QPoint m_pressOffset;
    // Set by setMouseFlag(), not by the press, so a resize uses the zone last found under the
    // pointer.
    int m_edgeZone = -1;
    QTimer m_hoverTimer;
    std::unique_ptr<soundDialog> m_soundPanel;
    std::unique_ptr<numKey> m_keypad;

    QLabel *m_title = nullptr;
    QLabel *m_total = nullptr;
    lable *m_left = nullptr;
    lable *m_right = nullptr;
    QPushButton *m_pageNumber = nullptr;
    QPushButton *m_last = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_double = nullptr;
    QPushButton *m_signal = nullptr;
    QPushButton *m_screen = nullptr;
    QPushButton *m_mute = nullptr;
    QFrame *m_frame1 = nullptr;
    QFrame *m_frame3 = nullptr;
    m_Slider *m_pageBar = nullptr;
};

#endif
