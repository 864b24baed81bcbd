/*
 * Shows a fixed-size, frameless version window painted from one picture. The constructor creates
 * the close button and the info panel with its labels first, and layOut() then arranges them, so
 * that order must stay. With no title bar, the mouse handlers move the window themselves: press
 * records the grab point, move follows the cursor, release ends the drag.
 */
#include "tools/QAboutSoftWare.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>

namespace {
const char CloseButtonStyle[] =
    "QPushButton:enabled\n{\n\tborder-image: url(:/images/cirleSetLab/b_cricleclosebutton.png);\n}\n\n"
    "QPushButton:hover\n{\n\tborder-image: url(:/images/cirleSetLab/b_cricleclosebutton_h_or_p.png);\n}\n\n"
    "QPushButton:pressed\n{\n\tborder-image: url(:/images/cirleSetLab/b_cricleclosebutton_h_or_p.png);\n}";
const int LogoWidth = 54;
const int LogoHeight = 69;
const int TextWidth = 420;
const int TextHeight = 25;

QSpacerItem *looseSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}
}

QAboutSoftWare::QAboutSoftWare(QWidget *parent)
    : QDialog(parent)
    , m_background(QStringLiteral(":/images/About/b_versioninfo.png"))
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Lets the transparent parts of the picture show what lies behind the window; paintEvent()
    // supplies the visible background.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(tr("setting"));
    // Equal minimum and maximum sizes stop the window from being resized.
    setMinimumSize(m_width, m_height);
    setMaximumSize(m_width, m_height);
    buildCloseButton();
    buildInfoPanel();
    layOut();
}

void QAboutSoftWare::buildCloseButton()
{
    m_closeBtn = new QPushButton(this);
    m_closeBtn->setObjectName(QStringLiteral("m_closeBtn"));
    m_closeBtn->setFixedSize(22, 22);
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->setCursor(Qt::PointingHandCursor);
    m_closeBtn->setToolTip(tr("close"));
    m_closeBtn->setStyleSheet(QLatin1String(CloseButtonStyle));
    connect(m_closeBtn, &QPushButton::clicked, this, &QAboutSoftWare::sltClose);
}

// Places a line at x = 54 + 60 = 114, right of the logo. The panel is the label's parent, so it
// must exist before this is called.
QLabel *QAboutSoftWare::textLabel(int y, const QString &text)
{
    auto *label = new QLabel(m_infoPanel);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    label->setGeometry(LogoWidth + 60, y, TextWidth, TextHeight);
    label->setStyleSheet(QStringLiteral("font: 75 10pt \"微软雅黑\";"));
    label->setText(text);
    return label;
}

void QAboutSoftWare::buildInfoPanel()
{
    m_infoPanel = new QLabel(this);
    m_infoPanel->setFixedSize(m_width, 80);
    m_logoLabel = new QLabel(m_infoPanel);
    m_logoLabel->setGeometry(40, 0, LogoWidth, LogoHeight);
    m_logoLabel->setStyleSheet(QStringLiteral(
        "background: transparent;border-image: url(:/images/About/b_hintwinodwbackimage.png);"));
    // The lines start at y = 0, 27 and 52, so the last one ends at 77, inside the 80-high panel.
    m_copyrightLabel = textLabel(0, tr("Copyright"));
    m_versionLabel = textLabel(TextHeight + 2, tr("Version"));
    m_releaseLabel = textLabel(TextHeight + TextHeight + 2, tr("Release Time"));
}

// The spacers and inner layouts pass to the layouts they are added to, and the main layout belongs
// to the dialog; the members only point to them and must not be deleted separately.
void QAboutSoftWare::layOut()
{
    m_topSpacer = looseSpacer();
    m_middleSpacer = looseSpacer();
    m_bottomSpacer = looseSpacer();

    m_closeLayout = new QHBoxLayout;
    m_closeLayout->setContentsMargins(0, 0, 20, 20);
    // The expanding spacer pushes the close button to the right edge, less the 20-pixel margin.
    m_closeLayout->addItem(m_topSpacer);
    m_closeLayout->addWidget(m_closeBtn);

    m_infoLayout = new QHBoxLayout;
    m_infoLayout->setSpacing(0);
    m_infoLayout->setContentsMargins(0, 0, 0, 30);
    m_infoLayout->addWidget(m_infoPanel);

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_mainLayout->addLayout(m_closeLayout);
    m_mainLayout->addItem(m_middleSpacer);
    m_mainLayout->addLayout(m_infoLayout);
    m_mainLayout->addItem(m_bottomSpacer);
}

void QAboutSoftWare::sltClose()
{
    hide();
}

void QAboutSoftWare::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The grab point is relative to the window, as mouseMoveEvent() needs it.
    m_pressX = event->pos().x();
    m_pressY = event->pos().y();
    m_dragging = true;
}

void QAboutSoftWare::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void QAboutSoftWare::mouseMoveEvent(QMouseEvent *event)
{
    // buttons() holds all the buttons that are down, so the window stays still while a second one
    // is pressed with the left.
    if (event->buttons() != Qt::LeftButton || !m_dragging)
        return;
    // Grabbed at (100, 20) with the cursor now at (500, 300) on the screen, the window moves to
    // (400, 280).
    move(event->globalPos() - QPoint(m_pressX, m_pressY));
}

void QAboutSoftWare::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}
