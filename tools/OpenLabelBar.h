#ifndef OPENLABELBAR_H
#define OPENLABELBAR_H

#include "tools/BarPopup.h"

class QPushButton;

// The action bar's file pop-up: open, new and save a board; upload and download are
// shown disabled.
class OpenLabelBar : public BarPopup
{
    Q_OBJECT
public:
    explicit OpenLabelBar(QWidget *parent = nullptr);

    QPushButton *openButton() const { return m_open; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *uploadButton() const { return m_upload; }
    QPushButton *downloadButton() const { return m_download; }

signals:
    void sendOpenFileSig();
    void sendNewFileSig();
    void sendSaveFileSig();

private:
    QPushButton *m_open = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_upload = nullptr;
    QPushButton *m_download = nullptr;
};

#endif
