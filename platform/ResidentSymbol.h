#ifndef RESIDENTSYMBOL_H
#define RESIDENTSYMBOL_H

// The address of a function exported by a library the program itself links (or one
// loaded for all to see), looked up without loading anything; null where none is.
void *residentSymbol(const char *name);

#endif
