#include "items/axWidget.h"

#include <QCloseEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebView>

axWidget::axWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_view(new QWebView(this))
{
    setObjectName(QStringLiteral("WebBrowser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

axWidget::~axWidget() = default;

QUrl browserUrlOf(const QString &link)
{
    const QString text = link.trimmed();
    const QUrl url(text);
    if (url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(text);
}

void axWidget::Navigate(const QString &address)
{
    m_address = address;
    m_view->load(browserUrlOf(address));
}

void axWidget::Quit()
{
    m_view->stop();
    m_view->setHtml(QString());
}

void axWidget::closeEvent(QCloseEvent *event)
{
    Quit();
    QWidget::closeEvent(event);
}
