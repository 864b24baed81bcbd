#ifndef SHOWDETAILWIN_H
#define SHOWDETAILWIN_H

#include "recording/WindowDrag.h"

#include <QLabel>
#include <QSize>
#include <QString>

class QPushButton;
class QTextEdit;
class QVBoxLayout;
class QWebView;

// How a kind of cloud item shows its details: the portal page's key, the window's size
// and where its close button sits on the title strip.
struct DetailLook
{
    QString pageKey;
    QSize size;
    int closeLeft = 0;
    bool textOnly = false;   // an update's text instead of a page
    bool video = false;
};
DetailLook detailLookOfKind(const QString &kind);
// The kinds and category codes of videos.
bool isVideoKind(const QString &kind);

// The frameless window of one item's details: its portal page in a web view, or for an
// application update its text. Closing only hides it; the card that opened it deletes it.
class showDetailWin : public QLabel
{
    Q_OBJECT
public:
    showDetailWin(const QString &address, const QString &name, const QString &detailText, const QString &kind,
                  QWidget *parent);

    QString address() const { return m_address; }
    QLabel *titleStrip() const { return m_titleStrip; }
    QPushButton *closeButton() const { return m_closeBtn; }
    QWebView *webView() const;
    QTextEdit *textEdit() const { return m_textEdit; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_address;
    QVBoxLayout *m_layout = nullptr;
    WindowDrag m_drag;
    QLabel *m_titleStrip = nullptr;
    QPushButton *m_closeBtn = nullptr;
    QWidget *m_webView = nullptr;
    QTextEdit *m_textEdit = nullptr;
};

#endif
