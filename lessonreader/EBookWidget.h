#ifndef EBOOKWIDGET_H
#define EBOOKWIDGET_H

#include <QLabel>

// The base of the reader's book windows.
class EBookWidget : public QLabel
{
    Q_OBJECT
public:
    explicit EBookWidget(QWidget *parent = nullptr);

    virtual void setPage(int page) = 0;
    virtual int pageCount() const = 0;

signals:
    void sigHide();
    void pageChanged(int page, int count);
};

#endif
