/*
 * Builds a prompt above a combo box with one entry for each page.
 */
#include "tools/pagesWid.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

pagesWid::pagesWid(QWidget *parent, int pageCount)
    : QWidget(parent)
    , pageCount(pageCount)
{
    pageCombo = new QComboBox(this);
    pageCombo->setObjectName(QStringLiteral("pageCombo"));
    const QString prefix = QObject::tr("Page ");
    // Labels count from 1 but combo indexes from 0, so "Page 3" is index 2. A count of 0 leaves
    // the box empty.
    for (int i = 1; i <= pageCount; ++i)
        pageCombo->addItem(QStringLiteral("%1%2").arg(prefix, QString::number(i)));
    promptLabel = new QLabel(QObject::tr("Please select page:"), this);

    auto *column = new QVBoxLayout(this);
    column->addWidget(promptLabel);
    column->addWidget(pageCombo);
}
