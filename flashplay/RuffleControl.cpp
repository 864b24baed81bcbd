#include "flashplay/RuffleControl.h"

#include "flashplay/RufflePage.h"
#include "flashplay/RufflePlayerHost.h"

#include <QVBoxLayout>
#include <QWebEngineView>

RuffleControl::RuffleControl(RufflePlayerHost &host, QWidget *parent)
    : FlashControl(parent), m_host(host)
{
}

// The view is made only when there is a movie, so an empty window opens at once.
void RuffleControl::LoadMovie(int layer, const QString &path)
{
    Q_UNUSED(layer)
    if (!m_host.files().ruffleInstalled())
        return;
    if (!m_view) {
        m_view = new QWebEngineView(this);
        m_view->setPage(new RufflePage(m_host.profile(), m_view));
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
    }
    m_host.files().setMovie(path);
    m_view->load(m_host.files().pageFor(path));
}
