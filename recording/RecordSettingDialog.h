#ifndef RECORDSETTINGDIALOG_H
#define RECORDSETTINGDIALOG_H

#include "recording/WindowDrag.h"

#include <QDialog>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;

// The recording settings: the shape of the recorded region ("ratio": 1 is 4:3, 2 is
// 16:9, 3 the whole screen) and whether the camera is recorded too, kept in
// "./RecordSetting.ini" (no group). The static accessors serve the region selection,
// the board window and the upload controller.
class RecordSettingDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RecordSettingDialog(QWidget *parent = nullptr);

    // A missing file is first created with "ratio" 1, "isShowBorder" and
    // "isOpenCamera" false; false when it cannot be created.
    static bool ensureSettingsFile();
    static int readRatio();
    static bool readIsOpenCamera();
    static void writeRatio(int ratio);

    int ratio = 0;
    bool isShowBorder = false;
    bool isOpenCamera = false;
    bool modified = false;

public slots:
    void sltClose();
    void sltOk();
    void sltCancel();
    void sltApply();
    void sltApplySettings();
    void sltSaveCurSettings(bool checked = false);
    void sltSetComponentState(int nCurRow = 0);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildWidgets();
    void buildLayout();
    QPushButton *wordButton(const QString &text);
    void loadOrSaveSettings(bool load);
    void collectSettings();

    QPushButton *m_closeButton;
    QListWidget *m_list;
    QLabel *m_header;
    QLabel *m_page;
    QRadioButton *m_fourThree;
    QRadioButton *m_sixteenNine;
    QRadioButton *m_fullScreen;
    QCheckBox *m_showBorder;
    QCheckBox *m_openCamera;
    QSpacerItem *m_titleSpacer;
    QSpacerItem *m_buttonSpacer;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_apply;
    WindowDrag m_drag;
    QString m_settingsFile;
};

#endif
