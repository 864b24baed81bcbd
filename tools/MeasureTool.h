#ifndef MEASURETOOL_H
#define MEASURETOOL_H

#include <QWidget>

// What the three geometry instruments share so far: their window and the close that tells
// the board which one went. Their drawing and handling come with the teaching tools.
class MeasureTool : public QWidget
{
    Q_OBJECT
public:
    // closeCode: 1 protractor, 2 set square, 3 ruler.
    explicit MeasureTool(int closeCode, QWidget *parent = nullptr);

signals:
    void mtool_close(int code);

public slots:
    void mtoolclose();

private:
    int m_closeCode;
};

#endif
