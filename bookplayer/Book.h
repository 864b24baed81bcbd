#ifndef BOOK_H
#define BOOK_H

#include <QWidget>

#include <memory>

class readPen;

// The bookshelf over a data folder. It owns the page reader, created hidden with it and
// deleted with it (which writes the reader's settings).
class Book : public QWidget
{
    Q_OBJECT
public:
    explicit Book(const QString &dataPath, QWidget *parent = nullptr);
    ~Book() override;

    readPen *reader() const { return readPenWin.get(); }
    QString dataPath() const { return m_dataPath; }

private:
    std::unique_ptr<readPen> readPenWin;
    QString m_dataPath;
};

#endif
