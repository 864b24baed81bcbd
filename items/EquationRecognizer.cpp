/*
 * Wraps one image button in a frameless, translucent tool window and passes its clicks on as a
 * signal, leaving the recognition itself to whoever is connected.
 */
#include "items/EquationRecognizer.h"

#include "tools/QImageButton.h"

#include <QGridLayout>

EquationRecognizer::EquationRecognizer(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFixedSize(38, 38);
    m_button = new QImageButton(this, tr("recognize"), tr(":/images/BoardRecog.png"), QString(),
                                false, false);
    m_button->setIconSize(QSize(36, 36));
    m_button->setMinimumSize(38, 38);
    m_button->setMaximumSize(38, 38);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(m_button, 0, 0);
    // Signal joined to signal: a click comes out as emitRecognizer with no slot between, so this
    // widget keeps no state about it.
    connect(m_button, &QAbstractButton::clicked, this, &EquationRecognizer::emitRecognizer);
}
