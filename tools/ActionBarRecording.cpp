// The action bar's recording panel: its glide, its buttons' states and the clock.
#include "tools/ActionBar.h"

#include "tools/LoadFileBar.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
const int DaySeconds = 86400;

// Pads with zeros to two digits but never cuts: 7 gives "07". clockText passes at most 59, so each
// field of the clock stays two wide.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
}

// For 3725 the parts are 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so the text is
// "01:02:05". A whole day wraps: 90000 leaves 3600 and reads "01:00:00".
QString ActionBar::clockText(int seconds)
{
    const int s = qMax(0, seconds) % DaySeconds;   // a clock set back reads as zero
    return twoDigits(s / 3600) + QLatin1Char(':') + twoDigits(s / 60 % 60) + QLatin1Char(':')
           + twoDigits(s % 60);
}

void ActionBar::setTimeSource(std::function<qint64()> now)
{
    m_now = std::move(now);
}

QString ActionBar::clockLabelText() const
{
    return m_clockLabel->text();
}

void ActionBar::slotRecordGlide(bool open)
{
    if (open) {
        startGlide(&ActionBar::slotRecord);
        return;
    }
    // Closing is a single jump to the resting place, without frames.
    m_exportFile->move(356, 17);
    setBackground(QStringLiteral(":/images/backgroundimage_1.png"));
    m_recordPanel->hide();
    update();
}

void ActionBar::slotRecord(int frame)
{
    setFixedSize(21 * frame + 312, 58);
    // At frame 1 the width would be 17 - 23 = -6, so the panel keeps its old size; frame 2 gives
    // the first usable width, 11.
    if (17 * frame - 23 > 0) {
        m_recordPanel->setFixedSize(17 * frame - 23, 30);
        m_recordPanel->move(332, 13);
    }
    m_exportFile->move(17 * frame + 317, 17);
    setBackground(QStringLiteral(":/images/backgroundimage_2.png"));
    m_recordPanel->show();
    update();
}

void ActionBar::showRecordingButtons(bool started)
{
    // False changes nothing; it doesn't bring the start button back.
    if (!started)
        return;
    m_startRecord->hide();
    m_pauseRecord->show();
    m_continueRecord->hide();
}

void ActionBar::slotStartRecordBtn()
{
    m_stopRecord->show();
    m_cloudUp->hide();
    m_startTime = m_now();
    m_elapsed = 0;
}

void ActionBar::slotPauseRecordBtn()
{
    m_startRecord->hide();
    m_pauseRecord->hide();
    m_continueRecord->show();
    m_running = false;
    if (m_clockTimer->isActive())
        m_clockTimer->stop();
    // The second the pause began in counts as recorded.
    m_accumulated = m_elapsed + 1;
}

void ActionBar::slotContinueRecordBtn()
{
    m_startRecord->hide();
    m_pauseRecord->show();
    m_continueRecord->hide();
    m_running = true;
    // Measuring restarts here, so the time spent paused isn't counted; the seconds from before the
    // pause are in m_accumulated.
    m_startTime = m_now();
    m_clockTimer->start(1000);
}

void ActionBar::slotStopRecord()
{
    m_startRecord->show();
    m_pauseRecord->hide();
    m_continueRecord->hide();
    m_running = false;
    m_clockTimer->stop();
    // Must run before m_accumulated is cleared, so that m_elapsed keeps the full recorded time.
    // The text it writes is replaced by zeros right after.
    sltUpdateTimerlabel();
    m_clockLabel->setText(QStringLiteral("00:00:00"));
    m_accumulated = 0;
    m_stopRecord->hide();
    m_cloudUp->show();
}

void ActionBar::sltCloudUpLoad()
{
    m_stopRecord->hide();
    m_cloudUp->show();
}

void ActionBar::sltUpdateTimerlabel()
{
    // The division drops the unfinished second: 2500 ms after continuing, with 10 s accumulated,
    // gives 12.
    m_elapsed = int((m_now() - m_startTime) / 1000) + m_accumulated;
    m_clockLabel->setText(clockText(m_elapsed));
}

void ActionBar::sltWebexRec(bool started)
{
    if (started && m_record->isChecked())
        m_record->setChecked(false);
}
