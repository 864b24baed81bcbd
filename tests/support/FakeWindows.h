/*
 * Stands in for the system's window list: a test adds windows, and enumWindows() hands them to the
 * visitor in that order until it returns false. Construction makes this object the current
 * enumerator and destruction clears that, while two counters record how much was walked.
 */
#ifndef FAKEWINDOWS_H
#define FAKEWINDOWS_H

#include "platform/TopLevelWindows.h"

#include <QList>
#include <QString>

// Top-level windows of a test's making, served in order while the enumerator is the
// program's; the X11 one comes back when it goes.
class FakeWindows : public WindowEnumerator
{
public:
    struct Window : TopLevelWindow
    {
        quint64 id = 0;
        QString text;
        bool valid = true;
        bool tool = false;
        bool owned = false;
        quint64 handle() const override { return id; }
        bool isValid() const override { return valid; }
        bool isToolWindow() const override { return tool; }
        bool isOwned() const override { return owned; }
        QString title() const override { return text; }
    };

    FakeWindows() { WindowEnumerator::setCurrent(this); }
    ~FakeWindows() override { WindowEnumerator::setCurrent(nullptr); }
    FakeWindows(const FakeWindows &) = delete;
    FakeWindows &operator=(const FakeWindows &) = delete;

    void add(const QString &title, bool tool = false, bool owned = false, bool valid = true)
    {
        Window window;
        // Handles follow the order of adding: the first window gets 1, the second 2, so 0 is not
        // given out here.
        window.id = quint64(windows.size() + 1);
        window.text = title;
        window.tool = tool;
        window.owned = owned;
        window.valid = valid;
        windows << window;
    }
    void enumWindows(const Visitor &visit, qintptr parameter = 0) override
    {
        ++enumerations;
        for (const Window &window : qAsConst(windows)) {
            // Counted before the visitor answers, so the window that stops the walk is included:
            // stopping at the second of five adds 2.
            ++visited;
            if (!visit(window, parameter))
                return;
        }
    }

    QList<Window> windows;
    int enumerations = 0;
    int visited = 0;
};

#endif
