#ifndef MYPAGEBROWSE_H
#define MYPAGEBROWSE_H

#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

// The floating page strip above the action bar: one thumbnail per page in a QML list;
// a click on a thumbnail reports its position and hides the strip.
class MyPageBrowse : public QWidget
{
    Q_OBJECT
public:
    explicit MyPageBrowse(QWidget *parent = nullptr);
    ~MyPageBrowse() override;

    // The page manager tells how many pages the board has; without it the strip counts none.
    void setPageCountSource(std::function<int()> source);
    // The action bar tells whether the pointer is outside it; without it the pointer is
    // taken to be outside, so leaving the strip always hides it after the delay.
    void setPointerOutsideSource(std::function<bool()> source);
    void setHideDelay(int ms);
    QTimer *hideTimer() const { return m_hideTimer; }

    QStringList snapshotPaths() const { return m_paths; }
    // The QML list (a label saying why where it cannot be made): made at the first show,
    // or here.
    QWidget *view();

signals:
    void sendPageNum(int pagenum);
    void sendSelectPageSig(int index);

public slots:
    void SetModel(const QString &currentimage, int currentNum, int addState);
    void updateModel();
    void mDelModel(int pageNum);
    void SetClearList();

private slots:
    void mHide(int num);
    void mTimerHide();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void ensureView();
    void publish();
    void insertEntry(int position, const QString &snapshot);
    void replaceEntry(int position, const QString &snapshot);
    void releaseSnapshot(const QString &path);
    int pageCount() const;

    QImage m_background;
    QWidget *m_view = nullptr;
    QList<QObject *> m_entries;   // the QML model, in display order
    QList<QObject *> m_retired;   // taken out of the model; the view may hold them until the next publish
    QStringList m_paths;          // snapshot file of each entry
    QLabel *m_leftLabel = nullptr;
    QLabel *m_rightLabel = nullptr;
    QTimer *m_hideTimer = nullptr;
    int m_hideDelay = 1000;
    std::function<int()> m_pageCount;
    std::function<bool()> m_pointerOutside;
};

#endif
