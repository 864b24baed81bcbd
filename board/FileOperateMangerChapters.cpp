// The six detail selectors of the lesson-save dialog and the chapter list behind them.
#include "board/FileOperateManger.h"

#include "board/ChapterFetcher.h"

#include <QComboBox>
#include <QLabel>

// Scans the whole tree again for each chapter, so a period may stand before its chapter. The
// records [1, 0, A], [7, 2, P], [2, 0, B] give the chapters A and B with the periods [] and [P].
// Records with fewer than three fields are skipped.
ChapterLists chapterListsFromTree(const QList<QStringList> &tree)
{
    ChapterLists lists;
    for (const QStringList &chapter : tree) {
        if (chapter.size() < 3 || chapter.at(1) != QLatin1String("0"))
            continue;
        QStringList names;
        for (const QStringList &period : tree) {
            if (period.size() >= 3 && period.at(1) == chapter.at(0))
                names << period.at(2);
        }
        // Added even when empty: an index must mean the same chapter in both lists.
        lists.periods << names;
        lists.chapters << QStringList{chapter.at(2)};
    }
    return lists;
}

QComboBox *FileOperateManger::makeSelector(const QPoint &at, void (FileOperateManger::*slot)(int))
{
    auto *box = new QComboBox(this);
    box->setEditable(false);
    box->move(at);
    box->setFixedSize(120, 23);
    // activated() fires for the user's choice only, so clearing and filling a box in code starts
    // no new request.
    connect(box, QOverload<int>::of(&QComboBox::activated), this, slot);
    return box;
}

void FileOperateManger::buildSelectors()
{
    subjectBox = makeSelector(QPoint(115, 119), &FileOperateManger::mSubjectSlot);
    versionBox = makeSelector(QPoint(355, 119), &FileOperateManger::mVersionsSlot);
    gradeBox = makeSelector(QPoint(115, 159), &FileOperateManger::mGradeSlot);
    chapterBox = makeSelector(QPoint(355, 159), &FileOperateManger::mChapterSlot);
    volumeBox = makeSelector(QPoint(115, 199), &FileOperateManger::mFascicleSlot);
    periodBox = makeSelector(QPoint(355, 199), &FileOperateManger::mPeriodSlot);
}

// Appends without clearing. A short entry becomes a blank row, which keeps row and entry index
// equal for chosenId().
void FileOperateManger::fillSelector(QComboBox *box, const QList<QStringList> &entries)
{
    for (const QStringList &entry : entries)
        box->addItem(entry.value(1));
}

static QString chosenId(const QComboBox *box, const QList<QStringList> &entries)
{
    return box->currentIndex() < 0 ? QString() : entries.value(box->currentIndex()).value(0);
}

void FileOperateManger::requestChapters()
{
    // Names and values pair up by position, so both lists keep the order subject, grade, version,
    // volume. A selector without a choice sends an empty id.
    const QStringList names = {QStringLiteral("subject"), QStringLiteral("grade"),
                               QStringLiteral("version"), QStringLiteral("volume")};
    const QStringList values = {chosenId(subjectBox, subjects), chosenId(gradeBox, grades),
                                chosenId(versionBox, versions), chosenId(volumeBox, volumes)};
    m_fetcher->fetch(names, values);
}

void FileOperateManger::refreshChapters()
{
    // The old list belongs to the old choices: it goes at once, the new one when it comes.
    chapterTree.clear();
    chapterBox->clear();
    chapters.clear();
    periods.clear();
    periodBox->clear();
    requestChapters();
}

// Replaces both lists whole. The first item added to an empty box becomes the current one, so
// fillPeriods(), called last, shows the first chapter's periods.
void FileOperateManger::takeChapterTree(const QList<QStringList> &tree)
{
    chapterTree = tree;
    ChapterLists lists = chapterListsFromTree(tree);
    chapterBox->clear();
    for (const QStringList &chapter : lists.chapters)
        chapterBox->addItem(chapter.value(0));
    chapters = std::move(lists.chapters);
    periods = std::move(lists.periods);
    fillPeriods();
}

void FileOperateManger::fillPeriods()
{
    periodBox->clear();
    if (chapters.isEmpty() || periods.isEmpty())
        return;
    // value() gives an empty list for an index outside the list, so without a current chapter
    // nothing is added.
    periodBox->addItems(periods.value(chapterBox->currentIndex()));
}

// The chosen entry's text takes the place of the caption, and the chapters are asked for anew; the
// version, grade and volume slots work the same way.
void FileOperateManger::mSubjectSlot(int index)
{
    subjectLabel->setText(subjectBox->itemText(index));
    refreshChapters();
}

void FileOperateManger::mVersionsSlot(int index)
{
    versionLabel->setText(versionBox->itemText(index));
    refreshChapters();
}

void FileOperateManger::mGradeSlot(int index)
{
    gradeLabel->setText(gradeBox->itemText(index));
    refreshChapters();
}

void FileOperateManger::mFascicleSlot(int index)
{
    volumeLabel->setText(volumeBox->itemText(index));
    refreshChapters();
}

// Needs no request: the periods of each chapter came with the tree.
void FileOperateManger::mChapterSlot(int index)
{
    chapterLabel->setText(chapterBox->itemText(index));
    fillPeriods();
}

void FileOperateManger::mPeriodSlot(int index)
{
    periodLabel->setText(periodBox->itemText(index));
}
