// The shelf's cover view: filling it, its pages of 15, the keypad and the search.
#include "bookplayer/Book.h"

#include "bookplayer/KeyBoardThread.h"
#include "bookplayer/ShelfRules.h"
#include "bookplayer/lQLineEdit.h"
#include "bookplayer/lQListWidget.h"
#include "bookplayer/numKey.h"

#include <QLabel>
#include <QPushButton>

// Rebuilds the cover view from bookNames, in that order. Every item keeps its cover's path in
// Qt::UserRole, which is how showCover finds it again when the picture is ready later.
void Book::fillIconView(const QString &folder)
{
    iconList->clearSelection();
    iconList->clearFocus();
    iconList->clear();
    QStringList coverFiles;
    for (const QString &name : qAsConst(bookNames))
        coverFiles << ShelfRules::coverPath(folder, name);
    // The first page shows at once; the other covers follow from worker threads.
    covers.prepare(coverFiles.mid(0, ShelfRules::PageSize));
    covers.prepareLater(coverFiles.mid(ShelfRules::PageSize));
    for (int i = 0; i < bookNames.size(); ++i) {
        auto *item = new QListWidgetItem(covers.icon(coverFiles.at(i)), ShelfRules::caption(bookNames.at(i)));
        item->setTextAlignment(Qt::AlignHCenter);
        item->setData(Qt::UserRole, coverFiles.at(i));
        iconList->addItem(item);
    }
    // An empty shelf has no row to select, so the title is cleared here instead of being set
    // through SelectItem.
    if (iconList->count() == 0) {
        titleLabel->clear();
    } else {
        iconList->setCurrentRow(0);
        SelectItem();
    }
    updatePageNums();
}

// Goes through all the items without stopping at the first match, so rows that share a cover path
// all get the picture.
void Book::showCover(const QString &coverFile)
{
    for (int i = 0; i < iconList->count(); ++i) {
        QListWidgetItem *item = iconList->item(i);
        if (item->data(Qt::UserRole).toString() == coverFile)
            item->setIcon(covers.icon(coverFile));
    }
}

// A long key also matches by its ends: from five characters on, its first four are enough, and
// from six on, its last four. The key "abcdef" thus finds names with "abcd" or "cdef" in them. An
// empty key matches every name.
bool Book::matchBookName(const QString &name, const QString &key)
{
    return name.contains(key) || (key.size() >= 5 && name.contains(key.left(4)))
           || (key.size() >= 6 && name.contains(key.right(4)));
}

int Book::getBookRowByName(const QString &name) const
{
    return bookNames.indexOf(name);
}

// Whether to filter depends on searchActive, not on the key. With no search the full list has to
// be back in bookNames before saveShelfList, which then writes bookNames.
void Book::filterBooks(const QString &key)
{
    bookNames.clear();
    if (searchActive == 1) {
        for (const QString &name : qAsConst(allBookNames)) {
            if (matchBookName(name, key))
                bookNames << name;
        }
        return;
    }
    bookNames = allBookNames;
    saveShelfList();
}

void Book::SearchBook()
{
    keyBoard->closeKeyboard();
    const QString text = searchEdit->text();
    // The same text again only refreshes the page number. searchRan lets the first search through
    // even when its text equals the still empty searchText.
    if (searchRan && text == searchText) {
        updatePageNums();
        return;
    }
    searchRan = true;
    iconViewStale = true;
    searchText = text;
    if (!searchText.isEmpty())
        searchActive = 1;
    filterBooks(searchText);
    if (edtList->isHidden())
        fillIconView(m_dataPath);
    else
        buildEditList();
    updatePageNums();
}

void Book::edtChangeText(const QString &text)
{
    if (text.isEmpty() && searchActive == 1) {
        // Must be cleared before SearchBook, which only ever sets it; filterBooks then brings back
        // the whole shelf.
        searchActive = 0;
        SearchBook();
    }
}

void Book::enterSearchSlot(int type)
{
    keyBoard->closeKeyboard();
    if (type == 1 && searchEdit->hasFocus())
        SearchBook();
    updatePageNums();
}

void Book::updatePageNums()
{
    const QString page = iconList->count() == 0 ? QStringLiteral("1")
                                                : QString::number(ShelfRules::pageOfRow(iconList->currentRow()));
    pageBtn->setText(page);
    // Keeps the keypad's digits equal to the page shown on the button.
    pageDigits = page;
}

void Book::BookPre()
{
    if (iconList->count() > 0)
        emit iconList->lPre();
    updatePageNums();
}

void Book::BookNext()
{
    if (iconList->count() > 0)
        emit iconList->lNext();
    updatePageNums();
}

// Moves one page per signal: from page 2 to page 5 it emits lNext three times. A page out of
// range, or the current one, moves nothing, and the last updatePageNums puts the real page back
// over typed digits.
void Book::gotoPageNumber(int page)
{
    const int pages = ShelfRules::pageCount(iconList->count());
    const int current = ShelfRules::pageOfRow(iconList->currentRow());
    if (page >= 1 && page <= pages && page != current) {
        for (int i = 0; i < qAbs(page - current); ++i) {
            if (page > current)
                emit iconList->lNext();
            else
                emit iconList->lPre();
            updatePageNums();
        }
    }
    updatePageNums();
}

void Book::gotoPage()
{
    gotoPageNumber(pageBtn->text().toInt());
}

void Book::gotoComboPage(int index)
{
    // The index counts from 0, pages from 1.
    gotoPageNumber(index + 1);
}

void Book::shownum_btnSlot()
{
    numKeyWin->setGeometry(x() + (windowWidth - numKeyWin->width()) / 2, y() + windowHeight - 315, 256, 252);
    numKeyWin->show();
    numKeyShown = true;
    // Emptied so that the first key replaces the page number instead of adding to it.
    pageDigits.clear();
}

// "-1" removes the last digit and a leading "0" is ignored: the keys 0, 1, 2, -1 leave "", "1",
// "12" and "1". "ok" reads the number from the button and closes the keypad.
void Book::editPageNum(const QString &key)
{
    if (key == QLatin1String("ok")) {
        gotoPageNumber(pageBtn->text().toInt());
        numKeyWin->hide();
        numKeyShown = false;
        return;
    }
    const QString before = pageDigits;
    if (key == QLatin1String("-1"))
        pageDigits.chop(1);
    else if (!(key == QLatin1String("0") && pageDigits.isEmpty()))
        pageDigits += key;
    // A key that typed nothing leaves the shown page as it is.
    if (pageDigits != before)
        pageBtn->setText(pageDigits);
}
