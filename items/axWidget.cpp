/*
 * Wraps a browser widget in a margin-free window, turns links into URLs for it, and empties it on
 * closing.
 */
#include "items/axWidget.h"

#include "main/WebViewLibrary.h"

#include <QCloseEvent>
#include <QUrl>
#include <QVBoxLayout>

axWidget::axWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_view(WebViewLibrary::create(this))
{
    setObjectName(QStringLiteral("WebBrowser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

axWidget::~axWidget() = default;

QWebView *axWidget::view() const
{
    return WebViewLibrary::viewOf(m_view);
}

QUrl browserUrlOf(const QString &link)
{
    const QString text = link.trimmed();
    const QUrl url(text);
    // A drive path such as "C:/a.htm" parses with the one-letter scheme "c", so only longer
    // schemes count as web addresses.
    if (url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(text);
}

void axWidget::Navigate(const QString &address)
{
    m_address = address;
    WebViewLibrary::load(m_view, browserUrlOf(address));
}

void axWidget::Quit()
{
    WebViewLibrary::stop(m_view);
    // Loading an empty page replaces the old one, which stopping the load alone would leave in
    // place.
    WebViewLibrary::setHtml(m_view, QString());
}

void axWidget::closeEvent(QCloseEvent *event)
{
    Quit();
    QWidget::closeEvent(event);
}
