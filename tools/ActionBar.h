#ifndef ACTIONBAR_H
#define ACTIONBAR_H

#include <QWidget>

// The board's bottom action bar. Only its size and the signals the board window connects
// are here so far; its buttons, pop-ups and page strip come with the board controls.
class ActionBar : public QWidget
{
    Q_OBJECT
public:
    explicit ActionBar(QWidget *parent = nullptr);

    // The page number shown and the page buttons; kept until the bar's buttons come.
    void setPageNumber(int current, int count)
    {
        m_currentPage = current;
        m_pageCount = count;
    }
    void setPageButtonsEnabled(bool enabled) { m_pageButtonsEnabled = enabled; }
    void setPreviousPageEnabled(bool enabled) { m_previousEnabled = enabled; }
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    bool pageButtonsEnabled() const { return m_pageButtonsEnabled; }
    bool previousPageEnabled() const { return m_previousEnabled; }

signals:
    void sendPageUpSig();
    void sendPageDownSig();
    void sendNewPageSig();
    void sendDelPageSig(int position);
    void sendSelectPageSig(int position);
    void sendOpenWbbSig();
    void sendCreateNewFileSig();
    void sendSaveFileSignal();
    void sendStartRecordSig();
    void sendStopRecordSig();
    void sendPauseRecordSig();
    void sendUpLoad();
    void sigExportToPPT();
    void sigPrint();
    void sigAddToEmail();

private:
    int m_currentPage = 0;
    int m_pageCount = 1;
    bool m_pageButtonsEnabled = true;
    bool m_previousEnabled = false;
};

#endif
