#ifndef CHARACTER_H
#define CHARACTER_H

#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;
class characterthread;

// The stroke-order picker: the characters of a text, each once; the teacher selects some
// and presses "ok", and the Flash player plays the stroke-order movie of each
// ("teachchinese/<character>.swf" under the working folder). The picker hides while the
// player runs and comes back when it ends.
class Character : public QWidget
{
    Q_OBJECT
public:
    explicit Character(QWidget *parent = nullptr);
    Character(const QString &text, QWidget *parent);
    ~Character() override;

    QStringList characters() const;
    QListWidget *list() const { return m_list; }
    QPushButton *okButton() const { return m_ok; }
    characterthread *worker() const { return m_worker; }

    // How long after the start the player's window is brought to the top, 2000 ms;
    // tests shorten it.
    static void setRaiseDelay(int ms);

public slots:
    void simple_review();
    void hide_or_show(bool show);
    // Fills the list; does not show the picker.
    void setSource(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *m_ok;
    QListWidget *m_list;
    characterthread *m_worker;
};

// The characters of a text in order of first appearance, each once, without spaces and
// line ends.
QStringList strokeCharacters(const QString &text);
// The movie of each character under the working folder.
QStringList strokeMoviePaths(const QString &workDir, const QStringList &characters);

#endif
