#ifndef FILEOPERATEMANGER_H
#define FILEOPERATEMANGER_H

#include <QDialog>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class ChapterFetcher;
class QComboBox;
class QLabel;
class QPushButton;
class mTextEdit;

// The chapters a chapter tree offers and, for each of them in the same order, the names
// of its periods. A chapter is a record whose parent id is "0"; its periods are the
// records whose parent id is its id.
struct ChapterLists
{
    QList<QStringList> chapters;   // one-element lists: the chapter's name
    QList<QStringList> periods;
};
ChapterLists chapterListsFromTree(const QList<QStringList> &tree);

// The board window's small frameless dialog for saving a prepared lesson: the save
// question with the lesson's file name, and the notices "saved" and "no such file". Its
// six selectors hold the lesson's details; the chapter and period lists come from the
// cloud, fetched after the dialog is built and never waited for on the GUI thread.
class FileOperateManger : public QDialog
{
    Q_OBJECT
public:
    explicit FileOperateManger(QWidget *parent = nullptr);
    ~FileOperateManger() override;

    // The question; afterwards name and answer hold the outcome.
    void askSave(const QString &currentPath);
    void showSaved();
    void showNoFile();

    // Asks the cloud for the chapters of the current choices; the chapter and period
    // selectors are empty until a reply comes in time.
    void refreshChapters();
    ChapterFetcher *chapterFetcher() const { return m_fetcher; }

    QString name;
    int answer = -1;   // 0 exit or cancel, 1 yes, 2 no, 3 modify

    QComboBox *subjectBox = nullptr;
    QComboBox *versionBox = nullptr;
    QComboBox *gradeBox = nullptr;
    QComboBox *volumeBox = nullptr;
    QComboBox *chapterBox = nullptr;
    QComboBox *periodBox = nullptr;

    // Entries of [id, display name]; nothing fills them yet.
    QList<QStringList> subjects;
    QList<QStringList> versions;
    QList<QStringList> grades;
    QList<QStringList> volumes;
    QList<QStringList> chapters;
    QList<QStringList> periods;
    QList<QStringList> chapterTree;   // [cid, pid, name] as the cloud gave them

    mTextEdit *nameEdit = nullptr;

    QPushButton *exitButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *uploadButton = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *modifyButton = nullptr;
    QPushButton *noButton = nullptr;

    QLabel *captionLabel = nullptr;
    QLabel *subjectLabel = nullptr;
    QLabel *versionLabel = nullptr;
    QLabel *gradeLabel = nullptr;
    QLabel *chapterLabel = nullptr;
    QLabel *volumeLabel = nullptr;
    QLabel *periodLabel = nullptr;
    QLabel *iconLabel = nullptr;
    QLabel *messageLabel = nullptr;

public slots:
    void mExitSlot();
    void mYesSlot();
    void mModifySlot();
    void mNoSlot();
    void mSubjectSlot(int index);
    void mVersionsSlot(int index);
    void mGradeSlot(int index);
    void mChapterSlot(int index);
    void mFascicleSlot(int index);
    void mPeriodSlot(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildButtons();
    void buildSelectors();
    void buildLabels();
    QPushButton *makeButton(const QString &tip, const QStringList &pictures, const QPoint &at, const QSize &fixed);
    QComboBox *makeSelector(const QPoint &at, void (FileOperateManger::*slot)(int));
    QLabel *makeCaption(const QString &text, const QPoint &at, const QSize &fixed);

    void finish(int result);
    int runModal(const QString &text);
    void showOnly(const QList<QWidget *> &shown);
    void setIcon(const QString &picture);

    void fillSelector(QComboBox *box, const QList<QStringList> &entries);
    void requestChapters();
    void takeChapterTree(const QList<QStringList> &tree);
    void fillPeriods();

    QImage background;
    QPoint dragOffset;
    bool dragging = false;
    const QSize dialogSize{528, 310};
    const QSize closeSize{22, 22};
    const QSize buttonSize{84, 32};

    ChapterFetcher *m_fetcher = nullptr;
};

#endif
