#ifndef PREVIEWRESWIN_H
#define PREVIEWRESWIN_H

#include "cloud/RESOURCES_INFO.h"
#include "recording/WindowDrag.h"

#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QString>

class QPushButton;
class QVBoxLayout;
class QWebView;

// The whole window's size for a resource's category code.
QSize previewSizeOfCategory(const QString &category);
// The title bar's text: long titles are cut so the bar keeps one line.
QString previewTitleText(const QString &title);

// The frameless window that shows a resource's portal page for watching online.
// Closing it deletes the web view, so the page stops, and tells the card.
class PreviewResWin : public QLabel
{
    Q_OBJECT
public:
    PreviewResWin(const QString &address, const QString &category, const QString &title, QWidget *parent);
    ~PreviewResWin() override;

    QString address() const { return m_address; }
    QLabel *topBar() const { return m_topBar; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *closeButton() const { return m_closeBtn; }
    QWebView *browser() const;

signals:
    void previewClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QString m_address;
    QVBoxLayout *m_layout = nullptr;
    WindowDrag m_drag;
    QPointer<QWidget> m_browser;
    RESOURCES_INFO m_res;
    QLabel *m_topBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_closeBtn = nullptr;
};

#endif
