// The shelf's edit list: one row per shown book under a head row with the Add button.
#include "bookplayer/Book.h"

#include "bookplayer/MyHeadItem.h"
#include "bookplayer/MyItem.h"
#include "bookplayer/ShelfRules.h"
#include "platform/PromptService.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>

namespace {
constexpr int BookRowHeight = 40;
// Rows appended by btnAddClickSlot have this height until buildEditList makes them again with
// BookRowHeight.
constexpr int BookAddedRowHeight = 50;
const QColor BookHeadColour(220, 207, 189);
const QColor BookOddColour(250, 244, 236);
}

// Null when the row does not exist or its widget is not a MyItem, so callers test the result.
MyItem *Book::editRow(int row) const
{
    QListWidgetItem *item = edtList->item(row);
    return item ? qobject_cast<MyItem *>(edtList->itemWidget(item)) : nullptr;
}

// Empty for row 0, the head row, and for a row without a book widget.
QString Book::editRowName(int row) const
{
    const MyItem *widget = row > 0 ? editRow(row) : nullptr;
    return widget ? widget->bookName() : QString();
}

QListWidgetItem *Book::addEditRow(int row, const QString &name, int height)
{
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(windowWidth, height));
    // The item has to be in the list before setItemWidget can give it a widget.
    edtList->insertItem(row, item);
    setEditRowWidget(item, name);
    lastCreatedRow = item;
    return item;
}

// The list takes ownership of the widget. Each new widget needs its own connection, since its
// buttons reach the shelf only through praseBtnSignals.
void Book::setEditRowWidget(QListWidgetItem *item, const QString &name)
{
    auto *widget = new MyItem(name);
    connect(widget, &MyItem::clickedBookName, this, &Book::praseBtnSignals);
    edtList->setItemWidget(item, widget);
}

void Book::buildEditList()
{
    // Hidden rows would cost the start a widget row per book for nothing.
    editListPending = edtList->isHidden();
    if (editListPending)
        return;
    // This deletes the old items with their widgets, the head row too, so headRow must point to a
    // new item before paintEditRows uses it.
    edtList->clear();
    edtList->setStyleSheet(QStringLiteral("QListWidget{selection-background-color: rgb(255, 230, 107);font:20pt;}"));
    edtList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    headRow = new QListWidgetItem;
    headRow->setSizeHint(QSize(windowWidth, BookRowHeight));
    edtList->addItem(headRow);
    auto *head = new MyHeadItem;
    connect(head, &MyHeadItem::btnAddClick, this, &Book::btnAddClickSlot);
    edtList->setItemWidget(headRow, head);
    lastCreatedRow = nullptr;
    for (const QString &name : qAsConst(bookNames))
        addEditRow(edtList->count(), name, BookRowHeight);
    edtList->setGeometry(0, 47, windowWidth, windowHeight - 47);
    // paintEditRows derives selectedRow from the current row, so the first book is made current
    // before it runs.
    edtList->setCurrentRow(1);
    // Building the rows changes no order: "list" keeps the form it was read in.
    paintEditRows();
    edtList->setCurrentRow(1);
}

// For changes to the rows or their order: it repaints first and then stores the order.
// buildEditList calls paintEditRows alone because it changes no order.
void Book::refreshEditRows()
{
    paintEditRows();
    saveEditOrder();
}

void Book::paintEditRows()
{
    // selectedRow counts books without the head row: list row 3 is book 2, counted from 0.
    selectedRow = edtList->currentRow() - 1;
    if (headRow)
        headRow->setBackground(BookHeadColour);
    const int last = edtList->count() - 1;
    for (int i = 1; i <= last; ++i) {
        edtList->item(i)->setBackground(i % 2 ? BookOddColour : QColor(Qt::white));
        if (MyItem *row = editRow(i)) {
            // The first book cannot go up and the last cannot go down; a single book shows neither
            // button.
            row->upButton()->setVisible(i != 1);
            row->downButton()->setVisible(i != last);
            row->deleteButton()->show();
        }
    }
}

// The row widgets are the source of the order. bookNames is then read back from the saved form,
// which keeps book i at list row i + 1, as praseBtnSignals expects.
void Book::saveEditOrder()
{
    QStringList rows;
    for (int i = 1; i < edtList->count(); ++i)
        rows << editRowName(i);
    const QString path = infoFile();
    if (QFile::exists(path)) {
        QSettings info(path, QSettings::IniFormat);
        info.setValue(QStringLiteral("list"), ShelfRules::savedList(rows));
        bookNames = ShelfRules::splitList(info.value(QStringLiteral("list")).toString());
    } else {
        // Without the file the new order still holds in memory, so each row's buttons
        // keep acting on their own book.
        bookNames = ShelfRules::splitList(ShelfRules::savedList(rows));
    }
}

void Book::appendEditRow(const QString &name)
{
    if (name.isEmpty())
        return;
    addEditRow(edtList->count(), name, BookAddedRowHeight);
    refreshEditRows();
}

void Book::btnUpClickSlot()
{
    const int row = edtList->currentRow();
    // Row 1 is the first book and may not pass the head row at 0.
    if (row > 1)
        moveEditRow(row, row - 1);
}

void Book::btnDownClickSlot()
{
    const int row = edtList->currentRow();
    // The head row never moves.
    if (row >= 1 && row < edtList->count() - 1)
        moveEditRow(row, row + 1);
}

// The row's item goes to its new place with a new row widget (the old one goes with the
// taken item); the row number stays current, now on the book that changed places with it.
void Book::moveEditRow(int row, int to)
{
    // The name must be read before takeItem, because the row widget that holds it goes with the
    // taken item.
    const QString name = editRowName(row);
    QListWidgetItem *item = edtList->takeItem(row);
    edtList->insertItem(to, item);
    setEditRowWidget(item, name);
    edtList->setCurrentRow(row);
    refreshEditRows();
    iconViewStale = true;
}

void Book::btnDelClickSlot()
{
    const int row = edtList->currentRow();
    if (row < 1)
        return;
    // Read now, since the row and its widget are gone by the time allBookNames needs the name.
    const QString name = editRowName(row);
    QMessageBox box(QMessageBox::Warning, tr("warning"), QStringLiteral("%1%2").arg(tr("Sure to del:"), name),
                    QMessageBox::NoButton, this, Qt::Window | Qt::WindowStaysOnTopHint);
    QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::AcceptRole);
    QPushButton *no = box.addButton(tr("No"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    const int answer = PromptService::exec(&box, box.text());
    // When the box ended without a clicked button, the value returned by exec decides.
    const bool confirmed = box.clickedButton() ? box.clickedButton() == yes : answer == QDialog::Accepted;
    if (!confirmed)
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete edtList->takeItem(row);
    refreshEditRows();
    // refreshEditRows has rebuilt bookNames from the remaining rows; the full list needs its own
    // removal.
    allBookNames.removeOne(name);
    iconViewStale = true;
}

// The up, down and delete slots work on the current row, so the row of the pressed button is made
// current first. The + 1 skips the head row: index 2 in bookNames is list row 3. An unknown name
// gives -1 + 1 = 0, the head row, on which all three slots do nothing.
void Book::praseBtnSignals(const QString &name, int type)
{
    selectedRow = edtList->currentRow() - 1;
    edtList->setCurrentRow(getBookRowByName(name) + 1);
    switch (type) {
    case 1:
        btnUpClickSlot();
        break;
    case 2:
        btnDownClickSlot();
        break;
    case 3:
        btnDelClickSlot();
        break;
    default:
        break;
    }
    // Taken after the action, since deleting a row can change the current one.
    lastPressedRow = edtList->currentRow();
    titleLabel->setText(editRowName(lastPressedRow));
}

// The first press on a row selects it and shows its title; pressing the same row again opens the
// book. lastPressedRow starts at -2, which no row equals, not even the -1 of an empty selection.
void Book::testPressEdtBook(QListWidgetItem *item)
{
    Q_UNUSED(item)
    const int row = edtList->currentRow();
    selectedRow = row - 1;
    if (row == lastPressedRow)
        openBook();
    lastPressedRow = edtList->currentRow();
    titleLabel->setText(editRowName(lastPressedRow));
}

void Book::btnAddClickSlot()
{
    const QString file = PromptService::openFileName(this, tr("Add Book"), QStringLiteral("%1").arg(m_dataPath),
                                                     tr("Book(*.abk)"));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    const QString base = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    // The name runs from the last slash to the first dot: "/books/tom.v2.abk" gives "tom". Without
    // a slash, lastIndexOf gives -1 and the text is taken from its start.
    const QString name = base.left(base.indexOf(QLatin1Char('.')));
    // The name becomes a folder name and a part of "list".
    if (!ShelfRules::isPlainBookName(name))
        return;
    if (bookNames.contains(name)) {
        PromptService::message(this, QMessageBox::Warning, tr("warning"),
                               tr("Book already in the bookshelf, please check it!"), QMessageBox::Ok);
        return;
    }
    // Reached only when the book is on the shelf but hidden by the current search, hence the
    // different message.
    if (allBookNames.contains(name)) {
        PromptService::message(this, QMessageBox::Warning, tr("warning"),
                               name + tr(":")
                                   + tr("Book already in the bookshelf, if you want to check it, please clear away the search condition!"),
                               QMessageBox::Ok);
        return;
    }
    // An empty searchText is contained in every name, so without a search the row is always
    // appended.
    if (name.contains(searchText)) {
        appendEditRow(name);
        PromptService::message(this, QMessageBox::Information, tr("tishi"), tr("Already add to bookshelf!"),
                               QMessageBox::Ok);
    } else {
        PromptService::message(this, QMessageBox::Information, tr("tishi"),
                               tr("Already add to bookshelf! Because the search condition, it does not show!"),
                               QMessageBox::Ok);
    }
    // Done in both cases, so that a book the search hides appears once the search is cleared and
    // filterBooks takes the full list.
    allBookNames << name;
    iconViewStale = true;
}
