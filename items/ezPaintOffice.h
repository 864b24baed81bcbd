#ifndef EZPAINTOFFICE_H
#define EZPAINTOFFICE_H

#include "items/LabelItem.h"

// A Word, PowerPoint, Excel or PDF document shown as a label with the icon of its kind;
// the board window opens it.
class ezPaintOffice : public LabelItem
{
public:
    enum : int { TypeCode = 434 };

    ezPaintOffice();
    ezPaintOffice(const QString &link, int x, int y);
    ezPaintOffice(const ezPaintOffice &other);
    ~ezPaintOffice() override;

    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;

    void setLink(const QString &link, int x, int y);

private:
    void chooseIcon();
};

#endif
