#ifndef SCREEN_UNILA_H
#define SCREEN_UNILA_H

#include "tools/Screen.h"

#include <memory>

class TrailPath;

// The one-sided curtain: one curtain at a time, pulled in from the edge whose handle the
// teacher grabbed; the teacher may scribble on it, and a press in the opening wipes that.
class Screen_unila : public Screen
{
    Q_OBJECT
public:
    Screen_unila(int width, int height);
    ~Screen_unila() override;

    int hitTest(int x, int y) const;
    void draw(QPainter *painter, QPixmap board) override;
    bool mouseInput(QMouseEvent *event) override;
    bool handleInput(QMouseEvent *event, int handle) override;

    TrailPath *trail() const { return m_trail.get(); }

private:
    void dragLockedEdge(int handle, int x, int y);

    std::unique_ptr<TrailPath> m_trail;
};

#endif
