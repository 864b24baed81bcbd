#ifndef SYSNC_H
#define SYSNC_H

#include <QLabel>

class DeskTopWidget;
class QTabWidget;

// The synchronisation window, a top-level window the desktop panel opens. So far its
// shell: the two tabs (applications, resources) and the closing it reports; its pages
// and runs come with the synchronisation.
class Sysnc : public QLabel
{
    Q_OBJECT
public:
    explicit Sysnc(DeskTopWidget *panel, QWidget *parent = nullptr);

    QTabWidget *tabWidget() const { return m_tabWidget; }
    DeskTopWidget *panel() const { return m_panel; }

signals:
    void sigCloseDownload(QString kind);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DeskTopWidget *m_panel = nullptr;
    QTabWidget *m_tabWidget = nullptr;
};

#endif
