#ifndef PLAYRESBTNWIN_H
#define PLAYRESBTNWIN_H

#include "cloud/RESOURCES_INFO.h"
#include "desktop/PreviewResWin.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QString>

class QPushButton;
class StoreTileWindow;

// What watching a resource is booked as with the cloud, and the id it is booked under.
struct PlayActions
{
    QString id;
    QString viewAction;
    QString showAction;
};
PlayActions playActionsOf(const RESOURCES_INFO &res);

// The portal page that plays a lab or another resource; ids are percent-encoded so
// that they cannot change the address's query.
QString playPageAddress(const QString &portalBase, const QMap<QString, QString> &links, const RESOURCES_INFO &res,
                        const QString &id);
// A video's page once its player is installed.
QString playVideoAddress(const QString &portalBase, const QMap<QString, QString> &links, const QString &videoId);
// The outside video player's program ("…/ForceP2P Media Player/ppshell.exe" where it
// exists): an installation setting, empty when the player is not installed here.
QString videoPlayerProgram();
QString videoPlayerDownloadAddress(const QString &portalBase);

// The "Watch online" card of a store resource row. A press asks the cloud whether
// watching must be paid first; an unpaid price shows on the button, and the next press
// pays it through the desktop panel. Then the resource's page opens in a preview window.
class PlayResBtnWin : public QLabel
{
    Q_OBJECT
public:
    PlayResBtnWin(int row, const QString &userId, const RESOURCES_INFO &res, const QString &showAction,
                  const QString &viewAction, QWidget *parent);

    // Documents, pictures and Flash can be watched whatever the record's flags say.
    static bool isViewableSuffix(const QString &suffix);

    RESOURCES_INFO resource() const { return m_res; }
    QPushButton *playButton() const { return m_playBtn; }
    PreviewResWin *preview() const { return m_preview.data(); }
    QString showAction() const { return m_showAction; }
    QString viewAction() const { return m_viewAction; }

public slots:
    void openPreview();
    void closePreviewSlot();

private:
    bool payFirst(const PlayActions &actions);
    void resetButton();
    bool isVirtual() const;
    void askForVideoPlayer();

    QPushButton *m_playBtn = nullptr;
    QLabel *m_holder = nullptr;
    QPointer<QWidget> m_owner;
    StoreTileWindow *m_window = nullptr;
    QPointer<PreviewResWin> m_preview;
    QString m_resId;
    QString m_category;
    QString m_userId;
    QString m_showAction;
    QString m_viewAction;
    RESOURCES_INFO m_res;
};

#endif
