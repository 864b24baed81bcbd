#ifndef RUFFLECONTROL_H
#define RUFFLECONTROL_H

#include "flashplay/FlashControl.h"

class QWebEngineView;
class RufflePlayerHost;

// The Flash control on the Ruffle emulator: a web view whose page plays one movie
// filling the view.
class RuffleControl : public FlashControl
{
    Q_OBJECT
public:
    RuffleControl(RufflePlayerHost &host, QWidget *parent = nullptr);

    void LoadMovie(int layer, const QString &path) override;

private:
    RufflePlayerHost &m_host;
    QWebEngineView *m_view = nullptr;
};

#endif
