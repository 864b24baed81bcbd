/*
 * Builds the tool buttons, tool bar row and page-number box that pages place on themselves.
 * makeSkipBox creates the box hidden and returns its widgets; the caller keeps them and passes
 * them to toggleSkipBox, which opens or closes that box. No signals are connected here, so acting
 * on the entered number is left to the caller.
 */
#include "desktop/PageTools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace PageTools {

QPushButton *toolButton(QWidget *parent, const char *name, const QSize &size, const QString &tip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // An invalid size, such as the QSize() from makeSkipBox, leaves the button free for a later
    // setGeometry.
    if (size.isValid())
        button->setFixedSize(size);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void layOutToolBar(QWidget *bar, QPushButton *add, QPushButton *sync, QPushButton *del, QPushButton *up,
                   QPushButton *skip, QPushButton *down)
{
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(add);
    layout->addSpacing(1);
    layout->addWidget(sync);
    layout->addSpacing(1);
    layout->addWidget(del);
    layout->addSpacing(10);
    layout->addStretch(5);
    layout->addWidget(up);
    layout->addWidget(skip);
    layout->addWidget(down);
}

SkipBox makeSkipBox(QWidget *page, const QString &sureTip)
{
    SkipBox box;
    box.label = new QLabel(page);
    box.label->setObjectName(QStringLiteral("m_skipLabel"));
    box.label->setGeometry(16, 480, 191, 53);
    // Input and button are children of the label, so hiding, showing or raising the label carries
    // them along.
    box.input = new QSpinBox(box.label);
    box.input->setObjectName(QStringLiteral("m_inputPage"));
    box.input->setGeometry(56, 9, 38, 20);
    box.input->setMinimum(1);
    box.button = toolButton(box.label, "m_skipBtn", QSize(), sureTip);
    box.button->setGeometry(132, 9, 48, 22);
    box.label->hide();
    return box;
}

void toggleSkipBox(const SkipBox &box, QPushButton *pageButton, int pageCount, int currentPage)
{
    if (box.label->isVisible()) {
        pageButton->setChecked(false);
        box.label->hide();
        return;
    }
    // The range goes first because setValue clamps: with an old maximum of 5, page 8 would show as
    // 5.
    box.input->setRange(1, pageCount);
    box.input->setValue(currentPage);
    box.input->selectAll();
    box.label->show();
    box.label->raise();
    box.input->setFocus();
    pageButton->setChecked(true);
}

}
