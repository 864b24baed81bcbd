#ifndef MODULEMISSINGLABEL_H
#define MODULEMISSINGLABEL_H

#include <QLabel>

// Stands where a widget of a module that cannot be loaded would: the reason in words
// where there is room for them (a thumbnail keeps it as its tool tip only).
class ModuleMissingLabel : public QLabel
{
public:
    ModuleMissingLabel(const QString &objectName, const QString &reason, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;
};

#endif
