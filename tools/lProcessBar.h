#ifndef LPROCESSBAR_H
#define LPROCESSBAR_H

#include <QDialog>
#include <QImage>

class QLabel;
class QMovie;

// The small "please wait" dialog of a page export: a text over a running bar, centred
// on the screen and modal to its window while the export thread works.
class lProcessBar : public QDialog
{
    Q_OBJECT
public:
    explicit lProcessBar(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    QMovie *movie() const { return m_movie; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    QLabel *m_movieLabel;
    QMovie *m_movie;
    QImage m_background;
};

#endif
