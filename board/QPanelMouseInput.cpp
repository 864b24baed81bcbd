// The tool panel's mouse input button: writing over the desktop as it is now.
#include "board/QPanel.h"

#include "board/Widget.h"
#include "tools/MouseInputWid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
// The panel may leave by itself (the page keys hide it): the button follows.
class QPanelMouseInputWatch : public QObject
{
public:
    QPanelMouseInputWatch(QToolButton *button, QObject *parent)
        : QObject(parent)
        , m_button(button)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            const QSignalBlocker quiet(m_button);
            m_button->setChecked(event->type() == QEvent::Show);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QToolButton *m_button;
};
}

void QPanel::addMouseInputButton(QHBoxLayout *row)
{
    QToolButton *mouseInput = makeButton(QStringLiteral("mouseinput"), tr("Mouse input"), true);
    row->addWidget(mouseInput);
    if (!owner || !owner->mouseInput())
        return;
    connect(mouseInput, &QToolButton::toggled, owner,
            [this](bool on) { owner->slotMouseInput(!on); });
    owner->mouseInput()->installEventFilter(new QPanelMouseInputWatch(mouseInput, mouseInput));
}
