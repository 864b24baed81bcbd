// The reader's pages: loading a book, showing views, turning and the page count.
#include "bookplayer/readPen.h"

#include "bookplayer/ReaderRules.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/lable.h"
#include "bookplayer/m_Slider.h"
#include "bookplayer/mp3Player.h"
#include "bookplayer/numKey.h"

#include <QDebug>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <future>
#include <tuple>

namespace {
// A failed seek gives empty data, and a file that ends early gives fewer bytes than pictureLength.
QByteArray readPicture(QFile &file, const BookPage &page)
{
    return file.seek(page.pictureOffset) ? file.read(page.pictureLength) : QByteArray();
}

// The two pages of a view are decoded, and scaled, side by side.
template<typename Work>
std::pair<QImage, QImage> bothAtOnce(Work left, Work right)
{
    // The right half runs on its own thread, the left one here. get() waits for the other thread,
    // so what the callers capture by reference stays alive until both are done.
    auto second = std::async(std::launch::async, right);
    QImage first = left();
    return {first, second.get()};
}
} // namespace

// The pointer is null before main() sets it and after the shelf is gone.
void readPen::stopSound()
{
    if (velbrook::player)
        velbrook::player->stop();
}

void readPen::loadBookFile(const QString &path)
{
    // "/books/tale.abk" leaves "tale.abk", and cutting four characters leaves "tale". Without a
    // slash lastIndexOf() gives -1, so mid(0) keeps the entire path.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    velbrook::bookTitle = name.left(name.size() - 4);
    applyTitleRule();
    // An empty path changes only the title; a book already open stays.
    if (path.isEmpty())
        return;
    // The old book is dropped before loading, so a failed load leaves zero pages and not the old
    // book under a new path.
    m_pageCount = 0;
    m_book = AbkBook();
    m_bookPath = path;
    AbkBook book;
    // A damaged book is refused as a missing one is: the reader closes.
    if (AbkBook::load(path, book) != AbkBook::Result::Loaded) {
        qDebug() << "it is  readpen  openfile error";
        emit closeAll();
        return;
    }
    m_book = std::move(book);
    m_pageCount = quint32(m_book.pages.size());
    m_index = 0;
    // The bar counts pages from 1 and m_index from 0; setVolume() takes the one off again.
    m_pageBar->setMaximum(int(m_pageCount));
    m_pageBar->setMinimum(1);
    m_pageBar->setValue(1);
    m_pageBar->setPageStep(velbrook::pagesPerView);
    showPage(0);
}

// Page changes pass through here. A bad index only restores the number text, which the keypad may
// have overwritten with typed digits; sound, index and pictures stay.
bool readPen::showPage(int index)
{
    if (!ReaderRules::indexInBook(index, m_pageCount)) {
        m_pageNumber->setText(m_pageNumberText);
        return false;
    }
    stopSound();
    m_index = index;
    setNavigation(ReaderRules::previousEnabled(index),
                  ReaderRules::nextEnabled(m_pageCount, index, velbrook::pagesPerView));

    QFile file(m_bookPath);
    file.open(QIODevice::ReadOnly);
    const QByteArray left = readPicture(file, m_book.pages.at(index));
    QByteArray right;
    // With 10 pages, index 9 is the last: nothing is read for the right side and a fixed picture
    // stands there.
    const bool lastPage = index + 1 >= m_book.pages.size();
    if (!lastPage) {
        m_rightIndex = index + 1;
        right = readPicture(file, m_book.pages.at(m_rightIndex));
    }
    file.close();
    std::tie(m_leftPicture, m_rightPicture) = bothAtOnce(
        std::function<QImage()>([&left] { return ReaderRules::decodePicture(left); }),
        std::function<QImage()>([&right, lastPage] {
            return lastPage ? QImage(QStringLiteral(":/images/lastpage.png")) : ReaderRules::decodePicture(right);
        }));

    m_pageNumberText = QString::number(index + 1);
    m_pageNumber->setText(m_pageNumberText);
    m_total->setText(QStringLiteral("%1%2%3").arg(tr("total")).arg(m_pageCount).arg(tr("page")));
    // Puts the new pictures on the labels; up to here they are only held in the members.
    setSize();
    return true;
}

void readPen::setNavigation(bool previous, bool next)
{
    m_last->setEnabled(previous);
    m_next->setEnabled(next);
}

void readPen::setSize()
{
    // 134 is both bars and the margins, 50 + 78 + 3 + 3, and 18 is 3 + 6 on each side. A window of
    // 983 by 718 with two pages gives labels of (983 - 18) / 2 = 482 by 584.
    const int h = height() - 134;
    const bool two = velbrook::pagesPerView == 2;
    const QSize pageSize(two ? (width() - 18) / 2 : width() - 18, h);
    m_left->setFixedSize(pageSize);
    m_right->setFixedSize(pageSize);
    m_right->setVisible(two);
    auto scaledTo = [pageSize](const QImage &picture) {
        return std::function<QImage()>([&picture, pageSize] {
            return picture.scaled(pageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        });
    };
    const auto [left, right] = bothAtOnce(scaledTo(m_leftPicture), scaledTo(m_rightPicture));
    // Pixmaps are made here on the GUI thread, while the parallel work handles QImage only. A null
    // image leaves its label as it is.
    if (!left.isNull())
        m_left->setPixmap(QPixmap::fromImage(left));
    if (!right.isNull())
        m_right->setPixmap(QPixmap::fromImage(right));
    applyTitleRule();
}

void readPen::applyTitleRule()
{
    // A hidden window's title may not have its final width yet; showEvent() applies the rule
    // later.
    if (isHidden())
        return;
    m_title->setText(ReaderRules::titleText(velbrook::bookTitle, m_title->width(), m_title->fontMetrics()));
}

void readPen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyTitleRule();
}

void readPen::turnTo(int target)
{
    stopSound();
    // showPage() opens the book file afresh for each view, so it must still be there.
    if (!QFile::exists(m_bookPath))
        return;
    if (showPage(target)) {
        // Setting the bar by code emits no sliderRelease, so the page is not loaded twice.
        m_pageBar->setValue(m_index + 1);
        m_pageBar->setToolTip(QStringLiteral("%1").arg(m_pageBar->value()));
    }
}

void readPen::on_last_btn_clicked()
{
    turnTo(ReaderRules::previousTarget(m_index, velbrook::pagesPerView));
}

void readPen::on_next_btn_clicked()
{
    turnTo(ReaderRules::nextTarget(m_index, velbrook::pagesPerView, m_pageCount));
}

// Page Up and Page Down also arrive from the page bar, which ignores its key events.
void readPen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_PageUp)
        on_last_btn_clicked();
    else if (event->key() == Qt::Key_PageDown)
        on_next_btn_clicked();
}

// The page bar, released at a value: despite the name, it changes the page.
void readPen::setVolume(int value)
{
    showPage(value - 1);
}

void readPen::editPageNum(const QString &key)
{
    QString &typed = velbrook::typedPageNumber;
    if (key == QLatin1String("-1")) {
        // On an empty text chop() does nothing.
        typed.chop(1);
        m_pageNumber->setText(typed);
    } else if (key == QLatin1String("ok")) {
        m_keypad->hide();
        const quint32 number = ReaderRules::typedNumber(typed);
        // The number 12 becomes index 11; the cap keeps the cast to int from overflowing on huge
        // input.
        if (showPage(int(qMin<quint32>(number, INT_MAX)) - 1)) {
            m_pageBar->setValue(int(number));
            m_pageBar->setToolTip(QStringLiteral("%1").arg(m_pageBar->value()));
        } else {
            m_pageNumber->setText(m_pageNumberText);
        }
    } else {
        typed += key;
        m_pageNumber->setText(typed);
    }
}

void readPen::on_signal_btn_clicked()
{
    // The right label's hidden state stands for the current view, so a repeated click changes
    // nothing.
    if (m_right->isHidden())
        return;
    m_right->hide();
    velbrook::pagesPerView = 1;
    m_pageBar->setPageStep(1);
    m_signal->setEnabled(false);
    m_double->setEnabled(true);
    setNavigation(ReaderRules::previousEnabled(m_index),
                  ReaderRules::nextEnabled(m_pageCount, m_index, 1));
    if (velbrook::fullScreenMode) {
        showFullScreen();
    } else {
        // Saved for on_double_btn_clicked(). The width is then halved, 1400 to 700, but not below
        // MinimumWidth.
        velbrook::doubleViewGeometry = geometry();
        const QRect g = geometry();
        setGeometry(g.x(), g.y(), qMax(g.width() / 2, ReaderRules::MinimumWidth), g.height());
    }
    stopSound();
    setSize();
}

void readPen::on_double_btn_clicked()
{
    if (!m_right->isHidden())
        return;
    m_right->show();
    // Has to change before setSize(), which works out the label width from it.
    velbrook::pagesPerView = 2;
    m_pageBar->setPageStep(2);
    m_double->setEnabled(false);
    m_signal->setEnabled(true);
    setNavigation(ReaderRules::previousEnabled(m_index),
                  ReaderRules::nextEnabled(m_pageCount, m_index, 2, false));
    if (velbrook::fullScreenMode)
        showFullScreen();
    else if (velbrook::doubleViewGeometry.isValid())   // none when one page began full screen
        setGeometry(velbrook::doubleViewGeometry);
    stopSound();
    setSize();
}

void readPen::on_close_btn_clicked()
{
    // The player belongs to main() and outlives this window, so closing alone would not end the
    // sound.
    stopSound();
    emit closeAll();
}
