#ifndef UPDATER_DESKMSGBAR_H
#define UPDATER_DESKMSGBAR_H

#include <QDialog>
#include <QPixmap>

#include <memory>

class QLabel;
class QMovie;
class QTimer;
class copyThread;

// The updater's box: says the client is being updated while the files move. It has
// no buttons and ignores every key; it closes itself once the program is started.
class deskMsgBar : public QDialog
{
    Q_OBJECT
public:
    deskMsgBar(const QString &updateFolder, int delayMs);
    ~deskMsgBar() override;

    QString updateFolder() const;
    int exitCode() const;   // 0 once the desktop program has been started again

public slots:
    void beginCopy();
    void runDesktop(const QString &folder);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_updateFolder;
    QPixmap m_background;
    QLabel *m_text = nullptr;
    QLabel *m_animation = nullptr;
    QMovie *m_movie = nullptr;
    QTimer *m_timer = nullptr;
    std::unique_ptr<copyThread> m_copy;
    int m_exitCode = 1;
};

#endif
