/*
 * Builds and runs the form that describes a recorded lesson before its upload. The constructor
 * lays out the widgets once; prepare then refills them for each media file from the subject and
 * class lists and the global UploadUser. autoTitle remembers the last generated title, which lets
 * a change of subject rename the lesson until the user edits the title. OKSlot hides the form,
 * checks the texts and sets accepted, while the close button just hides it. The lists must be set
 * before prepare, because the id getters look entries up by box position.
 */
#include "recording/ClassRecordWin.h"

#include "platform/PromptService.h"
#include "recording/CloudUpLoad.h"
#include "recording/ModalBoxScope.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char ClassRecordGreen[] = "QLabel{background-color: transparent;color: #24b11d;}";

// The three names are files under the classRecordWin resource folder, for the normal, hovered and
// pressed button. border-image stretches the picture to the button's size.
QString classRecordPictureStyle(const QString &normal, const QString &hover, const QString &pressed)
{
    return QStringLiteral("QPushButton{border-image:url(:/images/classRecordWin/%1);}"
                          "QPushButton:hover{border-image:url(:/images/classRecordWin/%2);}"
                          "QPushButton:pressed{border-image:url(:/images/classRecordWin/%3);}")
        .arg(normal, hover, pressed);
}

// A form row: the fixed 43-pixel indent, the widgets, and a stretch unless told.
QHBoxLayout *classRecordRow(const QList<QWidget *> &widgets, bool stretch = true)
{
    // The row starts without a parent; buildLayout's addLayout hands it to the column, which then
    // owns it.
    auto *row = new QHBoxLayout;
    row->addSpacing(43);
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    if (stretch)
        row->addStretch();
    return row;
}
}

// The frame and system background are off, so paintEvent supplies the window's look. buildLayout
// has to run before the connections, since it creates the widgets they name.
ClassRecordWin::ClassRecordWin(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
    setFixedSize(600, 325);
    setModal(true);
    setFont(QFont(QStringLiteral("Times"), 10, QFont::Normal));
    buildLayout();

    m_close = new QPushButton(this);
    // The close button is placed by hand, outside the layout, at x = 600 - 38 = 562. width() is
    // right here because the fixed size was set earlier.
    m_close->setGeometry(width() - 38, 5, 22, 22);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setStyleSheet(classRecordPictureStyle(QStringLiteral("stop.png"), QStringLiteral("stop_h.png"),
                                                   QStringLiteral("stop_h.png")));
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_browse, &QPushButton::clicked, this, &ClassRecordWin::BrowseSlot);
    connect(m_browseThumbnail, &QPushButton::clicked, this, &ClassRecordWin::BrowseThumbnailSlot);
    connect(m_ok, &QPushButton::clicked, this, &ClassRecordWin::OKSlot);
    // currentIndexChanged also fires when code changes the box, so filling it in prepare reaches
    // mSubBoxChange as a user's choice would.
    connect(m_subject, qOverload<int>(&QComboBox::currentIndexChanged), this, &ClassRecordWin::mSubBoxChange);
}

QLabel *ClassRecordWin::formLabel(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setFixedSize(63, 22);
    label->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;}"));
    return label;
}

QLineEdit *ClassRecordWin::textBox(bool readOnly)
{
    auto *box = new QLineEdit(this);
    box->setFixedSize(205, 22);
    box->setReadOnly(readOnly);
    box->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid #c1bfc0;}"));
    return box;
}

QComboBox *ClassRecordWin::choiceBox()
{
    auto *box = new QComboBox(this);
    box->setFixedSize(95, 22);
    box->setEditable(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QStringLiteral("QComboBox{border:1px solid #c1bfc0;}"
                                      "QComboBox::drop-down{width:15px;border:none;}"
                                      "QComboBox::down-arrow{image:url(:/images/classRecordWin/downarrow.png);}"));
    return box;
}

QPushButton *ClassRecordWin::browseButtonMade()
{
    auto *button = new QPushButton(this);
    button->setFixedSize(61, 24);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(classRecordPictureStyle(QStringLiteral("browsebtn.png"), QStringLiteral("browsebtn_h.png"),
                                                  QStringLiteral("browsebtn_h_p.png")));
    return button;
}

// Creates the child widgets first and then arranges them in rows from top to bottom. The widgets
// are children of the dialog, which deletes them.
void ClassRecordWin::buildLayout()
{
    auto *header = new QLabel(tr("please write the information of this class"), this);
    header->setFixedSize(170, 22);
    header->setFont(QFont(QStringLiteral("Times"), 10));
    header->setStyleSheet(QLatin1String(ClassRecordGreen));
    m_title = textBox(false);
    m_speaker = textBox(false);
    m_subject = choiceBox();
    m_grade = choiceBox();
    // Both path boxes are read-only: their texts come from prepare and the browse buttons, not
    // from typing.
    m_path = textBox(true);
    m_thumbnail = textBox(true);
    m_browse = browseButtonMade();
    m_browseThumbnail = browseButtonMade();

    auto *userIcon = new QLabel(this);
    userIcon->setFixedSize(16, 15);
    userIcon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/images/classRecordWin/usericon.png);}"));
    m_userName = new QLabel(this);
    // A maximum instead of a fixed width lets a short name take less room, with the greeting
    // following it; a long one stops at 150 pixels.
    m_userName->setMaximumWidth(150);
    m_userName->setFixedHeight(20);
    QFont underlined(QStringLiteral("Times"), 10);
    underlined.setUnderline(true);
    m_userName->setFont(underlined);
    m_userName->setStyleSheet(QLatin1String(ClassRecordGreen));
    m_greeting = new QLabel(this);
    m_greeting->setFixedSize(75, 20);
    m_greeting->setStyleSheet(QStringLiteral("QLabel{background-color: transparent;}"));
    m_ok = new QPushButton(this);
    m_ok->setFixedSize(79, 35);
    m_ok->setFocusPolicy(Qt::NoFocus);
    m_ok->setCursor(Qt::PointingHandCursor);
    m_ok->setStyleSheet(classRecordPictureStyle(QStringLiteral("OK_File.png"), QStringLiteral("OK_File_h.png"),
                                                QStringLiteral("OK_File_h_p.png")));

    // Passing this installs the column as the dialog's layout.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(47);
    column->addLayout(classRecordRow({header}));
    column->addSpacing(10);
    column->addLayout(classRecordRow({formLabel(tr("Class Title:")), m_title}));
    column->addSpacing(5);
    column->addLayout(classRecordRow({formLabel(tr("The Speaker:")), m_speaker}));
    column->addSpacing(5);
    // No stretch yet: the class label and box still have to follow the subject box, and a stretch
    // between them would push them to the right edge.
    QHBoxLayout *subjectRow = classRecordRow({formLabel(tr("The Subject:")), m_subject}, false);
    subjectRow->addSpacing(8);
    subjectRow->addWidget(formLabel(tr("The Class:")));
    subjectRow->addWidget(m_grade);
    subjectRow->addStretch();
    column->addLayout(subjectRow);
    column->addSpacing(5);
    column->addLayout(classRecordRow({formLabel(tr("Save Path:")), m_path, m_browse}));
    column->addSpacing(5);
    column->addLayout(classRecordRow({formLabel(tr("Select thumbnail:")), m_thumbnail, m_browseThumbnail}));
    column->addSpacing(5);
    // This row keeps its stretch, so the button added afterwards lands on the right, 50 pixels
    // from the edge.
    QHBoxLayout *bottom = classRecordRow({userIcon, m_userName, m_greeting});
    bottom->addWidget(m_ok);
    bottom->addSpacing(50);
    column->addLayout(bottom);
    column->addSpacing(50);
}

// The order matters: the title and autoTitle are set to the same text before the subject box is
// filled, so that mSubBoxChange recognises the title as a generated one.
void ClassRecordWin::prepare(const QString &mediaFile)
{
    m_thumbnail->clear();
    // Entries are [id, name], and value(1) gives an empty string when the name is absent.
    const QString firstSubject = subjectList.isEmpty() ? QString() : subjectList.first().value(1);
    // baseName stops at the first dot: subject Maths and lesson.part1.flv give
    // MathsCourseReclesson when the text is untranslated. This title remains if there are no
    // subjects; otherwise the first addItem replaces the file name with the time.
    autoTitle = QStringLiteral("%1%2").arg(firstSubject + tr("CourseRec"), QFileInfo(mediaFile).baseName());
    m_title->setText(autoTitle);
    m_speaker->setText(UploadUser.UserRealname);
    // Clearing a filled box reports index -1, which mSubBoxChange ignores, so the new title
    // survives.
    m_subject->clear();
    m_subject->clearEditText();
    m_grade->clear();
    m_grade->clearEditText();
    // The first subject becomes current here, which names the title after it.
    for (const QStringList &subject : subjectList)
        m_subject->addItem(subject.value(1));
    for (const QStringList &grade : gradeList)
        m_grade->addItem(grade.value(1));
    m_path->setText(mediaFile);
    m_userName->setText(UploadUser.UserRealname);
    if (UploadUser.UserType == QLatin1String("1"))
        m_greeting->setText(tr("hello student!"));
    else if (UploadUser.UserType == QLatin1String("2"))
        m_greeting->setText(tr("hello teacher!"));
    else if (UploadUser.UserType == QLatin1String("3"))
        m_greeting->setText(tr("hello patriarch!"));
}

QString ClassRecordWin::title() const
{
    return m_title->text();
}

QString ClassRecordWin::speaker() const
{
    return m_speaker->text();
}

QString ClassRecordWin::savePath() const
{
    return m_path->text();
}

QString ClassRecordWin::thumbnailPath() const
{
    return m_thumbnail->text();
}

// prepare adds the names in list order, so the box position is also the list position. Replacing
// the list without calling prepare again would pair a shown name with another entry's id.
QString ClassRecordWin::subjectId() const
{
    if (m_subject->count() == 0)
        return QString();
    return subjectList.value(m_subject->currentIndex()).value(0);
}

// Works as subjectId does, over the class list; an entry without an id gives an empty string.
QString ClassRecordWin::gradeId() const
{
    if (m_grade->count() == 0)
        return QString();
    return gradeList.value(m_grade->currentIndex()).value(0);
}

// Renames the lesson after the chosen subject. The title is compared with autoTitle: if they
// differ, the user has edited it and nothing changes.
void ClassRecordWin::mSubBoxChange(int index)
{
    // A title the teacher wrote is kept.
    if (index < 0 || m_title->text() != autoTitle)
        return;
    // autoTitle is updated together with the box; if it lagged behind, the next change of subject
    // would take the generated title for a written one. The time comes from m_clock, so a test can
    // fix it.
    autoTitle = QStringLiteral("%1%2").arg(subjectList.value(index).value(1) + tr("CourseRec"),
                                            m_clock().toString(QStringLiteral("yyyyMMddhhmmss")));
    m_title->setText(autoTitle);
}

// The file dialog opens at the present path, and an empty answer keeps that path.
void ClassRecordWin::BrowseSlot()
{
    const QString file = PromptService::openFileName(this, tr("Open File"), m_path->text(), tr("FLV Files (*.flv)"));
    if (!file.isEmpty())
        m_path->setText(file);
}

// An empty answer keeps the picture chosen before. The picture is optional, so OKSlot does not
// check it.
void ClassRecordWin::BrowseThumbnailSlot()
{
    const QString file =
        PromptService::openFileName(this, tr("Open the file"), QStringLiteral("/"), QStringLiteral("*.jpg"));
    if (!file.isEmpty())
        m_thumbnail->setText(file);
}

// When the dialog runs through exec, hide tells its loop to end, but exec returns only after this
// slot has finished, so accepted is settled by then. The first failing check is the one reported;
// the form stays hidden, its texts are kept and accepted is not touched.
void ClassRecordWin::OKSlot()
{
    hide();
    // simplified() reduces a text of nothing but spaces to an empty one, so it is refused. The box
    // itself is not trimmed, and title() returns the text as typed.
    if (m_title->text().simplified().isEmpty())
        refuse(tr("Please wirite down the subject title"));
    else if (m_speaker->text().simplified().isEmpty())
        refuse(tr("Please choose the speaker name "));
    else if (m_path->text().simplified().isEmpty())
        refuse(tr("Please choose the save path "));
    else
        accepted = true;
}

void ClassRecordWin::refuse(const QString &text)
{
    // The scope object lives until the message has been answered.
    ModalBoxScope modal;
    PromptService::message(this, QMessageBox::Information, tr("Tips"), text, QMessageBox::Ok);
}

void ClassRecordWin::paintEvent(QPaintEvent *)
{
    // Decoded when first drawn: the window is made at start and shown only after a recording.
    if (m_background.isNull())
        m_background = QPixmap(QStringLiteral(":/images/classRecordWin/background.png"));
    QPainter painter(this);
    // The picture is drawn unscaled from the top left corner, under the child widgets; where it is
    // transparent, whatever lies behind the window shows through.
    painter.drawPixmap(0, 0, m_background);
}

// Without a title bar the window is dragged by its own surface. The labels let presses through to
// here, while the buttons and edit boxes keep theirs.
void ClassRecordWin::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(event, this);
}

void ClassRecordWin::mouseMoveEvent(QMouseEvent *event)
{
    // corner is used only when m_drag reports a move; otherwise the window stays where it is.
    QPoint corner;
    if (m_drag.move(event, &corner))
        move(corner);
}

void ClassRecordWin::mouseReleaseEvent(QMouseEvent *event)
{
    // The release can still move the window, so a drag ends at the position m_drag gives last.
    QPoint corner;
    if (m_drag.release(event, &corner))
        move(corner);
}
