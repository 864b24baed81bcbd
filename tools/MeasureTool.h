#ifndef MEASURETOOL_H
#define MEASURETOOL_H

#include <QWidget>

// The window the three geometry instruments share: a frameless tool window above every
// other, tracking the pointer, that only tells the board when it wants to go.
class MeasureTool : public QWidget
{
    Q_OBJECT
public:
    // closeCode: 1 protractor, 2 set square, 3 ruler. context: the translation context
    // of the instrument's texts (its class name).
    MeasureTool(int closeCode, const char *context, QWidget *parent = nullptr);

    void setVisible(bool visible) override;

signals:
    void mtool_close(int code);

public slots:
    // True offers the window's actions as its context menu; every press takes it away.
    void setEnableContextMenu(bool enable);
    // Asks the board to close the instrument; the instrument stays as it is.
    void mtoolclose();

protected:
    QString trText(const char *text) const;
    // Opens the window's own actions as a menu at a screen position, when it has any.
    void openMenu(const QPoint &globalPos);

private:
    int m_closeCode;
    const char *m_context;
};

#endif
