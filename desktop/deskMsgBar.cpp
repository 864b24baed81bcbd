/*
 * Builds a frameless box with a text, an icon and up to three buttons, and keeps the user's answer
 * in result rather than in the dialog's return code. The button slots set result and then close
 * the window, which QDialog turns into a rejection, so exec() returns Rejected even for sure. The
 * mouse handlers share m_drag to move the box, as it has no system title bar.
 */
#include "desktop/deskMsgBar.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

deskMsgBar::deskMsgBar(QWidget *parent, int kind, QString background, const QString &text,
                       bool showCheckBox)
    : QDialog(parent)
    , m_background(background)
    , m_kind(kind)
{
    setWindowTitle(tr("Duvidudoz avovo"));
    setFixedSize(320, 210);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing the box does not end the application, even when it is the last window shown.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("closebutton"));
    close->setFixedSize(22, 22);
    // The fixed size above already makes width() 320, so the button lands at x = 278 with 20
    // pixels left beside it.
    close->move(width() - 22 - 20, 22);
    close->setToolTip(tr("close"));
    close->setFocusPolicy(Qt::NoFocus);

    m_textLabel = new QLabel(text, this);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setFixedSize(180, 80);
    m_textLabel->move(110, 58);
    m_textLabel->setWordWrap(true);
    m_textLabel->setFocusPolicy(Qt::NoFocus);

    m_imgLabel = new QLabel(this);
    m_imgLabel->setObjectName(QStringLiteral("imgLabel"));
    m_imgLabel->setFixedSize(48, 48);
    m_imgLabel->move(50, 80);
    m_imgLabel->setWordWrap(true);
    m_imgLabel->setFocusPolicy(Qt::NoFocus);

    checkBox = new QCheckBox(tr("Next time no longer remind"), this);
    checkBox->setObjectName(QStringLiteral("checkbox"));
    checkBox->setGeometry(200, 120, 100, 20);
    checkBox->setFocusPolicy(Qt::NoFocus);
    // The box is created even when hidden, so the caller can read checkBox in both cases.
    checkBox->setVisible(showCheckBox);

    m_sureBtn = new QPushButton(this);
    m_sureBtn->setObjectName(QStringLiteral("sureBtn"));
    m_sureBtn->setFixedSize(84, 32);
    m_sureBtn->setDefault(true);
    m_sureBtn->setFocusPolicy(Qt::NoFocus);

    m_cancleBtn = new QPushButton(this);
    m_cancleBtn->setObjectName(QStringLiteral("CancleBtn"));
    m_cancleBtn->setFixedSize(84, 32);
    m_cancleBtn->move(210, 156);
    m_cancleBtn->setFocusPolicy(Qt::NoFocus);

    if (kind == 1) {
        m_imgLabel->setPixmap(QPixmap(QStringLiteral(":/images/question.png")));
        // The 84 pixel button ends at 201, which leaves 9 pixels before cancel at 210; with cancel
        // hidden, sure takes that place instead.
        m_sureBtn->move(117, 156);
    } else {
        m_imgLabel->setPixmap(QPixmap(QStringLiteral(":/images/info.png")));
        m_sureBtn->move(210, 156);
        m_cancleBtn->hide();
    }

    connect(close, &QPushButton::clicked, this, &deskMsgBar::closeBtnSlot);
    connect(m_sureBtn, &QPushButton::clicked, this, &deskMsgBar::sureBtnSlot);
    connect(m_cancleBtn, &QPushButton::clicked, this, &deskMsgBar::cancleBtnSlot);
}

QString deskMsgBar::text() const
{
    return m_textLabel->text();
}

void deskMsgBar::done(int answer)
{
    // The sure slot's close() arrives here as Rejected after result was set to 0, so other answers
    // must not write result.
    if (answer == QDialog::Accepted)
        result = 0;
    QDialog::done(answer);
}

void deskMsgBar::sureBtnSlot()
{
    result = 0;
    close();
}

void deskMsgBar::cancleBtnSlot()
{
    result = 1;
    close();
}

void deskMsgBar::closeBtnSlot()
{
    cancleBtnSlot();
}

void deskMsgBar::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(event, this);
}

void deskMsgBar::mouseMoveEvent(QMouseEvent *event)
{
    QPoint corner;
    if (m_drag.move(event, &corner))
        move(corner);
}

void deskMsgBar::mouseReleaseEvent(QMouseEvent *event)
{
    QPoint corner;
    // The corner is not used, since the box was already moved during the drag.
    m_drag.release(event, &corner);
    event->accept();
}

void deskMsgBar::keyPressEvent(QKeyEvent *)
{
    // Only the three buttons end the box: Escape does not cancel, Enter does not agree.
}

void deskMsgBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawPixmap(rect().topLeft(),
                       m_background.scaled(320, 210, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    setWindowOpacity(1.0);
    event->accept();
}
