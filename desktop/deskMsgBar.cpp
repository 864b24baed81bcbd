#include "desktop/deskMsgBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

deskMsgBar::deskMsgBar(QWidget *parent, int kind, const QString &background, const QString &text,
                       int remindFlag)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , m_background(background)
    , m_text(text)
{
    setFixedSize(320, 210);
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto *sure = new QPushButton(tr("Sure"), this);
    sure->setObjectName(QStringLiteral("sureButton"));
    connect(sure, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sure);
    if (kind == 1) {
        auto *cancel = new QPushButton(tr("Cancel"), this);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(cancel);
    }
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 30, 20, 20);
    layout->addWidget(label, 1);
    if (remindFlag != 0) {
        m_remind = new QCheckBox(tr("Next time no longer remind"), this);
        layout->addWidget(m_remind);
    }
    layout->addLayout(buttons);
}

bool deskMsgBar::noLongerRemind() const
{
    return m_remind && m_remind->isChecked();
}

void deskMsgBar::done(int result)
{
    answer = result == QDialog::Accepted ? 0 : 1;
    QDialog::done(result);
}

void deskMsgBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), QPixmap(m_background));
}
