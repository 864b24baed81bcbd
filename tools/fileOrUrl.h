#ifndef FILEORURL_H
#define FILEORURL_H

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The hyperlink dialog's page for a file path or web address, with a file chooser.
class fileOrUrl : public QWidget
{
    Q_OBJECT
public:
    explicit fileOrUrl(QWidget *parent);

    QLineEdit *pathEdit = nullptr;
    QLabel *promptLabel = nullptr;
    QPushButton *scanButton = nullptr;

public slots:
    void linkFile();
};

#endif
