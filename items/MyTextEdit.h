#ifndef MYTEXTEDIT_H
#define MYTEXTEDIT_H

#include <QTextEdit>

// The rich-text editor's text area: it lets its window insert clipboard data, and reads
// no outside resource for the HTML it shows.
class MyTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit MyTextEdit(QWidget *parent = nullptr);

    void insertFromMimeData(const QMimeData *source) override;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

#endif
