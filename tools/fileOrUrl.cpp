/*
 * Lays out a one-line path field with a prompt above and a chooser button beside it, whose click
 * lets linkFile() fill the field.
 */
#include "tools/fileOrUrl.h"

#include "platform/PromptService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

fileOrUrl::fileOrUrl(QWidget *parent)
    : QWidget(parent)
{
    pathEdit = new QLineEdit(this);
    pathEdit->setObjectName(QStringLiteral("pathEdit"));
    promptLabel = new QLabel(tr("Please select file or Url:"), this);
    scanButton = new QPushButton(tr("Scan..."), this);
    scanButton->setObjectName(QStringLiteral("scanButton"));

    auto *row = new QHBoxLayout;
    row->addWidget(pathEdit);
    row->addWidget(scanButton);
    auto *column = new QVBoxLayout(this);
    column->addWidget(promptLabel);
    column->addLayout(row);
    connect(scanButton, &QPushButton::clicked, this, &fileOrUrl::linkFile);
}

void fileOrUrl::linkFile()
{
    const QString chosen = PromptService::openFileName(this, tr("open"), QString(), QString());
    // A cancelled chooser gives an empty string, so whatever was typed or picked before stays in
    // the field.
    if (!chosen.isEmpty())
        pathEdit->setText(chosen);
}
