/*
 * Builds list cards for cloud items and opens an item's detail window on demand. The public
 * constructors delegate to the private one, which stores the item's data, and then add either two
 * text lines through buildLines or a single button. openDetailView turns the stored kind and id
 * into an address through detailAddressOf and shows it in a window that the card tracks but that
 * belongs to the card's first parent.
 */
#include "desktop/manageInfoWin.h"

#include "cloud/CloudApiSync.h"
#include "desktop/showDetailWin.h"
#include "main/ProgramGlobals.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>

namespace {

// A line of fixed size: its size hint is that size. The card's layout asks every line for
// its hint, which for rich text would lay the text out once more only to be overruled.
class manageInfoWinLine : public QLabel
{
public:
    manageInfoWinLine(const QString &text, const QSize &size, QWidget *parent)
        : QLabel(text, parent)
    {
        setFixedSize(size);
    }
    // setFixedSize sets the minimum and the maximum alike, so minimumSize() is the fixed size.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
};

}

QString detailAddressOf(const QString &portalBase, const QMap<QString, QString> &links, const QString &kind,
                        const QString &id)
{
    // The look supplies the key into links. A key that is not there yields an empty string, which
    // leaves the base followed by the id.
    const DetailLook look = detailLookOfKind(kind);
    QString address =
        portalBase + links.value(look.pageKey) + QString::fromLatin1(QUrl::toPercentEncoding(id));
    // The id cannot match this text, because encoding turns its comma into %2C: "width,height" as
    // an id arrives as "width%2Cheight".
    if (look.video)
        address.replace(manageInfoWin::tr("width,height"), manageInfoWin::tr("625,510"));
    return address;
}

manageInfoWin::manageInfoWin(int row, const QString &id, const QString &kind, const QString &category,
                             const QString &name, const QString &attribute, const QString &detailText,
                             QWidget *parent)
    : manageInfoWin(id, kind, name, detailText, parent)
{
    Q_UNUSED(row)
    buildLines(name, attribute, kind == QLatin1String("subjectApp") || category == QLatin1String("res"));
}

// sync is not used; its type only selects this constructor over the store's.
manageInfoWin::manageInfoWin(Sysnc *sync, const QString &id, const QString &kind, const QString &category,
                             const QString &name, const QString &attribute, const QString &detailText,
                             QWidget *parent)
    : manageInfoWin(id, kind, name, detailText, parent)
{
    Q_UNUSED(sync)
    Q_UNUSED(category)
    buildLines(name, attribute, true);
}

manageInfoWin::manageInfoWin(const QString &id, const QString &kind, const QString &name, const QString &detailText,
                             QWidget *parent)
    : QLabel(parent)
    , m_cardId(id)
    , m_cardKind(kind)
    , m_detailText(detailText)
    , m_cardName(name)
    , m_detailParent(parent)
{
}

manageInfoWin::manageInfoWin(int row, const QString &id, const QString &kind, const QString &name,
                             QWidget *parent)
    : manageInfoWin(id, kind, name, QString(), parent)
{
    Q_UNUSED(row)
    auto *holder = new QLabel(this);
    // The button is 30 high and starts at 20, which centres it in the 70 of the holder.
    holder->setFixedSize(60, 70);
    m_detailBtn = new QPushButton(tr("To view details "), holder);
    m_detailBtn->setObjectName(QStringLiteral("detailResBtn"));
    m_detailBtn->setFixedSize(50, 30);
    m_detailBtn->move(0, 20);
    m_detailBtn->setCursor(Qt::PointingHandCursor);
    m_detailBtn->setFocusPolicy(Qt::NoFocus);
    // The window opens when the button goes down, not on release.
    connect(m_detailBtn, &QPushButton::pressed, this, &manageInfoWin::openDetailView);
    auto *row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->addWidget(holder);
}

// Call this once per card, since it installs the card's layout and a widget takes only one. The
// button card sets its own layout and must not come here.
void manageInfoWin::buildLines(const QString &name, const QString &attribute, bool showAttribute)
{
    m_nameLabel = new manageInfoWinLine(name, QSize(450, 30), this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_attributeLabel = new manageInfoWinLine(attribute, QSize(510, 30), this);
    m_attributeLabel->setObjectName(QStringLiteral("attributeLabel"));
    // A hidden line takes no room in the grid: the card needs 7 + 30 + 30 + 7 = 74 pixels in
    // height with it and 44 without.
    m_attributeLabel->setVisible(showAttribute);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 7, 0, 7);
    grid->addWidget(m_nameLabel, 0, 0, 1, 8);
    grid->addWidget(m_attributeLabel, 1, 0, 1, 10);
}

void manageInfoWin::openDetailView()
{
    const QString address =
        detailAddressOf(PortalBaseUrl, CloudApi::getWebLinks(QString()), m_cardKind, m_cardId);
    // The last window goes before the next opens, so one card has one window.
    delete m_detailWindow.data();
    // Both pointers are QPointers: a detail window that is already gone makes the delete above do
    // nothing, and a list that is gone gives the new window no parent.
    m_detailWindow = new showDetailWin(address, m_cardName, m_detailText, m_cardKind, m_detailParent);
    // The window is placed before show(), so it does not appear elsewhere first and jump.
    m_detailWindow->move((ScreenWidth - m_detailWindow->width()) / 2,
                         (ScreenHeight - m_detailWindow->height()) / 2);
    m_detailWindow->show();
}
