#include "tools/lProcessBar.h"

#include <QLabel>
#include <QVBoxLayout>

lProcessBar::lProcessBar(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_label(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
}

void lProcessBar::setText(const QString &text)
{
    m_label->setText(text);
}

QString lProcessBar::text() const
{
    return m_label->text();
}
