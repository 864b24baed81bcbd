#ifndef MESSAGEBOXCOUNT_H
#define MESSAGEBOXCOUNT_H

// Number of modal boxes and dialogs of the board side open right now. While it is not 0
// the board window leaves outside messages, hot keys and screen shots alone.
extern int MessageBoxCount;

// Every modal box is wrapped in a true/false pair; boxes may nest.
void setMessageBoxActive(bool active);
void resetMessageBoxCount();

#endif
