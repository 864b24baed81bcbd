/*
 * Lays out five buttons from a table in a frameless window and sends each click, by command name,
 * to the parent widget. The same click then hides the window. A timer started when the pointer
 * leaves hides it too, unless the pointer comes back first.
 */
#include "items/TextEditMenu.h"

#include "items/EditMenu.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

TextEditMenu::TextEditMenu(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_background(new QImage(QStringLiteral(":/images/editimage/edit_textbackground.png")))
    , m_target(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    struct Entry
    {
        const char *base;
        int y;
        const char *command;
        const char *active;
    };
    static const Entry entries[5] = {
        {"edit_coutbtn", 16, "cutobject", "_p_or_h"},
        {"edit_copybtn", 42, "copyobject", "_p_or_h"},
        {"edit_pastebtn", 68, "pasteobject", "_p_or_h"},
        {"edit_paintreviewbtn", 94, "slotPaintReview", "_h_or_p"},
        {"edit_saveasbtn", 120, "slotpicsave", "_p_or_h"}};
    for (int i = 0; i < 5; ++i) {
        const Entry &e = entries[i];
        QPushButton *b = makeEditBarButton(this, QString::fromLatin1(e.base), 24, e.y,
                                           QString::fromLatin1(e.active));
        b->setFixedSize(m_buttonWidth, m_buttonHeight);
        // The lambda captures just this pointer, which stays valid because it points at a string
        // literal.
        const char *command = e.command;
        connect(b, &QPushButton::clicked, this, [this, command] {
            // The command is looked up by name at run time, so renaming the slot still compiles
            // and the click merely logs a warning.
            if (m_target)
                QMetaObject::invokeMethod(m_target, command);
        });
        connect(b, &QPushButton::clicked, this, &QWidget::hide);
        m_buttons[i] = b;
    }
    m_hideTimer = new QTimer(this);
    connect(m_hideTimer, &QTimer::timeout, this, &TextEditMenu::mTimerOutHide);
    setFixedSize(105, 146);
    hide();
}

TextEditMenu::~TextEditMenu()
{
    // QImage is no QObject, so the parent chain would not delete it.
    delete m_background;
}

void TextEditMenu::mTimerOutHide()
{
    // A QTimer repeats by default; without the stop it would keep firing after the bar is hidden.
    m_hideTimer->stop();
    hide();
}

void TextEditMenu::enterEvent(QEvent *event)
{
    m_hideTimer->stop();
    QWidget::enterEvent(event);
}

void TextEditMenu::leaveEvent(QEvent *event)
{
    m_hideTimer->start(m_hideDelayMs);
    QWidget::leaveEvent(event);
}

void TextEditMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, *m_background);
}
