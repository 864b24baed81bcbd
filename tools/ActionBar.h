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
};

#endif
