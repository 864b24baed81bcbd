#ifndef DESKTOPWIDGET_H
#define DESKTOPWIDGET_H

#include <QWidget>

// The always-on-top desktop panel of the cloud side.
class DeskTopWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DeskTopWidget(QWidget *parent = nullptr);

    void startAppListLoad();
    void setMouseModeBackground(bool mouseMode);
    QString backgroundPicture() const { return m_background; }

signals:
    void sigWebexRec(bool recording);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_background;
    bool m_shownOnce = false;
};

#endif
