/*
 * Builds a small floating bar of picture buttons that call commands on the parent widget by name
 * and then hide the bar. showForSelection asks the current board's store what the selection
 * allows, sets the buttons to match and shows the bar. One timer, stopped when the pointer enters
 * and started when it leaves, closes the bar again.
 */
#include "items/EditMenu.h"

#include "board/BoardManage.h"
#include "board/ezItemStore.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

QString editButtonStyle(const QString &base, const QString &active)
{
    const QString stem = QStringLiteral(":/images/editimage/") + base;
    // Hover and pressed share one picture. Both arguments are filled in by a single arg call, so a
    // percent sign in a name is not taken for a place marker.
    return QStringLiteral("QPushButton{border-image:url(%1.png);}"
                          "QPushButton:disabled{border-image:url(%1DIS.png);}"
                          "QPushButton:pressed{border-image:url(%1%2.png);}"
                          "QPushButton:hover{border-image:url(%1%2.png);}")
        .arg(stem, active);
}

QPushButton *makeEditBarButton(QWidget *bar, const QString &base, int x, int y,
                               const QString &active)
{
    auto *button = new QPushButton(bar);
    button->setObjectName(base);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(56, 16);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(editButtonStyle(base, active));
    button->move(x, y);
    return button;
}

EditMenu::EditMenu(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_background(new QImage(QStringLiteral(":/images/editimage/edit_background.png")))
    , m_target(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Commands are looked up by name at run time, so each must be a slot or invokable method of
    // the parent that takes no arguments; a misspelt name still compiles.
    m_cut = makeButton("edit_coutbtn", 16, "cutobject");
    m_copy = makeButton("edit_copybtn", 42, "copyobject");
    m_paste = makeButton("edit_pastebtn", 68, "pasteobject");
    m_combine = makeButton("edit_combinebtn", 16, "slotcombin");
    m_cancelCombine = makeButton("edit_cancelcombinebtn", 16, "slotcombin");
    m_stick = makeButton("edit_stickbtn", 42, "topObject");
    m_cancelStick = makeButton("edit_cancelstickbtn", 146, nullptr);
    m_saveAs = makeButton("edit_saveasbtn", 68, "slotpicsave");
    // Several buttons share a place, such as cut, combine and cancel-combine at y = 16, so those
    // not in use must be hidden explicitly or they would overlap.
    m_cut->hide();
    m_copy->hide();
    m_paste->hide();
    m_cancelCombine->hide();
    m_cancelStick->hide();

    m_hideTimer = new QTimer(this);
    connect(m_hideTimer, &QTimer::timeout, this, &EditMenu::mTimerOutHide);
    setFixedSize(96, 200);
    hide();
}

EditMenu::~EditMenu()
{
    // QImage is not a QObject, so no parent deletes it, unlike the buttons and the timer.
    delete m_background;
}

QPushButton *EditMenu::makeButton(const char *base, int y, const char *command)
{
    QPushButton *button = makeEditBarButton(this, QString::fromLatin1(base), 20, y);
    button->setFixedSize(m_buttonWidth, m_buttonHeight);
    if (command) {
        // The lambda keeps only the pointer to the command name, so the name must outlive the
        // button; the string literals passed in do.
        connect(button, &QPushButton::clicked, this, [this, command] {
            if (m_target)
                QMetaObject::invokeMethod(m_target, command);
        });
    }
    // Slots run in the order they were connected, so the command is invoked before the bar hides.
    // A button without a command only hides it.
    connect(button, &QPushButton::clicked, this, &QWidget::hide);
    return button;
}

void EditMenu::showForSelection()
{
    const ezItemStore *store = CurrentBoard ? CurrentBoard->store() : nullptr;
    // Without a board or store the buttons keep their last state, and the bar is shown all the
    // same.
    if (store) {
        m_cut->setEnabled(store->canCopySelection());
        m_copy->setEnabled(store->canCopySelection());
        m_paste->setEnabled(store->canPaste());
        m_stick->setEnabled(store->canRaiseSelection());
        const int kind = store->selectionGroupKind();
        // Combine and cancel-combine take turns in one place: kind 1 offers combining, kind 2
        // undoing it, and 0 or less shows combine greyed out. Any other kind leaves both as they
        // were.
        if (kind <= 0) {
            m_combine->show();
            m_combine->setEnabled(false);
            m_cancelCombine->hide();
        } else if (kind == 1) {
            m_combine->setEnabled(true);
            m_cancelCombine->setEnabled(true);
            m_combine->show();
            m_cancelCombine->hide();
        } else if (kind == 2) {
            m_combine->setEnabled(true);
            m_cancelCombine->setEnabled(true);
            m_combine->hide();
            m_cancelCombine->show();
        }
        m_saveAs->setEnabled(store->selectionIsImage());
    }
    show();
}

void EditMenu::mTimerOutHide()
{
    // The timer repeats by default, so it has to be stopped or it would hide a bar opened later.
    m_hideTimer->stop();
    hide();
}

void EditMenu::enterEvent(QEvent *event)
{
    m_hideTimer->stop();
    QWidget::enterEvent(event);
}

void EditMenu::leaveEvent(QEvent *event)
{
    // The delay is read at each leave, so setHideDelay does not alter a countdown already running.
    // Showing the bar starts none: it stays until the pointer has entered and left or a button is
    // clicked.
    m_hideTimer->start(m_hideDelayMs);
    QWidget::leaveEvent(event);
}

void EditMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With the translucent background set in the constructor, whatever this picture leaves clear
    // shows the window behind.
    painter.drawImage(0, 0, *m_background);
}
