/*
 * Builds the reader window and sets the looks of its buttons. The constructor creates the sound
 * panel and the keypad as separate windows, sets the two-page view, stacks top bar, page area and
 * bottom bar, and only then restores the saved geometry. The build functions fill the member
 * pointers that the page and frame code use later, and the object names they give serve both style
 * sheets and slot connections. The destructor saves the settings and withdraws this reader from
 * the shared velbrook state.
 */
#include "bookplayer/readPen.h"

#include "bookplayer/ButtonLook.h"
#include "bookplayer/ReaderRules.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/lable.h"
#include "bookplayer/m_Slider.h"
#include "bookplayer/numKey.h"
#include "bookplayer/soundDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
const char *const TextColour = "color: rgb(97, 62, 22);";

// The style rule names the frame by its id, because a plain QFrame rule would also paint the
// picture on child labels, as QLabel derives from QFrame.
QFrame *pictureFrame(QWidget *parent, const QString &name, const QString &picture)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("QFrame#%1{border-image:url(:/images/%2.png);}").arg(name, picture));
    return frame;
}

// The name decides which slot a click reaches: next_btn runs on_next_btn_clicked() once
// connectSlotsByName() has been called. Having no focus policy keeps key presses from going to a
// button after a click.
QPushButton *barButton(QWidget *parent, const QString &name, int w, int h, const QString &tip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(w, h);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    return button;
}
} // namespace

readPen::readPen(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(tr("Velbrook - v2.1"));
    // Moves must arrive with no button held too, as mouseMoveEvent() uses them to start the edge
    // check.
    setMouseTracking(true);
    setMinimumSize(ReaderRules::MinimumWidth, ReaderRules::MinimumHeight);

    m_hoverTimer.setInterval(100);
    connect(&m_hoverTimer, &QTimer::timeout, this, &readPen::setMouseFlag);

    // Both popups have no parent, so they are windows of their own and the unique_ptr members own
    // them.
    m_soundPanel = std::make_unique<soundDialog>();
    connect(m_soundPanel.get(), &soundDialog::soundFlag, this, &readPen::sound_btn_flag);
    m_keypad = std::make_unique<numKey>();
    m_keypad->setFixedSize(256, 252);
    m_keypad->hide();
    connect(m_keypad.get(), &numKey::numVolume, this, &readPen::editPageNum);

    // Set before buildLayout(), which reads it for the page bar's steps.
    velbrook::pagesPerView = 2;
    buildLayout();
    // Comes after buildLayout(), since restoring may change the look of m_screen, which must exist
    // by then.
    readSettings();
    connect(this, &readPen::closeAll, this, &QWidget::close);
}

// Defined here, where soundDialog and numKey are complete types, as the unique_ptr members need
// that to delete them.
readPen::~readPen()
{
    writeSettings();
    // A newer reader may have put itself there already, and its pointer must stay.
    if (velbrook::reader == this)
        velbrook::reader = nullptr;
}

void readPen::buildLayout()
{
    // The window's colour, kept off its bars so their pictures show through.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("readPen{background-color: rgb(203,173,135);}"));
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_4"));
    outer->setSpacing(0);
    // The 3 pixel margin leaves a strip where the window itself lies under the pointer, so moves
    // reach it even with no button held.
    outer->setContentsMargins(3, 3, 3, 3);
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetMaximumSize);
    outer->addLayout(column);
    column->addWidget(buildTopBar());
    column->addWidget(buildPageArea());
    column->addWidget(buildBottomBar());
    // Runs after all three parts exist, as it searches the children present now. The popups are
    // not children and the page bar is connected by hand.
    QMetaObject::connectSlotsByName(this);
}

QFrame *readPen::buildTopBar()
{
    QFrame *bar = pictureFrame(this, QStringLiteral("frame_4"), QStringLiteral("top"));
    bar->setMinimumSize(ReaderRules::MinimumWidth - 6, 50);
    auto *row = new QHBoxLayout(bar);
    row->setObjectName(QStringLiteral("horizontalLayout_10"));
    row->setSpacing(0);
    row->setContentsMargins(20, 0, 20, 0);

    QPushButton *logo = barButton(bar, QStringLiteral("logo_btn"), 64, 46, QString());
    setButtonLook(logo, QStringLiteral("logo"), QStringLiteral("logo"));
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("label_2"));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(18);
    m_title->setFont(titleFont);
    m_title->setIndent(35);
    m_title->setStyleSheet(QString::fromLatin1(TextColour));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A long title is cut by the title rule; it never widens the window.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPushButton *min = barButton(bar, QStringLiteral("min_btn"), 59, 35, tr("min"));
    setButtonLook(min, QStringLiteral("min"), QStringLiteral("min_press"));
    // The spelling sreen_btn matches on_sreen_btn_clicked(); changing one alone breaks the
    // connection.
    m_screen = barButton(bar, QStringLiteral("sreen_btn"), 61, 35, tr("screen"));
    QPushButton *close = barButton(bar, QStringLiteral("close_btn"), 61, 35, tr("exit"));
    setButtonLook(close, QStringLiteral("close"), QStringLiteral("close_press"));
    row->addWidget(logo);
    // The stretch gives the title the width the buttons leave, which the title rule then measures.
    row->addWidget(m_title, 1);
    row->addWidget(min);
    row->addWidget(m_screen);
    row->addWidget(close);
    // m_screen has no look before this call; readSettings() may switch it again.
    showScreenLook(false);
    return bar;
}

QFrame *readPen::buildPageArea()
{
    QFrame *area = pictureFrame(this, QStringLiteral("frame_0"), QStringLiteral("background"));
    auto *row = new QHBoxLayout(area);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(6, 0, 6, 0);
    m_left = new lable(this);
    // lable::mousePressEvent() compares with this exact name; any other name counts as the right
    // page.
    m_left->setObjectName(QStringLiteral("label_left"));
    m_right = new lable(this);
    m_right->setObjectName(QStringLiteral("labe_right"));
    row->addWidget(m_left);
    row->addWidget(m_right);
    return area;
}

QFrame *readPen::buildBottomBar()
{
    QFrame *bar = pictureFrame(this, QStringLiteral("frame_7"), QStringLiteral("down_bg"));
    bar->setMinimumSize(ReaderRules::MinimumWidth - 26, 78);
    auto *rows = new QVBoxLayout(bar);
    rows->setObjectName(QStringLiteral("verticalLayout_1"));
    rows->setContentsMargins(20, 2, 20, 0);

    auto *frame8 = new QFrame(bar);
    frame8->setObjectName(QStringLiteral("frame_8"));
    auto *barRow = new QHBoxLayout(frame8);
    barRow->setObjectName(QStringLiteral("horizontalLayout_8"));
    barRow->setContentsMargins(20, 0, 20, 0);
    m_pageBar = new m_Slider(Qt::Horizontal, frame8);
    m_pageBar->setObjectName(QStringLiteral("pagebar"));
    m_pageBar->setSingleStep(velbrook::pagesPerView);
    m_pageBar->setPageStep(velbrook::pagesPerView);
    m_pageBar->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal{border-image:url(:/images/jd_bg.png);height:36px;}"
        "QSlider::handle:horizontal{border-image:url(:/images/bar.png);width:34px;height:34px;}"));
    // Pages change on release alone, so dragging across many values does not load each page on the
    // way.
    connect(m_pageBar, &m_Slider::sliderRelease, this, &readPen::setVolume);
    barRow->addWidget(m_pageBar);
    rows->addWidget(frame8);

    m_frame3 = new QFrame(bar);
    m_frame3->setObjectName(QStringLiteral("frame_3"));
    auto *buttons = new QHBoxLayout(m_frame3);
    buttons->setObjectName(QStringLiteral("horizontalLayout_6"));
    buttons->setSpacing(3);
    buttons->setContentsMargins(20, 0, 20, 0);

    m_frame1 = new QFrame(m_frame3);
    m_frame1->setObjectName(QStringLiteral("frame_1"));
    // No layout here: 79 + 180 + 79 fills the 338 pixels, so next_btn starts at 79 + 180 = 259.
    m_frame1->setFixedSize(338, 35);
    m_last = barButton(m_frame1, QStringLiteral("last_btn"), 79, 35, tr("last"));
    setButtonLook(m_last, QStringLiteral("last"), QStringLiteral("last_press"), QStringLiteral("last_disable"));
    QFrame *frame6 = pictureFrame(m_frame1, QStringLiteral("frame_6"), QStringLiteral("nav2"));
    frame6->setFixedSize(180, 35);
    m_next = barButton(m_frame1, QStringLiteral("next_btn"), 79, 35, tr("next"));
    setButtonLook(m_next, QStringLiteral("next"), QStringLiteral("next_press"), QStringLiteral("next_disable"));
    m_last->move(0, 0);
    frame6->move(79, 0);
    m_next->move(259, 0);

    // Clicking the number opens the keypad; both showPage() and the typed digits write its text.
    m_pageNumber = barButton(frame6, QStringLiteral("shownum_btn"), 50, 27, QString());
    m_pageNumber->move(30, 4);
    QFont numberFont = m_pageNumber->font();
    numberFont.setPointSize(13);
    m_pageNumber->setFont(numberFont);
    m_pageNumber->setStyleSheet(QStringLiteral("QPushButton{border:none;border-image:url(:/images/input.png);%1}")
                                    .arg(QString::fromLatin1(TextColour)));
    m_total = new QLabel(frame6);
    m_total->setObjectName(QStringLiteral("label_3"));
    m_total->setGeometry(104, 4, 67, 26);
    QFont totalFont = m_total->font();
    totalFont.setPointSize(12);
    m_total->setFont(totalFont);
    m_total->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_total->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/images/total.png);%1}")
                               .arg(QString::fromLatin1(TextColour)));

    auto *frame5 = new QFrame(m_frame3);
    frame5->setObjectName(QStringLiteral("frame_5"));
    frame5->setFixedSize(102, 35);
    m_double = barButton(frame5, QStringLiteral("double_btn"), 51, 35, tr("double"));
    setButtonLook(m_double, QStringLiteral("double"), QStringLiteral("double_press"), QStringLiteral("double_disable"));
    // The view starts with two pages, so only the switch to one page is offered.
    m_double->setEnabled(false);
    m_signal = barButton(frame5, QStringLiteral("signal_btn"), 51, 35, tr("signal"));
    setButtonLook(m_signal, QStringLiteral("signal"), QStringLiteral("signal_press"), QStringLiteral("signal_disable"));
    m_signal->move(51, 0);
    m_mute = barButton(m_frame3, QStringLiteral("mute_btn"), 62, 35, tr("sound"));
    // Gives the new button its first look, so m_mute has to be set before this runs.
    sound_btn_flag(true);

    // Two expanding spacers share the free width, so the page controls sit midway in the space
    // left of the view buttons.
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_frame1);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(frame5);
    buttons->addWidget(m_mute);
    rows->addWidget(m_frame3);
    return bar;
}

// Look and tip change together, so they agree after each signal from the sound panel.
void readPen::sound_btn_flag(bool on)
{
    if (on) {
        setButtonLook(m_mute, QStringLiteral("sound"), QStringLiteral("sound_press"), QStringLiteral("sound_press"));
        m_mute->setToolTip(tr("sound"));
    } else {
        setButtonLook(m_mute, QStringLiteral("mute"), QStringLiteral("mute_press"), QStringLiteral("mute_press"));
        m_mute->setToolTip(tr("mute"));
    }
}

// Sets only the button's look and tip; the window state and velbrook::fullScreenMode are left to
// the caller.
void readPen::showScreenLook(bool fullScreen)
{
    if (fullScreen) {
        setButtonLook(m_screen, QStringLiteral("original"), QStringLiteral("original_press"));
        m_screen->setToolTip(tr("original"));
    } else {
        setButtonLook(m_screen, QStringLiteral("screen"), QStringLiteral("screen_press"));
        m_screen->setToolTip(tr("screen"));
    }
}
