#include "recording/HintDialog.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
const QSize DialogSize(528, 244);

QPushButton *pictureButton(QWidget *parent, const QRect &geometry, const QString &tip,
                           const QString &normal, const QString &hover)
{
    auto *b = new QPushButton(parent);
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(tip);
    b->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/images/classRecordWin/%1);}"
                                    "QPushButton:hover,QPushButton:pressed{border-image:url(:/images/classRecordWin/%2);}")
                         .arg(normal, hover));
    return b;
}
}

HintDialog::HintDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(DialogSize);
    m_close = pictureButton(this, QRect(486, 22, 22, 22), tr("close"), QStringLiteral("stop.png"),
                            QStringLiteral("stop_h.png"));
    m_sure = pictureButton(this, QRect((DialogSize.width() - 1 - 85) / 2, 154, 84, 32), tr("Sure"),
                           QStringLiteral("Yes_file.png"), QStringLiteral("Yes_file_h.png"));
    m_message = new QLabel(this);
    m_message->setGeometry(165, 110, 325, 27);
    m_message->setStyleSheet(QStringLiteral("font: 75 10pt \"微软雅黑\";"));
    m_icon = new QLabel(this);
    m_icon->setGeometry(80, 90, 54, 69);
    m_icon->setStyleSheet(QStringLiteral(
        "background: transparent;border-image: url(:/images/classRecordWin/exclamation.png);"));
    connect(m_close, &QPushButton::clicked, this, &HintDialog::SlotTypeOne);
    connect(m_sure, &QPushButton::clicked, this, &HintDialog::SlotTypeTwo);
    hide();
}

void HintDialog::showWarning(const QString &text)
{
    setFixedSize(DialogSize);
    m_background = QImage(QStringLiteral(":/images/classRecordWin/warning.png"));
    m_message->setText(text);
    m_close->show();
    m_sure->show();
    update();
}

QString HintDialog::message() const
{
    return m_message->text();
}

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

void HintDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(rect(), m_background);
}
