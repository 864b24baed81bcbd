#ifndef NETMANAGER_H
#define NETMANAGER_H

#include <QWidget>

class QLabel;

// The transfer window ("Background management"). So far it shows itself on the page the
// panel asks for; its upload, download and update lists come with the download engine.
class netManager : public QWidget
{
    Q_OBJECT
public:
    explicit netManager(QWidget *panel);

    int currentPage() const { return m_page; }

public slots:
    void showPage(int page);

private:
    QLabel *m_pageLabel = nullptr;
    int m_page = 0;
};

#endif
