#ifndef QUADRIVO_QIMAGELIST_H
#define QUADRIVO_QIMAGELIST_H

#include <QComboBox>
#include <QIcon>
#include <QPixmap>

namespace quadrivo {

// A combo box drawn over a picture, its current text on top.
class QImageList : public QComboBox
{
    Q_OBJECT
public:
    QImageList(const QString &toolTip, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;   // kept, never drawn
    QPixmap m_normal;
    QPixmap m_disabled;
    bool m_showText = true;
};

} // namespace quadrivo

#endif
