#ifndef AXWIDGET_H
#define AXWIDGET_H

#include <QWidget>

class QUrl;
class QWebView;

// The web window of the media and Flash items: a browser view that loads an address
// and stops its page when the window closes.
class axWidget : public QWidget
{
    Q_OBJECT
public:
    explicit axWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~axWidget() override;

    // Loads the address: a web address as it stands, anything else as a local file.
    void Navigate(const QString &address);
    // Stops loading and empties the view.
    void Quit();

    // The web view; null without the web module.
    QWebView *view() const;
    QString address() const { return m_address; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_view;
    QString m_address;
};

// The address a browser view loads for a link: web addresses unchanged, paths as files.
QUrl browserUrlOf(const QString &link);

#endif
