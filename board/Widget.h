#ifndef WIDGET_H
#define WIDGET_H

#include <QWidget>

class DeskTopWidget;

// The full-screen board window. Built hidden; it owns the desktop panel.
class Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    DeskTopWidget *deskTopWidget() const { return m_desk; }

public slots:
    void mClose();
    void fitToScreen();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DeskTopWidget *m_desk = nullptr;
};

#endif
