#ifndef CLICKEDLABEL_H
#define CLICKEDLABEL_H

#include <QLabel>

// A label that tells when it is clicked, with any button.
class ClickedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickedLabel(QWidget *parent = nullptr);

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_text;
};

#endif
