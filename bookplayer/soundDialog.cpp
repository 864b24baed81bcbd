/*
 * Shows a popup column with a volume bar, plus and minus buttons and a mute button, and passes the
 * chosen level to the engine. A button click does not set the engine volume itself: it moves the
 * bar, whose valueChanged signal runs setVolume, and that updates the stored level, the mute
 * state, the icon, the engine and the listeners of soundFlag. The bar clamps to 0..100 and reports
 * back, so m_volume settles on the bar's value after a step.
 */
#include "bookplayer/soundDialog.h"

#include "bookplayer/ButtonLook.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/m_Slider.h"
#include "bookplayer/mp3Player.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const int VolumeStep = 655;   // 100 on the bar is 65500 in the volume word

QPushButton *panelButton(QWidget *parent, const QString &name, const QString &tip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(62, 35);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    return button;
}

void setEngineVolume(int v)
{
    // Without a player the level goes no further than m_volume; with one, 40 becomes 40 x 655 =
    // 26200.
    if (velbrook::player)
        velbrook::player->setVolume(v * VolumeStep);
}
} // namespace

soundDialog::soundDialog(QWidget *parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Set directly, because the bar gets its first value before valueChanged is connected and
    // setVolume does not run during construction.
    setEngineVolume(m_volume);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMinimumSize(62, 220);
    frame->setStyleSheet(QStringLiteral("background-color:rgb(203,173,135);\nborder-radius:5px;\n"));
    outer->addWidget(frame);
    auto *column = new QVBoxLayout(frame);
    column->setObjectName(QStringLiteral("horizontalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *add = panelButton(frame, QStringLiteral("s_add"), tr("addSound"));
    setButtonLook(add, QStringLiteral("sadd"), QStringLiteral("sadd_press"));
    m_bar = new v_Slider(Qt::Vertical, frame);
    m_bar->setObjectName(QStringLiteral("soundbar"));
    m_bar->setFixedSize(62, 110);
    m_bar->setRange(0, 100);
    m_bar->setPageStep(10);
    m_bar->setValue(m_volume);
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->setStyleSheet(QStringLiteral(
        "QSlider::groove:vertical{border-image:url(:/images/s_bar_back.png);width:12px;}"
        "QSlider::handle:vertical{border-image:url(:/images/bar.png);width:34px;height:34px;"
        "margin:0 -11px;}"));
    auto *reduce = panelButton(frame, QStringLiteral("s_reduce"), tr("reduceSound"));
    setButtonLook(reduce, QStringLiteral("sreduce"), QStringLiteral("sreduce_press"));
    m_mute = panelButton(frame, QStringLiteral("mute_btn"), tr("sound"));
    showMuted(false);
    for (QWidget *w : {static_cast<QWidget *>(add), static_cast<QWidget *>(m_bar),
                       static_cast<QWidget *>(reduce), static_cast<QWidget *>(m_mute)})
        column->addWidget(w, 0, Qt::AlignHCenter);
    setFixedSize(62, 222);

    connect(m_bar, &QSlider::valueChanged, this, &soundDialog::setVolume);
    // Pairs the on_..._clicked slots with the buttons by object name, so the buttons must exist by
    // now and a renamed one loses its click.
    QMetaObject::connectSlotsByName(this);
}

void soundDialog::showMuted(bool muted)
{
    if (muted)
        setButtonLook(m_mute, QStringLiteral("smute"), QStringLiteral("smute_press"));
    else
        setButtonLook(m_mute, QStringLiteral("ssound"), QStringLiteral("ssound_press"));
}

void soundDialog::setVolume(int v)
{
    // Level 0 counts as muted however it was reached, by the bar, the minus button or the mute
    // button.
    m_muted = v == 0;
    showMuted(m_muted);
    m_volume = v;
    setEngineVolume(v);
    emit soundFlag(!m_muted);
}

void soundDialog::on_s_add_clicked()
{
    // From 95 this gives 105; the bar clamps it to 100 and setVolume writes 100 back.
    if (m_volume < 99)
        m_volume += 10;
    m_bar->setValue(m_volume);
}

void soundDialog::on_s_reduce_clicked()
{
    if (m_volume > 0)
        m_volume -= 10;
    m_bar->setValue(m_volume);
}

void soundDialog::on_mute_btn_clicked()
{
    if (m_muted) {
        m_muted = false;
        // If the bar was dragged to 0 instead, this is the level saved by the last mute click, or
        // 40 before the first.
        m_bar->setValue(m_savedVolume);
        showMuted(false);
        m_mute->setToolTip(tr("sound"));
    } else {
        m_muted = true;
        // Read before the bar drops to 0, or unmuting would bring back silence.
        m_savedVolume = m_bar->value();
        m_bar->setValue(0);
        showMuted(true);
        m_mute->setToolTip(tr("mute"));
    }
    emit soundFlag(!m_muted);
}
