/*
 * Offers the window that lists a folder's books, with read access to its parts and a back signal
 * that myclose() sends after hiding the window.
 */
#ifndef TB3LIST_H
#define TB3LIST_H

#include <QPoint>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QLumaret;

// The books of one folder with its cover; a double-clicked book opens over the list.
class tb3List : public QWidget
{
    Q_OBJECT
public:
    explicit tb3List(const QString &folder, QWidget *parent = nullptr);
    ~tb3List() override;

    QString folder() const { return m_folder; }
    const QStringList &bookPaths() const { return m_books; }
    QListWidget *list() const { return m_list; }
    QLabel *cover() const { return m_cover; }
    // Null while no book is open. hideSecwin() deletes the view, so the pointer must not be kept
    // across a return to the list.
    QLumaret *lesson() const { return m_lesson; }
    QPushButton *closeButton() const { return m_close; }

signals:
    void back();

public slots:
    void ListLshowLumaret();
    void changeFocusToLeft();
    void hideSecwin();
    void myclose();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void loadList();
    void fillList();

    QString m_folder;
    // Same order as the rows of m_list, since ListLshowLumaret() turns a row straight into an
    // index here.
    QStringList m_books;
    QLumaret *m_lesson = nullptr;
    bool m_dragging = false;
    // Grab point relative to the window's corner, meaningful while m_dragging is set.
    QPoint m_dragOffset;
    QLabel *m_background = nullptr;
    QLabel *m_cover = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_minimise = nullptr;
    QPushButton *m_close = nullptr;
};

#endif
