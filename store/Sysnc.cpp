#include "store/Sysnc.h"

Sysnc::Sysnc(QWidget *parent)
    : QWidget(parent)
{
}
