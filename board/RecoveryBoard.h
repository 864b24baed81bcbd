#ifndef RECOVERYBOARD_H
#define RECOVERYBOARD_H

#include <QString>

class BoardFile;

// Writes the open board to a new file under "recovery/" of workDir, which the start-up
// leaves alone (it empties "tmp/"); answers the file's path, empty when it failed.
QString saveRecoveryBoard(BoardFile &file, const QString &workDir);

#endif
