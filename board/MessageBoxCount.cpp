#include "board/MessageBoxCount.h"

int MessageBoxCount = 0;

void setMessageBoxActive(bool active)
{
    if (active)
        ++MessageBoxCount;
    else if (MessageBoxCount > 0)   // an unmatched close must not leave the board deaf
        --MessageBoxCount;
}

void resetMessageBoxCount()
{
    MessageBoxCount = 0;
}
