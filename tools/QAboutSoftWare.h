/*
 * Declares a version window that keeps its widgets, layouts and drag state between showings. The
 * label and button accessors hand out pointers the window still owns, so callers can change texts
 * but must not delete the objects. The pointers are filled during construction and are valid once
 * it has finished.
 */
#ifndef QABOUTSOFTWARE_H
#define QABOUTSOFTWARE_H

#include <QDialog>
#include <QPixmap>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The version box: a frameless picture dialog with the rights holder, version and
// release date. Closing only hides it; a left drag moves it.
class QAboutSoftWare : public QDialog
{
    Q_OBJECT
public:
    explicit QAboutSoftWare(QWidget *parent);

    QPushButton *closeButton() const { return m_closeBtn; }
    QLabel *copyrightLabel() const { return m_copyrightLabel; }
    QLabel *versionLabel() const { return m_versionLabel; }
    QLabel *releaseLabel() const { return m_releaseLabel; }

public slots:
    void sltClose();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildCloseButton();
    void buildInfoPanel();
    void layOut();
    // y is measured from the top of the info panel.
    QLabel *textLabel(int y, const QString &text);

    QPixmap m_background;
    // Window size in pixels; the info panel takes its width from here too, and the size does not
    // follow the background picture.
    int m_width = 528;
    int m_height = 244;
    QPushButton *m_closeBtn = nullptr;
    QLabel *m_infoPanel = nullptr;
    QLabel *m_logoLabel = nullptr;
    QLabel *m_copyrightLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_releaseLabel = nullptr;
    QSpacerItem *m_topSpacer = nullptr;
    QSpacerItem *m_middleSpacer = nullptr;
    QSpacerItem *m_bottomSpacer = nullptr;
    // True from a left press until the next release.
    bool m_dragging = false;
    int m_pressX = 0;
    int m_pressY = 0;
    QVBoxLayout *m_mainLayout = nullptr;
    QHBoxLayout *m_closeLayout = nullptr;
    QHBoxLayout *m_infoLayout = nullptr;
};

#endif
