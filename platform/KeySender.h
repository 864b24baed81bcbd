#ifndef KEYSENDER_H
#define KEYSENDER_H

// Keys typed into another program, as if on the keyboard: the window in front takes
// them. Works on X11 through the test extension; elsewhere (offscreen) nothing is sent.
namespace KeySender {

// Windows virtual-key codes the callers name keys by.
enum : int { PageUp = 0x21, PageDown = 0x22 };

// Raises the window in front (the window manager's active window, else the window with
// the keyboard focus) and gives it the keyboard focus. False off X11 or when there is
// no such window.
bool focusFrontWindow();

// A press and a release of the key; false off X11, for a key it does not know, or
// without the test extension's library.
bool sendKey(int virtualKey);

}

#endif
