#ifndef BOOK_H
#define BOOK_H

#include "bookplayer/ShelfCovers.h"

#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <memory>

class KeyBoardThread;
class MyItem;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class lQLineEdit;
class lQListWidget;
class numKey;
class readPen;

// The bookshelf over a data folder: a cover view or an editable list of its books, a
// search box, pages of 15 covers. It owns the page reader, created hidden with it and
// deleted with it, and keeps its order and mode in "info.ini" beside the data folder.
class Book : public QWidget
{
    Q_OBJECT
public:
    explicit Book(const QString &dataPath, QWidget *parent = nullptr);
    ~Book() override;

    readPen *reader() const { return readPenWin.get(); }
    QString dataPath() const { return m_dataPath; }
    KeyBoardThread *keyboard() const { return keyBoard; }

    // What the shelf shows and holds, for the program's tests.
    QStringList shownBooks() const { return bookNames; }
    QStringList shelfBooks() const { return allBookNames; }
    int mode() const { return shelfMode; }
    QString infoFile() const;
    lQListWidget *iconView() const { return iconList; }
    QListWidget *editView() const { return edtList; }
    lQLineEdit *searchBox() const { return searchEdit; }
    QPushButton *pageButton() const { return pageBtn; }
    QLabel *title() const { return titleLabel; }
    numKey *keypad() const { return numKeyWin; }
    // The pause between a click in the search box and the keyboard's start.
    QTimer *keyboardTimer() const { return keyboardDelay; }
    MyItem *editRow(int row) const;
    // Covers still being decoded on worker threads.
    int coversPending() const { return covers.pending(); }

    static bool matchBookName(const QString &name, const QString &key);
    int getBookRowByName(const QString &name) const;

signals:
    void close_readpen();

public slots:
    void showList();
    void GetSelectItem();
    void openBook();
    void SelectItem();
    void SearchBook();
    void edtChangeText(const QString &text);
    void enterSearchSlot(int type);
    void BookPre();
    void BookNext();
    void updatePageNums();
    void gotoPage();
    void gotoComboPage(int index);
    void shownum_btnSlot();
    void editPageNum(const QString &key);
    void btnBookLeft();
    void btnBookRight();
    void softKeyIn();
    void minBook();
    void exitBook();
    void bookVersion();
    void btnUpClickSlot();
    void btnDownClickSlot();
    void btnDelClickSlot();
    void btnAddClickSlot();
    void testPressEdtBook(QListWidgetItem *item);
    void praseBtnSignals(const QString &name, int type);

private slots:
    void showCover(const QString &coverFile);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Book.cpp: the window
    void setupWidgets();
    QLayout *setupTopBar();
    QLayout *setupListArea();
    QLayout *setupPageBar();
    void placeOnScreen();
    void openBookAt(int row);
    void showTitleOf(int row);
    // BookShelfFile.cpp: the data folder and "info.ini"
    void scanBookFolders();
    void loadShelf();
    void saveShelfMode();
    void saveShelfList();
    // BookCoverView.cpp: the cover view, its pages and the search
    void fillIconView(const QString &folder);
    void filterBooks(const QString &key);
    void gotoPageNumber(int page);
    // BookEditList.cpp: the edit list
    void buildEditList();
    void refreshEditRows();
    void paintEditRows();
    void saveEditOrder();
    void appendEditRow(const QString &name);
    void moveEditRow(int row, int to);
    QListWidgetItem *addEditRow(int row, const QString &name, int height);
    void setEditRowWidget(QListWidgetItem *item, const QString &name);
    QString editRowName(int row) const;

    std::unique_ptr<readPen> readPenWin;
    KeyBoardThread *keyBoard = nullptr;
    QTimer *keyboardDelay = nullptr;
    QLabel *titleLabel = nullptr;
    lQLineEdit *searchEdit = nullptr;
    QPushButton *searchBtn = nullptr;
    QPushButton *iconBtn = nullptr;
    QPushButton *tabularBtn = nullptr;
    QPushButton *pageBtn = nullptr;
    lQListWidget *iconList = nullptr;
    QListWidget *edtList = nullptr;
    QStringList bookNames;
    QStringList dirNames;
    QStringList allBookNames;
    QString searchText;
    QSize gridSize{176, 196};
    QSize iconSize{94, 137};
    QString m_dataPath;
    int windowWidth = 983;
    int windowHeight = 718;
    bool dragging = false;
    QPoint pressPos;
    QListWidgetItem *headRow = nullptr;
    QListWidgetItem *lastCreatedRow = nullptr;
    bool iconViewStale = false;
    int selectedRow = 0;
    int lastPressedRow = -2;
    numKey *numKeyWin = nullptr;
    QString pageDigits;
    int searchActive = 0;
    int shelfMode = 0;
    bool numKeyShown = false;
    bool searchRan = false;
    bool editListPending = false;   // rows are built when the edit list is first shown
    ShelfCovers covers;
};

#endif
