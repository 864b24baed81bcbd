#ifndef EQUATIONRECOGNIZER_H
#define EQUATIONRECOGNIZER_H

#include <QWidget>

class QImageButton;

// The small recognise button that shows beside the ink of the equation window.
class EquationRecognizer : public QWidget
{
    Q_OBJECT
public:
    explicit EquationRecognizer(QWidget *parent = nullptr);
    QImageButton *button() const { return m_button; }

signals:
    void emitRecognizer();

private:
    QImageButton *m_button;
};

#endif
