#ifndef FLASHPLAYERWIN_H
#define FLASHPLAYERWIN_H

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>

class FlashControl;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The player's one window: the movie above a row of Reload, Open, Back and Forward.
// Back and Forward step through the movies last chosen together, wrapping around.
class FlashPlayerWin : public QDialog
{
    Q_OBJECT
public:
    // Makes a new control, owned by the given parent, at every load.
    using ControlFactory = std::function<FlashControl *(QWidget *parent)>;

    explicit FlashPlayerWin(ControlFactory factory = ControlFactory(), QWidget *parent = nullptr);

    void openMovie(const QString &path);
    void loadMovie(const QString &path);

    FlashControl *control() const { return m_control; }
    QStringList history() const { return m_history; }
    int historyIndex() const { return m_index; }
    QString lastDir() const { return m_lastDir; }

public slots:
    void ReloadSlot();
    void OpenFileSlot();
    void BackSlot();
    void ForwardSlot();

private:
    QPushButton *makeButton(const QString &name, const QString &tip, int icon, bool enabled);
    void buildLayout();
    void updateButtons();
    void loadEntry(int index);

    ControlFactory m_factory;
    QPointer<FlashControl> m_control;
    QPushButton *m_reload;
    QPushButton *m_open;
    QPushButton *m_back;
    QPushButton *m_forward;
    QHBoxLayout *m_buttonRow = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QString m_lastDir = QStringLiteral("/");
    QStringList m_history;
    int m_index = 0;
};

// Whether path names a movie the player opens: an existing file ending in "swf" in any
// letter case. Backslashes count as folder separators.
bool isMoviePath(const QString &path);
// The title for a loaded movie: the part of the path after its last "/".
QString movieTitle(const QString &path);

#endif
