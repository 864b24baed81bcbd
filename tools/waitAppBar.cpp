/*
 * Builds a small frameless badge with a still picture as its background and an animated GIF over
 * it, playing from construction on.
 */
#include "tools/waitAppBar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMovie>

waitAppBar::waitAppBar(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QCoreApplication::translate("QWidget", "Duvidudoz Avovo"));
    setFixedSize(78, 78);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // A badge still open does not keep the application alive once its other windows have closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    backgroundLabel = new QLabel(this);
    backgroundLabel->setPixmap(QPixmap(QStringLiteral(":/images/waitappBar.png")));
    backgroundLabel->setFixedSize(78, 78);
    backgroundLabel->show();

    // Created after the background, so it stacks above it.
    animationLabel = new QLabel(this);
    animationLabel->setGeometry(21, 11, 37, 37);
    animation = new QMovie(QStringLiteral(":/images/waitapp.gif"), QByteArray(), this);
    animationLabel->setMovie(animation);
    animation->start();
}
