/*
 * Builds one fixed-size dialog holding the widgets for its question and its two notices, then
 * picks for each run which of them are seen. askSave(), showSaved() and showNoFile() set the text
 * and icon, call showOnly() and wait in runModal(). A button or Return goes through finish(),
 * which stores the answer and ends that run. Chapter lists arrive separately: a timer set in the
 * constructor asks for them, and the fetcher's arrived() signal brings them to takeChapterTree().
 */
#include "board/FileOperateManger.h"

#include "board/ChapterFetcher.h"
#include "board/MessageBoxCount.h"
#include "board/mTextEdit.h"
#include "platform/PromptService.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {
// paintEvent() draws this as the background of the whole dialog, whatever its file name suggests.
const char BackgroundPicture[] = ":/images/classRecordWin/warning.png";
const char SurePicture[] = ":/images/classRecordWin/sure.png";
const char ExclamationPicture[] = ":/images/classRecordWin/exclamation.png";

const QString CaptionStyle = QStringLiteral("font: 75 10pt \"微软雅黑\";");
}

FileOperateManger::FileOperateManger(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_fetcher(new ChapterFetcher(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(false);
    setFixedSize(dialogSize);
    setMouseTracking(true);

    // The widgets come before the fills below, which use the selectors. Replies come through the
    // event loop, so takeChapterTree() cannot run inside this constructor.
    buildButtons();
    buildLabels();
    buildSelectors();
    nameEdit = new mTextEdit(this);
    nameEdit->move(120, 70);
    nameEdit->setFixedSize(197, 27);

    connect(m_fetcher, &ChapterFetcher::arrived, this, &FileOperateManger::takeChapterTree);
    fillSelector(subjectBox, subjects);
    fillSelector(versionBox, versions);
    fillSelector(gradeBox, grades);
    fillSelector(volumeBox, volumes);
    // The cloud is asked once the dialog stands, so building the board never waits on it.
    QTimer::singleShot(0, this, &FileOperateManger::refreshChapters);
}

FileOperateManger::~FileOperateManger() = default;

// The pictures are for the normal, hover and pressed state, in this order; a missing one becomes
// an empty url. The style rules are equally specific, so the later one wins: pressed must follow
// hover, as a button under the mouse is hovered while it is pressed. The dialog owns the button.
QPushButton *FileOperateManger::makeButton(const QString &tip, const QStringList &pictures,
                                           const QPoint &at, const QSize &fixed)
{
    auto *button = new QPushButton(this);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    button->setStyleSheet(QStringLiteral("QPushButton:enabled{border-image:url(%1);}"
                                         "QPushButton:hover{border-image:url(%2);}"
                                         "QPushButton:pressed{border-image:url(%3);}")
                              .arg(pictures.value(0), pictures.value(1), pictures.value(2)));
    button->move(at);
    button->setFixedSize(fixed);
    return button;
}

void FileOperateManger::buildButtons()
{
    exitButton = makeButton(tr("Exit"),
                            {QStringLiteral(":/images/classRecordWin/stop.png"),
                             QStringLiteral(":/images/classRecordWin/stop_h.png"),
                             QStringLiteral(":/images/classRecordWin/stop_h.png")},
                            QPoint(486, 22), closeSize);
    cancelButton = makeButton(tr("Cancel"),
                              {QStringLiteral(":/images/classRecordWin/Cancel_file.png"),
                               QStringLiteral(":/images/classRecordWin/Cancel_file_h.png"),
                               QStringLiteral(":/images/classRecordWin/Cancel_file_h_p.png")},
                              QPoint(150, 253), buttonSize);
    saveButton = makeButton(tr("Save"),
                            {QStringLiteral(":/images/classRecordWin/save_file.png"),
                             QStringLiteral(":/images/classRecordWin/save_file_h.png"),
                             QStringLiteral(":/images/classRecordWin/save_file_h_p.png")},
                            QPoint(270, 253), buttonSize);
    // Takes the same place as Save, (270, 253), so a view can show only one of the two.
    uploadButton = makeButton(tr("Upload"),
                              {QStringLiteral(":/images/classRecordWin/Upload_file.png"),
                               QStringLiteral(":/images/classRecordWin/Upload_file_h.png"),
                               QStringLiteral(":/images/classRecordWin/Upload_file_h_p.png")},
                              QPoint(270, 253), buttonSize);
    modifyButton = makeButton(tr("Modify"),
                              {QStringLiteral(":/images/classRecordWin/Modify_file.png"),
                               QStringLiteral(":/images/classRecordWin/Modify_file_h.png"),
                               QStringLiteral(":/images/classRecordWin/Modify_file_h_p.png")},
                              QPoint(390, 253), buttonSize);
    okButton = makeButton(tr("OK"),
                          {QStringLiteral(":/images/classRecordWin/Yes_file.png"),
                           QStringLiteral(":/images/classRecordWin/Yes_file_h.png"),
                           QStringLiteral(":/images/classRecordWin/Yes_file_h_p.png")},
                          QPoint(210, 253), buttonSize);
    noButton = makeButton(tr("NO"),
                          {QStringLiteral(":/images/classRecordWin/No_file.png"),
                           QStringLiteral(":/images/classRecordWin/No_file_h.png"),
                           QStringLiteral(":/images/classRecordWin/No_file_h_p.png")},
                          QPoint(360, 253), buttonSize);

    // Exit and Cancel both answer 0; Save, Upload and OK all answer 1, so the answer alone does
    // not tell which was pressed.
    connect(exitButton, &QPushButton::clicked, this, &FileOperateManger::mExitSlot);
    connect(cancelButton, &QPushButton::clicked, this, &FileOperateManger::mExitSlot);
    connect(saveButton, &QPushButton::clicked, this, &FileOperateManger::mYesSlot);
    connect(uploadButton, &QPushButton::clicked, this, &FileOperateManger::mYesSlot);
    connect(okButton, &QPushButton::clicked, this, &FileOperateManger::mYesSlot);
    connect(noButton, &QPushButton::clicked, this, &FileOperateManger::mNoSlot);
    connect(modifyButton, &QPushButton::clicked, this, &FileOperateManger::mModifySlot);
}

QLabel *FileOperateManger::makeCaption(const QString &text, const QPoint &at, const QSize &fixed)
{
    auto *label = new QLabel(text, this);
    label->setStyleSheet(CaptionStyle);
    label->move(at);
    label->setFixedSize(fixed);
    return label;
}

void FileOperateManger::buildLabels()
{
    const QSize captionSize(120, 23);
    captionLabel = makeCaption(tr("FileName"), QPoint(30, 70), QSize(197, 23));
    subjectLabel = makeCaption(tr("Subject"), QPoint(35, 119), captionSize);
    versionLabel = makeCaption(tr("Version"), QPoint(265, 119), captionSize);
    gradeLabel = makeCaption(tr("Grade"), QPoint(35, 159), captionSize);
    chapterLabel = makeCaption(tr("Chapter"), QPoint(265, 159), captionSize);
    volumeLabel = makeCaption(tr("Volume"), QPoint(35, 199), captionSize);
    periodLabel = makeCaption(tr("Period"), QPoint(265, 199), captionSize);
    messageLabel = makeCaption(QString(), QPoint(180, 110), QSize(225, 27));

    iconLabel = new QLabel(this);
    iconLabel->move(80, 100);
    iconLabel->setFixedSize(54, 69);
    setIcon(QString::fromLatin1(SurePicture));
}

void FileOperateManger::setIcon(const QString &picture)
{
    iconLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;border-image:url(%1);}").arg(picture));
}

// Shows the given widgets and hides the rest of the 23 listed here, so no view depends on the one
// before. A widget added to the dialog must join this list, or it shows in every view.
void FileOperateManger::showOnly(const QList<QWidget *> &shown)
{
    const QList<QWidget *> all = {exitButton, cancelButton, saveButton, uploadButton, okButton,
                                  modifyButton, noButton, subjectBox, versionBox, gradeBox,
                                  chapterBox, volumeBox, periodBox, subjectLabel, versionLabel,
                                  gradeLabel, chapterLabel, volumeLabel, periodLabel,
                                  captionLabel, nameEdit, iconLabel, messageLabel};
    for (QWidget *w : all)
        w->setVisible(shown.contains(w));
}

// Returns the dialog's result once it ends. The message box mark is up for just that time, so its
// two calls must stay around exec().
int FileOperateManger::runModal(const QString &text)
{
    background = QImage(QString::fromLatin1(BackgroundPicture));
    setMessageBoxActive(true);
    const int result = PromptService::exec(this, text);
    setMessageBoxActive(false);
    return result;
}

void FileOperateManger::askSave(const QString &currentPath)
{
    setFixedSize(dialogSize);
    messageLabel->setText(tr("Save current prepare lessons ?"));
    iconLabel->move(80, 100);
    setIcon(QString::fromLatin1(SurePicture));
    // Both were built at height 253, below the selectors; this view shows no selectors and lifts
    // them to 154.
    okButton->move(210, 154);
    noButton->move(360, 154);
    showOnly({exitButton, captionLabel, nameEdit, okButton, noButton, iconLabel, messageLabel});

    if (!currentPath.isEmpty()) {
        // An open board keeps its name.
        name = QFileInfo(currentPath).baseName();
        // baseName() stops at the first dot of the file name: "lessons/unit.2.dat" gives "unit".
        nameEdit->setPlainText(name);
        nameEdit->setEnabled(false);
    } else {
        // Month, day, hour and minute, such as "03-09-1405". Two questions within the same minute
        // offer the same name.
        name = QDateTime::currentDateTime().toString(QStringLiteral("MM-dd-hhmm"));
        nameEdit->setPlainText(name);
        // An earlier question for an open board may have disabled the field, and a disabled widget
        // takes no focus, so this comes before setFocus().
        nameEdit->setEnabled(true);
        nameEdit->moveCursor(QTextCursor::End);
        nameEdit->setFocus(Qt::OtherFocusReason);
    }

    // A close that is none of the buttons (hidden from outside, closed by the window
    // system) answers "exit".
    answer = runModal(messageLabel->text());
    // Read back whatever the answer was, so a cancelled question changes the name too; the text is
    // not trimmed and may be empty.
    name = nameEdit->toPlainText();
}

// No button is shown, so Return is the dialog's own way out. It runs finish(1), which overwrites
// answer: read the outcome of askSave() before showing this notice.
void FileOperateManger::showSaved()
{
    messageLabel->setText(tr("Save success!!!"));
    setIcon(QString::fromLatin1(ExclamationPicture));
    showOnly({iconLabel, messageLabel});
    runModal(messageLabel->text());
}

// Ends with 0 from the exit button or 1 on Return, and overwrites answer as showSaved() does.
void FileOperateManger::showNoFile()
{
    messageLabel->setText(tr("No such file!!!"));
    setIcon(QString::fromLatin1(ExclamationPicture));
    showOnly({exitButton, iconLabel, messageLabel});
    runModal(messageLabel->text());
}

// The buttons and Return all end here. The answer is set before done(), which emits finished(), so
// a receiver already finds the new value.
void FileOperateManger::finish(int result)
{
    answer = result;
    done(result);   // hides, which ends a running exec()
}

void FileOperateManger::mExitSlot()
{
    finish(0);
}

void FileOperateManger::mYesSlot()
{
    finish(1);
}

void FileOperateManger::mModifySlot()
{
    finish(3);
}

void FileOperateManger::mNoSlot()
{
    finish(2);
}

// Keys get here only when the focused child leaves them. QDialog's own handler is not called,
// since it would close the dialog on Escape.
void FileOperateManger::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        mYesSlot();
        return;
    }
    // Escape included: only a button or Return ends the dialog.
    event->ignore();
}

// Keeps the distance from the window's corner to the pointer: a press at (500, 300) on a window at
// (400, 250) stores (100, 50), and a move to (520, 310) then puts the window at (420, 260).
void FileOperateManger::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragOffset = event->globalPos() - frameGeometry().topLeft();
        dragging = true;
    }
    QDialog::mousePressEvent(event);
}

void FileOperateManger::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking also sends moves with no button down, so the button is tested as well;
    // otherwise a missed release would leave the window trailing the pointer.
    if (dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - dragOffset);
    QDialog::mouseMoveEvent(event);
}

void FileOperateManger::mouseReleaseEvent(QMouseEvent *event)
{
    dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void FileOperateManger::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Decoded when first drawn: the board builds this dialog at start, hidden.
    if (background.isNull())
        background = QImage(QString::fromLatin1(BackgroundPicture));
    QPainter painter(this);
    // Drawn unscaled from the corner, so the picture's own size decides how much of the 528 x 310
    // dialog it covers; one that failed to load draws nothing.
    painter.drawImage(0, 0, background);
}
