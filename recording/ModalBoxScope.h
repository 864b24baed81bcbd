#ifndef MODALBOXSCOPE_H
#define MODALBOXSCOPE_H

#include "board/MessageBoxCount.h"

// Raises the modal-box count for its lifetime, so every way out of a dialog lowers it.
class ModalBoxScope
{
public:
    ModalBoxScope() { setMessageBoxActive(true); }
    ~ModalBoxScope() { setMessageBoxActive(false); }
    ModalBoxScope(const ModalBoxScope &) = delete;
    ModalBoxScope &operator=(const ModalBoxScope &) = delete;
};

#endif
