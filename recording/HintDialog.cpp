/*
 * Builds a frameless, always-on-top message box whose buttons all exist from construction and are
 * shown or hidden by mode. A caller first picks a mode, which goes through one shared routine that
 * sets the background, text, message height and visible buttons, and then runs the dialog. A
 * button click stores its answer in buttonCode and takes the window off the screen, so the code is
 * read after the run. Having no title bar, the window is moved by mouse events passed to a drag
 * helper.
 */
#include "recording/HintDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {
// The message's one line; a longer text wraps and grows down to just above the buttons.
const QSize HintMessageSize(325, 27);
// The message starts at y 110 and the word buttons at y 154, which leaves 44.
const int HintMessageMaxHeight = 44;

const char HintIconStyle[] =
    "background: transparent;border-image: url(:/images/classRecordWin/exclamation.png);";

// The three file names fill the style's normal, hover and pressed pictures in one arg() call.
// Without a focus policy, a click leaves the keyboard focus where it was.
QPushButton *hintPictureButton(QWidget *parent, const QRect &geometry, const QString &tip,
                               const QString &normal, const QString &hover, const QString &pressed)
{
    auto *button = new QPushButton(parent);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    button->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/images/classRecordWin/%1);}"
                                         "QPushButton:hover{border-image:url(:/images/classRecordWin/%2);}"
                                         "QPushButton:pressed{border-image:url(:/images/classRecordWin/%3);}")
                              .arg(normal, hover, pressed));
    return button;
}

// The stem stands for three pictures: "OK_File" needs OK_File.png, OK_File_h.png and
// OK_File_h_p.png in the resources.
QPushButton *hintWordButton(QWidget *parent, int x, const QString &tip, const QString &stem)
{
    return hintPictureButton(parent, QRect(x, 154, 84, 32), tip, stem + QStringLiteral(".png"),
                             stem + QStringLiteral("_h.png"), stem + QStringLiteral("_h_p.png"));
}
}

HintDialog::HintDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Move events arrive with no button held too, so m_drag has to tell a drag from a plain move.
    setAttribute(Qt::WA_MouseTracking);
    setFixedSize(m_dialogSize);
    m_close = hintPictureButton(this, QRect(QPoint(486, 22), m_closeSize), tr("close"),
                                QStringLiteral("stop.png"), QStringLiteral("stop_h.png"),
                                QStringLiteral("stop_h.png"));
    // Centred under the text for the dialog's width: 221 at 528.
    m_sure = hintWordButton(this, (m_dialogSize.width() - 1 - 85) / 2, tr("Sure"), QStringLiteral("OK_File"));
    // These three stand 104 apart: 84 wide with gaps of 20. m_sure, from 221 to 305, overlaps the
    // first two, so a mode shows either m_sure or this row.
    m_noHint = hintWordButton(this, 164, tr("NoHint"), QStringLiteral("NoHintBtn"));
    m_ignore = hintWordButton(this, 268, tr("Ignore"), QStringLiteral("IgnoreBtn"));
    m_downLoad = hintWordButton(this, 372, tr("DownLoad"), QStringLiteral("DownLoadBtn"));
    m_message = new QLabel(this);
    m_message->setGeometry(QRect(QPoint(165, 110), HintMessageSize));
    m_message->setFixedSize(HintMessageSize);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("font: 75 10pt \"微软雅黑\";"));
    m_icon = new QLabel(this);
    m_icon->setGeometry(80, 90, 54, 69);
    m_icon->setFixedSize(54, 69);
    m_icon->setStyleSheet(QLatin1String(HintIconStyle));

    // Five buttons share three slots: close and Ignore answer 0, Sure and DownLoad 1, NoHint 2.
    connect(m_close, &QPushButton::clicked, this, &HintDialog::SlotTypeOne);
    connect(m_sure, &QPushButton::clicked, this, &HintDialog::SlotTypeTwo);
    connect(m_noHint, &QPushButton::clicked, this, &HintDialog::SlotTypethree);
    connect(m_ignore, &QPushButton::clicked, this, &HintDialog::SlotTypeOne);
    connect(m_downLoad, &QPushButton::clicked, this, &HintDialog::SlotTypeTwo);
    hide();
}

// buttons lists the word buttons to show; the others are hidden, so nothing of an earlier mode
// remains. The close button is shown in each mode and need not be listed.
void HintDialog::applyMode(const QImage &background, const QString &text,
                           const QList<QPushButton *> &buttons)
{
    setFixedSize(m_dialogSize);
    m_background = background;
    m_message->setText(text);
    // The style sheet's font takes effect only when the label is polished. Without this, a dialog
    // not yet shown would be measured in the default font.
    m_message->ensurePolished();
    const bool oneLine = !text.contains(QLatin1Char('\n'))
                         && m_message->fontMetrics().horizontalAdvance(text) <= HintMessageSize.width();
    // A wrapped text that needs 36 gets 36, one that needs 60 is held at 44, and one that needs
    // less than 27 still gets 27.
    const int height = oneLine ? HintMessageSize.height()
                               : qBound(HintMessageSize.height(),
                                        m_message->heightForWidth(HintMessageSize.width()), HintMessageMaxHeight);
    m_message->setFixedSize(HintMessageSize.width(), height);
    m_icon->setStyleSheet(QLatin1String(HintIconStyle));
    m_icon->show();
    m_close->show();
    for (QPushButton *button : {m_sure, m_noHint, m_ignore, m_downLoad})
        button->setVisible(buttons.contains(button));
    // Draws the new background at once when the dialog is already on screen; on a hidden dialog it
    // does nothing.
    repaint();
}

void HintDialog::showNoSoundData(const QImage &background)
{
    applyMode(background, tr("no sound data!"), {m_noHint, m_ignore, m_downLoad});
}

void HintDialog::showInvalidFileName(const QImage &background)
{
    applyMode(background, tr("Invalid filenaem or empty filename!"), {m_sure});
}

void HintDialog::showWarning(const QString &text)
{
    applyMode(QImage(QStringLiteral(":/images/classRecordWin/warning.png")), text, {m_sure});
}

QString HintDialog::message() const
{
    return m_message->text();
}

// Closing or hiding a dialog ends its exec(), but exec() does not tell the buttons apart. The code
// is therefore stored before the window goes.
void HintDialog::SlotTypeOne()
{
    buttonCode = 0;
    close();
}

void HintDialog::SlotTypeTwo()
{
    buttonCode = 1;
    hide();
}

void HintDialog::SlotTypethree()
{
    buttonCode = 2;
    hide();
}

// The picture is stretched over the whole dialog. Its transparent parts let the desktop through,
// thanks to the translucent background attribute; a null image draws nothing.
void HintDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_background);
}

void HintDialog::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(event, this);
}

// The window moves only when m_drag reports a new corner; a move it does not count as a drag
// changes nothing.
void HintDialog::mouseMoveEvent(QMouseEvent *event)
{
    QPoint corner;
    if (m_drag.move(event, &corner))
        move(corner);
}

void HintDialog::mouseReleaseEvent(QMouseEvent *event)
{
    QPoint corner;
    if (m_drag.release(event, &corner))
        move(corner);
}
