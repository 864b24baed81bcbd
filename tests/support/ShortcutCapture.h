#ifndef SHORTCUTCAPTURE_H
#define SHORTCUTCAPTURE_H

#include "tools/HotKey.h"
#include "tools/MyLineEdit.h"

#include <QtTest>

// A chord typed into a row of the shortcut window: QTest presses the modifier keys
// first, then the key; the key is released first, then the modifiers.
inline void typeShortcut(HotKey &keys, int row, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    MyLineEdit *edit = keys.rowEdit(row);
    QVERIFY(edit);
    QTest::keyPress(edit, key, modifiers);
    QTest::keyRelease(edit, key, modifiers);
}

#endif
