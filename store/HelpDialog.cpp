/*
 * Shows a fixed-size, frameless help card in the middle of the screen. The constructor picks the
 * text by kind and wires the button to close(), whose close event emits the kind. As there is no
 * title bar, the mouse handlers pass their events to m_drag, which works out where the window
 * goes.
 */
#include "store/HelpDialog.h"

#include "main/ProgramGlobals.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

HelpDialog::HelpDialog(QObject *owner, const QString &kind)
    : QDialog(nullptr)
    , m_owner(owner)
    , m_kind(kind)
{
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setFixedSize(320, 210);
    // The window has no background of its own, so what shows behind the text is the picture drawn
    // in paintEvent().
    setAttribute(Qt::WA_TranslucentBackground);
    // Without this, closing the card as the last visible window could end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Centring uses the size fixed above: on a screen 1920 wide, x is (1920 - 320) / 2 = 800.
    move((ScreenWidth - width()) / 2, (ScreenHeight - height()) / 2);

    m_textLabel = new QLabel(helpText(kind), this);
    m_textLabel->setObjectName(QStringLiteral("m_textLabel"));
    m_textLabel->setFixedSize(270, 140);
    m_textLabel->setWordWrap(true);
    m_textLabel->move(30, 55);

    m_closeBtn = new QPushButton(this);
    m_closeBtn->setObjectName(QStringLiteral("m_closeBtn"));
    // As the default button it answers the Enter key although it never takes the focus.
    m_closeBtn->setDefault(true);
    m_closeBtn->setFixedSize(22, 22);
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->move(280, 21);
    connect(m_closeBtn, &QPushButton::clicked, this, &QWidget::close);
    setWindowOpacity(1.0);
}

QString HelpDialog::helpText(const QString &kind)
{
    if (kind == QLatin1String("app"))
        return tr("Synchronize the user application operating on other devices synchronized to the local.Example:\n"
                  "\t\t\t\t  Users on the equipment installed application a,b application is uninstalled.\n"
                  "\t\t\t\t  When the user to replace the equipment,the equipment also installed a application,"
                  "uninstall b Application.");
    if (kind == QLatin1String("res"))
        return tr("Synchronize the user resource operating on other devices synchronized to the local.Example:\n"
                  "\t\t\t\t  Users on the equipment download resource a,b resource is delete.\n"
                  "\t\t\t\t  When the user to replace the equipment,the equipment also download a resource,"
                  "delete b resource.");
    return QString();
}

void HelpDialog::closeEvent(QCloseEvent *event)
{
    emit sigCloseHelpDialog(m_kind);
    event->accept();
}

void HelpDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/images/syncHelp_bk.png")).scaled(320, 210));
}

void HelpDialog::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(event, this);
}

void HelpDialog::mouseMoveEvent(QMouseEvent *event)
{
    QPoint corner;
    // The corner is meaningful only when move() returns true.
    if (m_drag.move(event, &corner))
        move(corner);
}

void HelpDialog::mouseReleaseEvent(QMouseEvent *event)
{
    QPoint corner;
    // The corner is not used here: the window stays where the last move put it.
    m_drag.release(event, &corner);
    event->accept();
}
