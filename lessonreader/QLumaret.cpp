// The lesson window: its widgets, the book it shows and the state of its buttons.
#include "lessonreader/QLumaret.h"

#include "lessonreader/LumaretRules.h"
#include "lessonreader/Tb3File.h"
#include "platform/PromptService.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>
#include <QTreeWidget>

#include <cstring>

namespace {
const QString Images = QStringLiteral(":/QLumaret/res/images/");
const QString Font = QStringLiteral("微软雅黑");

QString image(const QString &name)
{
    return Images + name + QStringLiteral(".png");
}

// Returns a style sheet for the normal, disabled and pressed pictures, each given by its bare
// name; image() adds the resource folder and ".png".
QString buttonStyle(const QString &normal, const QString &disabled, const QString &pressed)
{
    return QStringLiteral("QPushButton{border-image:url(%1);min-height:32px;}"
                          "QPushButton:disabled{border-image:url(%2);}"
                          "QPushButton:pressed{border-image:url(%3);}")
        .arg(image(normal), image(disabled), image(pressed));
}

// The usual case, where the other two pictures share the base name: "button_1" also needs
// "button_1_dis" and "button_1_pressed" among the resources.
QString buttonStyle(const QString &name)
{
    return buttonStyle(name, name + QStringLiteral("_dis"), name + QStringLiteral("_pressed"));
}

// Title bar buttons have a hover picture in place of a disabled one, with the suffixes _nol, _hig
// and _pre.
QString titleButtonStyle(const QString &name)
{
    return QStringLiteral("QPushButton{border-image:url(%1);}QPushButton:hover{border-image:url(%2);}"
                          "QPushButton:pressed{border-image:url(%3);}")
        .arg(image(name + QStringLiteral("_nol")), image(name + QStringLiteral("_hig")),
             image(name + QStringLiteral("_pre")));
}

const char *const TextViewStyle =
    "QTextEdit{background:transparent;color:black;padding:0px;}"
    "QScrollBar:vertical{border:1px solid white;background:rgb(248,248,248);}";

// Indexed by the current display mode. With both texts showing (mode 0) the picture is button_en,
// and the next press leads to English only.
const char *const F4Pictures[] = {"button_en", "button_ch", "button_ce"};
}

// The widgets come first because the connections below need m_tree. Sound ends from the player and
// from the recorder both arrive in SoundEnd, which tells them apart by the state flags and not by
// the sender.
QLumaret::QLumaret(QWidget *parent)
    : EBookWidget(parent)
{
    createViews();
    createButtons();
    createTitle();
    connect(m_tree, &QTreeWidget::itemPressed, this, &QLumaret::itemclick);
    connect(&m_timer, &QTimer::timeout, this, &QLumaret::TimeOut);
    // One tick a second, so that TimeOut can count elapsed seconds by adding one.
    m_timer.setInterval(1000);
    connect(&m_player, &mp3Player::snd_end, this, &QLumaret::SoundEnd);
    connect(&m_player, &mp3Player::snd_error, this, &QLumaret::playexit);
    connect(&m_recorder, &recPlayer::snd_end, this, &QLumaret::SoundEnd);
    connect(&m_recorder, &recPlayer::rec_full, this, &QLumaret::RecFull);
    // The recorder's own failures while it plays the recording back end the follow-read,
    // or the window would stay in playback with nothing playing.
    connect(&m_recorder, &recPlayer::snd_error, this, [this] {
        if (m_recording || m_playingBack)
            playexit();
    });
    setWindowIcon(QIcon(QStringLiteral(":/image/logo.bmp")));
    setWindowTitle(QCoreApplication::translate("Form", "Sorvena"));
}

// The recorder must stop before the members go: m_recordBuffer is declared after m_recorder and is
// therefore freed first, while the recorder was started on a pointer into it.
QLumaret::~QLumaret()
{
    m_timer.stop();
    m_recorder.stop();
    m_player.stop();
}

void QLumaret::createViews()
{
    m_tree = new QTreeWidget(this);
    m_tree->setGeometry(20, 90, 260, 550);
    m_tree->setHeaderHidden(true);
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setFont(QFont(Font, 12));
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setMaximumWidth(260);
    m_tree->setStyleSheet(QStringLiteral(
        "QTreeView::item:selected{color:black;background:#91b8e1;border:none;}"
        "QTreeView{background:transparent;padding-top:20px;padding-bottom:20px;}"));
    m_tree->setFixedSize(260, 550);

    // The three text views differ only in their rectangle. They refuse the focus, as the tree and
    // the buttons do, so that a click on them does not take the keyboard away from keyPressEvent.
    auto makeText = [this](const QRect &r) {
        auto *view = new QTextEdit(this);
        view->setGeometry(r);
        view->setReadOnly(true);
        view->setFocusPolicy(Qt::NoFocus);
        view->setFont(QFont(Font, 14));
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setStyleSheet(QLatin1String(TextViewStyle));
        return view;
    };
    m_text1 = makeText(QRect(315, 105, 684, 258));
    m_text2 = makeText(QRect(315, 406, 684, 258));
    // Lies exactly over m_text1, so the two must not be visible together; applyDisplayMode shows
    // one or the other.
    m_single = makeText(QRect(315, 105, 684, 258));
    m_single->hide();

    m_progress = new QProgressBar(this);
    m_progress->setGeometry(835, 707, 180, 17);
    m_progress->setTextVisible(false);
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setStyleSheet(QStringLiteral(
        "QProgressBar{border:1px solid #5683b0;border-radius:3px;background:white;}"
        "QProgressBar::chunk{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
        "stop:0 #8fc3f0,stop:1 #2f6fb0);}"));
    // Bar and label stay hidden until SoundEnd has started a follow-recording.
    m_progress->hide();

    m_status = new QLabel(this);
    m_status->setGeometry(885, 685, 100, 17);
    m_status->setStyleSheet(QStringLiteral("font :11pt; color: white;"));
    m_status->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_status->hide();
}

void QLumaret::createButtons()
{
    struct Spec
    {
        Button which;
        QRect geometry;
        QString style;
        void (QLumaret::*slot)();
    };
    // Every Button value needs a row, because updateControls uses the pointers without a null
    // check. Keys 4 to 7 have no rectangle: their buttons exist but stay hidden, and those
    // commands are reached from the keyboard.
    const Spec specs[] = {
        {Key1, {339, 686, 43, 43}, buttonStyle(QStringLiteral("button_0")), &QLumaret::key_1},
        {Key2, {289, 693, 50, 32}, buttonStyle(QStringLiteral("button_1")), &QLumaret::key_2},
        {Key3, {382, 693, 50, 23}, buttonStyle(QStringLiteral("button_2")), &QLumaret::key_3},
        {Key4, {}, QString(), &QLumaret::key_4},
        {Key5, {}, QString(), &QLumaret::key_5},
        {Key6, {}, QString(), &QLumaret::key_6},
        {Key7, {}, QString(), &QLumaret::key_7},
        {KeyR, {537, 693, 88, 32}, buttonStyle(QStringLiteral("button_7")), &QLumaret::key_r},
        {KeyF3, {441, 693, 88, 32},
         buttonStyle(QStringLiteral("button_4_p"), QStringLiteral("button_4_dis_p"),
                     QStringLiteral("button_4_pressed_p")),
         &QLumaret::key_f3},
        {KeyF4, {633, 693, 88, 32}, buttonStyle(QLatin1String(F4Pictures[0])), &QLumaret::key_f4},
        {Back, {728, 693, 88, 32}, buttonStyle(QStringLiteral("button_8")), &QLumaret::myclose},
    };
    for (const Spec &spec : specs) {
        auto *b = new QPushButton(this);
        b->setFocusPolicy(Qt::NoFocus);
        // A default QRect has no width or height and marks a button that is not drawn.
        if (spec.geometry.isNull()) {
            b->hide();
        } else {
            b->setStyleSheet(spec.style);
            b->setGeometry(spec.geometry);
        }
        // The click runs the same slot as the keyboard command, so the checks inside the slots
        // cover both ways in.
        connect(b, &QPushButton::clicked, this, spec.slot);
        m_buttons[spec.which] = b;
    }
}

void QLumaret::createTitle()
{
    QFont font(Font, 11);
    m_title = new QLabel(this);
    m_title->setGeometry(16, 48, 400, 28);
    m_title->setMinimumWidth(400);
    m_title->setFont(font);
    m_title->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The same font object serves both labels; m_title already holds its own plain copy, so only
    // the caption turns bold.
    font.setBold(true);
    m_caption = new QLabel(tr("KOVA Sorvena"), this);
    m_caption->setGeometry(16, 9, 283, 28);
    m_caption->setFont(font);
    m_caption->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    m_caption->setWordWrap(true);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_minimise = new QPushButton(this);
    m_minimise->setGeometry(946, 0, 39, 22);
    m_minimise->setStyleSheet(titleButtonStyle(QStringLiteral("minisize")));
    m_minimise->setFocusPolicy(Qt::NoFocus);
    // Connects a signal to a signal: the press only emits miniSize and does not minimise the
    // window here.
    connect(m_minimise, &QPushButton::clicked, this, &QLumaret::miniSize);
    m_closeButton = new QPushButton(this);
    m_closeButton->setGeometry(985, 0, 39, 22);
    m_closeButton->setStyleSheet(titleButtonStyle(QStringLiteral("close")));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    // close is this class's signal and hides QWidget::close, so the press emits it and does not
    // itself close the window.
    connect(m_closeButton, &QPushButton::clicked, this, &QLumaret::close);
}

// Gives 0 when no book is loaded, so a result of 0 does not prove that sentence 0 exists.
int QLumaret::current() const
{
    return m_book ? m_book->currentSentence : 0;
}

// Replaces the current book. On success the first sentence is selected and shown; on failure
// m_isOpened is false, tree and texts are emptied, and updateControls disables the lesson buttons.
// In both cases m_book is non-null afterwards, so users of the book must test m_isOpened or the
// sentence count as well.
void QLumaret::loadFile(QString path)
{
    // Allocated once, on the first load, and kept for later books at its full size of 5898240
    // bytes.
    if (!m_recordBuffer)
        m_recordBuffer.reset(new char[LumaretRules::RecordBufferBytes]);
    // Wipes what an earlier follow-read recorded.
    std::memset(m_recordBuffer.get(), 0, LumaretRules::RecordBufferBytes);
    m_book = std::make_unique<Tb3File>();
    m_book->currentSentence = 0;
    const bool isBook = path.endsWith(QLatin1String(".cvs"), Qt::CaseInsensitive);
    if (isBook)
        m_book->setFileName(path);
    // openFile returns 0 on success. A path without the .cvs ending is refused before any attempt
    // to open it.
    if (!isBook || m_book->openFile(path) != 0) {
        m_isOpened = false;
        m_book->clear();
        m_tree->clear();
        m_items.clear();
        m_navMask = 0;
        // Empties just the views the present mode shows; a later mode change fills its own through
        // showTexts.
        if (m_displayMode != LumaretRules::BothTexts) {
            m_single->clear();
        } else {
            m_text1->clear();
            m_text2->clear();
        }
    } else {
        buildTree();
        // Must be set before showTexts, which returns at once while the book does not count as
        // opened.
        m_isOpened = true;
        m_book->currentSentence = 0;
        updateNavMask();
        selectCurrent();
        showTexts();
    }
    // Set for a failed load too, so the title still names the file that was asked for.
    m_title->setText(LumaretRules::bookTitle(path));
    updateControls();
}

// Builds one tree item per sentence and keeps m_items parallel to the book's entries, so item i
// stands for sentence i. Parents of -1, 0, 0, -1 give two top-level items, the first with two
// children. clear() deletes the old items, which is why m_items is emptied along with it.
void QLumaret::buildTree()
{
    m_tree->clear();
    m_items.clear();
    const auto &entries = m_book->sentences();
    QList<QTreeWidgetItem *> topLevel;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, LumaretRules::sentenceLabel(entries[i].text1Plain));
        const int parent = entries[i].parent;
        // The book reader refuses parents that do not come earlier.
        if (parent >= 0 && parent < int(i))
            m_items[parent]->addChild(item);
        else
            topLevel << item;
        m_items << item;
    }
    // Top-level items are added together at the end; from here the tree owns all of them.
    // expandAll must follow, as it acts on the items already in the tree.
    m_tree->insertTopLevelItems(0, topLevel);
    m_tree->expandAll();
}

// Has to run after each change of the current sentence: navigate and updateControls read the
// stored mask and do not work it out again.
void QLumaret::updateNavMask()
{
    m_navMask = m_book ? LumaretRules::navMask(*m_book, m_book->currentSentence) : 0;
}

// Moves the tree's highlight to the current sentence. setCurrentItem does not emit itemPressed, so
// this does not lead back into itemclick.
void QLumaret::selectCurrent()
{
    const int cur = current();
    if (cur >= 0 && cur < m_items.size())
        m_tree->setCurrentItem(m_items[cur]);
}

// Fills the view or views of the present mode from the current sentence. Without an opened book,
// or with an index outside it, the old contents stay.
void QLumaret::showTexts()
{
    if (!m_book || !m_isOpened)
        return;
    const int cur = m_book->currentSentence;
    if (cur < 0 || cur >= int(m_book->sentences().size()))
        return;
    switch (m_displayMode) {
    case LumaretRules::EnglishOnly:
        m_single->setHtml(m_book->text1Html(cur));
        break;
    case LumaretRules::ChineseOnly:
        m_single->setHtml(m_book->text2Html(cur));
        break;
    default:
        m_text1->setHtml(m_book->text1Html(cur));
        m_text2->setHtml(m_book->text2Html(cur));
        break;
    }
}

// Switches which views are visible and the F4 picture, but puts no text into them; showTexts has
// to follow, as in key_f4. qBound keeps the index inside the three pictures.
void QLumaret::applyDisplayMode()
{
    const bool both = m_displayMode == LumaretRules::BothTexts;
    m_text1->setVisible(both);
    m_text2->setVisible(both);
    m_single->setVisible(!both);
    m_buttons[KeyF4]->setStyleSheet(buttonStyle(QLatin1String(F4Pictures[qBound(0, m_displayMode, 2)])));
}

// Derives the lesson buttons, the progress bar and the play picture from the state fields. Code
// that changes one of those fields calls this afterwards, or the window goes on showing the old
// state.
void QLumaret::updateControls()
{
    // Back is left out, so the user can leave the lesson while a follow-read runs.
    static const Button lesson[] = {Key1, Key2, Key3, Key4, Key5, Key6, Key7, KeyR, KeyF3, KeyF4};
    if (!m_isOpened || m_recording || m_playingBack) {
        for (Button b : lesson)
            m_buttons[b]->setEnabled(false);
        if (m_isOpened) {
            // Holds the bar at its maximum when time runs past the sentence: with 10 seconds of
            // sound, second 11 still shows 10 and the label keeps its text.
            if (m_elapsedSeconds > m_durationSeconds) {
                m_progress->setValue(int(m_durationSeconds));
            } else {
                if (m_elapsedSeconds > 0)
                    m_progress->setValue(int(m_elapsedSeconds));
                m_status->setText(m_recording ? tr("录音中...") : tr("放音中..."));
            }
        }
    } else {
        m_buttons[Key1]->setEnabled(true);
        // Relies on Key2 to Key7 being consecutive in the enum. A mask of 34, bits 1 and 5,
        // enables Key3 and Key7 and disables the four others.
        for (int k = 0; k < 6; ++k)
            m_buttons[Key2 + k]->setEnabled(m_navMask & (1u << k));
        m_buttons[KeyR]->setEnabled(true);
        m_buttons[KeyF3]->setEnabled(true);
        m_buttons[KeyF4]->setEnabled(true);
    }
    // While a sentence plays, key 1 shows the pause picture; idle and paused show the play
    // picture. Both share button_0_dis as the disabled one.
    const QString one = m_playStatus == 1 ? QStringLiteral("pause") : QStringLiteral("button_0");
    m_buttons[Key1]->setStyleSheet(buttonStyle(one, QStringLiteral("button_0_dis"), one + QStringLiteral("_pressed")));
}

void QLumaret::resizeEvent(QResizeEvent *event)
{
    QPixmap picture(image(QStringLiteral("background")));
    // Cuts the background to the window from its top left corner instead of scaling it.
    if (!picture.isNull() && picture.size() != size())
        picture = picture.copy(QRect(QPoint(0, 0), size()));
    QPalette p = palette();
    // Shows because the base class turned on autoFillBackground, which fills the widget with this
    // brush.
    p.setBrush(QPalette::Window, QBrush(picture));
    setPalette(p);
    EBookWidget::resizeEvent(event);
}

void QLumaret::closeEvent(QCloseEvent *event)
{
    event->accept();
}

void QLumaret::tip(const QString &text)
{
    PromptService::message(this, QMessageBox::Information, tr("Tips"), text, QMessageBox::Ok);
}
