#ifndef ZHICHI_H
#define ZHICHI_H

#include "tools/RulerFrame.h"

// The ruler: a blue bar with a centimetre scale on its top edge, turned about its left
// end, 300 pixels long at first and lengthened up to the smaller screen side.
class Zhichi : public RulerFrame
{
    Q_OBJECT
public:
    explicit Zhichi(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    QPolygon outlineFromCorners() const override;
    int referenceDistance() const override;
    int lengthBound() const override;
    void applyLength() override;
};

#endif
