/*
 * Shows the books of one folder in a frameless window beside a cover picture, and opens the
 * double-clicked one in a lesson view laid over the list. The constructor builds the widgets, then
 * reads the book paths and fills the list from them, so that a row number also serves as the index
 * into the path list. The lesson view is made at the first opening, reused by later ones and
 * destroyed when it signals back. As the window has no system frame, its title buttons, backdrop
 * and dragging are handled here too.
 */
#include "lessonreader/tb3List.h"

#include "lessonreader/LumaretRules.h"
#include "lessonreader/QLumaret.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {
const QString Font = QStringLiteral("微软雅黑");

QString listImage(const QString &name)
{
    return QStringLiteral(":/QLumaret/res/images/") + name + QStringLiteral(".png");
}

// The state is added to the end of the name: "close" uses close_nol at rest, close_hig under the
// pointer and close_pre while pressed.
QString titleButton(const QString &name)
{
    return QStringLiteral("QPushButton{border-image:url(%1);}QPushButton:hover{border-image:url(%2);}"
                          "QPushButton:pressed{border-image:url(%3);}")
        .arg(listImage(name + QStringLiteral("_nol")), listImage(name + QStringLiteral("_hig")),
             listImage(name + QStringLiteral("_pre")));
}

QLabel *whiteLabel(const QString &text, const QRect &geometry, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font(Font, 11);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(geometry);
    return label;
}
}

tb3List::tb3List(const QString &folder, QWidget *parent)
    : QWidget(parent)
    , m_folder(LumaretRules::bookFolder(folder))
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // Parts that nothing paints stay see-through; paintEvent supplies the backdrop.
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(0, 0, 1024, 768);
    m_background = new QLabel(this);
    m_background->setGeometry(0, 76, 1022, 659);
    m_background->setPixmap(QPixmap(listImage(QStringLiteral("listback"))));

    m_cover = new QLabel(m_background);
    m_cover->setGeometry(47, 48, 163, 235);
    const QString coverPath = LumaretRules::coverPicturePath(m_folder);
    const QPixmap cover(coverPath);
    // A missing or unreadable picture gives a null pixmap, and the label then stays blank.
    if (!cover.isNull())
        m_cover->setPixmap(cover.scaled(163, 235, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    m_list = new QListWidget(m_background);
    m_list->setGeometry(250, 44, 760, 570);
    m_list->setFont(QFont(Font, 11));
    m_list->setSpacing(6);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral(
        "QListView{background:transparent;}"
        "QListView::item{height:24px;color:black;}"
        "QListView::item:selected{border-image:url(%1) 6 6 6 6 stretch;color:black;}"
        "QScrollBar:vertical{width:12px;border-radius:4px;background:#cadef2;}"
        "QScrollBar::handle:vertical{background:#3277b4;min-height:20px;border-radius:4px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}")
                              .arg(listImage(QStringLiteral("listselector2"))));

    QString last = m_folder;
    // Without this loop "books/a/" would give an empty last section instead of "a".
    while (last.endsWith(QLatin1Char('/')))
        last.chop(1);
    whiteLabel(last.section(QLatin1Char('/'), -1), QRect(16, 48, 600, 28), false, this);
    whiteLabel(tr("KOVA Sorvena"), QRect(16, 9, 283, 28), true, this);

    m_minimise = new QPushButton(this);
    m_minimise->setGeometry(946, 0, 39, 22);
    m_minimise->setStyleSheet(titleButton(QStringLiteral("minisize")));
    connect(m_minimise, &QPushButton::clicked, this, &QWidget::showMinimized);
    m_close = new QPushButton(this);
    m_close->setGeometry(985, 0, 39, 22);
    m_close->setStyleSheet(titleButton(QStringLiteral("close")));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    loadList();
    fillList();
    setWindowIcon(QIcon(QStringLiteral(":/image/logo.bmp")));
    setWindowTitle(QCoreApplication::translate("Form", "Sorvena"));
    connect(m_list, &QListWidget::itemDoubleClicked, this, &tb3List::ListLshowLumaret);
    connect(m_list, &QListWidget::itemClicked, this, &tb3List::changeFocusToLeft);
}

tb3List::~tb3List() = default;

void tb3List::loadList()
{
    m_books = LumaretRules::readBookList(m_folder);
}

void tb3List::fillList()
{
    // Rows follow the order of m_books. With no books there is no row 0 and the current row stays
    // -1.
    m_list->clear();
    for (const QString &path : qAsConst(m_books))
        m_list->addItem(LumaretRules::bookTitle(path));
    m_list->setCurrentRow(0);
}

void tb3List::ListLshowLumaret()
{
    const int row = m_list->currentRow();
    // Catches the -1 of an empty list before it is used as an index.
    if (row < 0 || row >= m_books.size())
        return;
    if (!m_lesson)
        m_lesson = new QLumaret(this);
    m_lesson->loadFile(m_books[row]);
    // These connects run again at each opening while the view is reused, so the unique flag keeps
    // one signal from calling a slot twice. Back is queued because hideSecwin deletes its sender,
    // which must first finish emitting.
    connect(m_lesson, &QLumaret::back, this, &tb3List::hideSecwin,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(m_lesson, &QLumaret::miniSize, this, &QWidget::showMinimized, Qt::UniqueConnection);
    connect(m_lesson, &QLumaret::close, this, &QWidget::close, Qt::UniqueConnection);
    m_lesson->setGeometry(0, 0, width(), height());
    m_lesson->updateControls();
    m_lesson->show();
    m_lesson->setFocus();
}

void tb3List::changeFocusToLeft()
{
}

void tb3List::hideSecwin()
{
    delete m_lesson;
    // Null makes the next opening build a new view and keeps resizeEvent from touching the deleted
    // one.
    m_lesson = nullptr;
    show();
}

void tb3List::myclose()
{
    hide();
    emit back();
}

void tb3List::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Measured from the window's corner: grabbed at (100, 20) and dragged to screen point
        // (500, 300), the window moves to (400, 280).
        m_dragOffset = event->pos();
    }
}

void tb3List::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
}

void tb3List::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - m_dragOffset);
}

void tb3List::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap back(listImage(QStringLiteral("back")));
    // Copies the top left part of the picture unscaled, cut to the window's size.
    painter.drawPixmap(QPoint(0, 0), back, QRect(QPoint(0, 0), size()));
}

void tb3List::resizeEvent(QResizeEvent *event)
{
    if (m_lesson)
        m_lesson->setGeometry(0, 0, width(), height());
    QWidget::resizeEvent(event);
}

void tb3List::showEvent(QShowEvent *event)
{
    // Drawn again in its normal state after the window comes back from minimised.
    m_minimise->hide();
    m_minimise->show();
    QWidget::showEvent(event);
}
