#ifndef CKLABEL_H
#define CKLABEL_H

#include "cloud/RESOURCES_INFO.h"

#include <QLabel>
#include <QPointer>

class QCheckBox;
class QWebView;
class Sysnc;
class SysncDownloadManageWidget;
class manageInfoWin;

// One row of the synchronisation window's resources table: check box, thumbnail,
// information card, size and the row control. Check-box clicks go to the window as
// sigCkState; the window's select-all comes back through sltSetCkstate.
class CkLabel : public QLabel
{
    Q_OBJECT
public:
    CkLabel(Sysnc *window, const RESOURCES_INFO &res);
    ~CkLabel() override;

    RESOURCES_INFO resource() const { return m_resource; }
    QCheckBox *checkBox() const { return m_checkBox; }
    SysncDownloadManageWidget *rowControl() const { return m_rowControl; }
    manageInfoWin *card() const { return m_card; }
    QLabel *sizeLabel() const { return m_sizeLabel; }
    // Null until the window has made the row's picture.
    QWebView *thumbnailView() const;

    // The card's two lines for a record, as the row shows them.
    static QString titleLine(const QString &title);
    static QString propertyLine(const QString &property);

public slots:
    void sltCkState(bool checked);
    void sltSetCkstate(RESOURCES_INFO res, bool checked);

signals:
    void sigCkState(RESOURCES_INFO res, bool checked);

private:
    QPointer<Sysnc> m_window;
    RESOURCES_INFO m_resource;
    QCheckBox *m_checkBox = nullptr;
    SysncDownloadManageWidget *m_rowControl = nullptr;
    manageInfoWin *m_card = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QLabel *m_background = nullptr;
};

#endif
