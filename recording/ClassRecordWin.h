#ifndef CLASSRECORDWIN_H
#define CLASSRECORDWIN_H

#include "recording/WindowDrag.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The lesson details asked for before a recorded lesson goes up: title, speaker,
// subject, class, the video and an optional picture. The upload controller fills it for
// one recording, runs it, and afterwards reads `accepted` and the texts as they stand.
class ClassRecordWin : public QDialog
{
    Q_OBJECT
public:
    explicit ClassRecordWin(QWidget *parent = nullptr);

    // Each [id, name]; replaced before every prepare.
    void setSubjectList(const QList<QStringList> &list) { subjectList = list; }
    void setGradeList(const QList<QStringList> &list) { gradeList = list; }
    // Fills the dialog for one media file.
    void prepare(const QString &mediaFile);

    QString title() const;
    QString speaker() const;
    QString savePath() const;
    QString thumbnailPath() const;
    // The id of the chosen entry; empty while the box holds none.
    QString subjectId() const;
    QString gradeId() const;

    // True once OK passed its checks; the controller resets it.
    bool accepted = false;
    QString autoTitle;

    // Tests: the clock of the generated titles.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    QLineEdit *titleBox() const { return m_title; }
    QLineEdit *speakerBox() const { return m_speaker; }
    QComboBox *subjectBox() const { return m_subject; }
    QComboBox *gradeBox() const { return m_grade; }
    QLineEdit *pathBox() const { return m_path; }
    QLineEdit *thumbnailBox() const { return m_thumbnail; }
    QPushButton *browseButton() const { return m_browse; }
    QPushButton *browseThumbnailButton() const { return m_browseThumbnail; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *closeButton() const { return m_close; }
    QLabel *userNameLabel() const { return m_userName; }
    QLabel *greetingLabel() const { return m_greeting; }

public slots:
    void BrowseSlot();
    void BrowseThumbnailSlot();
    void OKSlot();
    void mSubBoxChange(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildLayout();
    QLabel *formLabel(const QString &text);
    QLineEdit *textBox(bool readOnly);
    QComboBox *choiceBox();
    QPushButton *browseButtonMade();
    void refuse(const QString &text);

    QList<QStringList> subjectList;
    QList<QStringList> gradeList;
    WindowDrag m_drag;
    QPixmap m_background;
    std::function<QDateTime()> m_clock;

    QLineEdit *m_title = nullptr;
    QLineEdit *m_speaker = nullptr;
    QComboBox *m_subject = nullptr;
    QComboBox *m_grade = nullptr;
    QLineEdit *m_path = nullptr;
    QLineEdit *m_thumbnail = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_browseThumbnail = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_userName = nullptr;
    QLabel *m_greeting = nullptr;
};

#endif
