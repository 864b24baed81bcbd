/*
 * Keeps the recording settings in an INI file and lets the user edit them in a frameless dialog.
 * The static functions open the file anew on each call and need no dialog, while a dialog copies
 * the file into its public members once, during construction. From there the values go into the
 * widgets; collectSettings() brings them back into the members before they are written. Ok, apply
 * and a yes on closing all save through loadOrSaveSettings(false).
 */
#include "recording/RecordSettingDialog.h"

#include "board/MessageBoxCount.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
const char RecordRatioKey[] = "ratio";
const char RecordBorderKey[] = "isShowBorder";
const char RecordCameraKey[] = "isOpenCamera";

const char RecordListStyle[] =
    "QListWidget{background-color: rgb(232, 232, 232);}"
    "QListWidget::item:selected{background-color: rgb(13, 75, 1); color: white;}"
    "QListWidget::item:hover{background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,"
    " stop: 0 #e7effd, stop: 1 #cbdaf1); border: 1px solid red;}";

// ReadWrite creates a missing file and leaves the content of an existing one alone. It makes no
// directories, so a path in a missing folder gives false.
bool recordSettingsCreate(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    file.close();
    return true;
}

// The values reach the disk at the latest when the local QSettings is destroyed on return, so a
// reader that opens the file afterwards finds all three.
void recordSettingsWrite(const QString &path, int ratio, bool border, bool camera)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QLatin1String(RecordRatioKey), ratio);
    settings.setValue(QLatin1String(RecordBorderKey), border);
    settings.setValue(QLatin1String(RecordCameraKey), camera);
}

// The coordinates are relative to the parent, here the white page, not to the dialog.
void placeOnPage(QWidget *widget, int y)
{
    widget->setGeometry(125, y, 189, 16);
}
}

bool RecordSettingDialog::ensureSettingsFile()
{
    // Only existence counts: an existing file that lacks keys is not filled up with defaults.
    if (QFile::exists(RecordSettingFile))
        return true;
    if (!recordSettingsCreate(RecordSettingFile))
        return false;
    recordSettingsWrite(RecordSettingFile, 1, false, false);
    return true;
}

// A missing key or a value that is no number reads as 0, as does a file that could not be created.
// Callers must therefore expect 0 besides 1 to 3.
int RecordSettingDialog::readRatio()
{
    ensureSettingsFile();
    return QSettings(RecordSettingFile, QSettings::IniFormat).value(QLatin1String(RecordRatioKey)).toInt();
}

bool RecordSettingDialog::readIsOpenCamera()
{
    ensureSettingsFile();
    return QSettings(RecordSettingFile, QSettings::IniFormat).value(QLatin1String(RecordCameraKey)).toBool();
}

void RecordSettingDialog::writeRatio(int ratio)
{
    // Comes first so that a new file gets all three keys; setValue alone would create one holding
    // just the ratio. In an existing file the other two keys keep their values.
    ensureSettingsFile();
    QSettings(RecordSettingFile, QSettings::IniFormat).setValue(QLatin1String(RecordRatioKey), ratio);
}

RecordSettingDialog::RecordSettingDialog(QWidget *parent)
    : QDialog(parent)
    , m_settingsFile(RecordSettingFile)
{
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowTitle(tr("setting"));
    setFixedSize(480, 290);
    // Without a frame the system offers no title bar to drag, which is why the mouse handlers
    // below move the window.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setStyleSheet(QStringLiteral("QDialog\n{\n\tbackground-color: rgb(13, 75, 1);\n}\n"));
    // The layout and the connections use the widget pointers, so the widgets have to be built
    // first.
    buildWidgets();
    buildLayout();

    connect(m_closeButton, &QPushButton::clicked, this, &RecordSettingDialog::sltClose);
    connect(m_ok, &QPushButton::clicked, this, &RecordSettingDialog::sltOk);
    connect(m_cancel, &QPushButton::clicked, this, &RecordSettingDialog::sltCancel);
    connect(m_apply, &QPushButton::clicked, this, &RecordSettingDialog::sltApply);
    connect(m_list, &QListWidget::currentRowChanged, this, &RecordSettingDialog::sltSetComponentState);
    // The casts give the radio buttons and check boxes one common type for the list. The signal is
    // clicked, not toggled, so setChecked() calls made while loading do not count as a change by
    // the user.
    for (QAbstractButton *choice : {static_cast<QAbstractButton *>(m_fourThree),
                                    static_cast<QAbstractButton *>(m_sixteenNine),
                                    static_cast<QAbstractButton *>(m_fullScreen),
                                    static_cast<QAbstractButton *>(m_showBorder),
                                    static_cast<QAbstractButton *>(m_openCamera)})
        connect(choice, &QAbstractButton::clicked, this, &RecordSettingDialog::sltSaveCurSettings);

    // Loading fills the members only; the next call shows them in the widgets, so the two cannot
    // change places.
    loadOrSaveSettings(true);
    sltSetComponentState();
}

QPushButton *RecordSettingDialog::wordButton(const QString &text)
{
    auto *button = new QPushButton(text, this);
    // The object name is the translated text, so looking a button up by name depends on the
    // language in use.
    button->setObjectName(text);
    button->setFixedSize(87, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(text);
    return button;
}

void RecordSettingDialog::buildWidgets()
{
    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFixedSize(35, 20);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setToolTip(tr("close"));
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{border-image: url(:/images/recSettingcloseBtn.png);}"
        "QPushButton:hover{border-image: url(:/images/recSettingcloseBtn_h.png);}"
        "QPushButton:pressed{border-image: url(:/images/recSettingcloseBtn_p.png);}"));

    m_list = new QListWidget(this);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Passing the list as parent appends the item and gives the list ownership. It is the sole
    // row, so row 0 is the record page.
    auto *item = new QListWidgetItem(tr("record setting"), m_list);
    item->setSizeHint(QSize(120, 25));
    item->setTextAlignment(Qt::AlignCenter);
    m_list->setFixedSize(120, 210);
    m_list->setStyleSheet(QLatin1String(RecordListStyle));

    m_header = new QLabel(tr("RecordSettingDialog header"), this);
    m_header->setStyleSheet(QStringLiteral("color: rgb(232, 232, 232); font: 9pt \"微软雅黑\";"));

    m_page = new QLabel(this);
    m_page->setFixedSize(354, 208);
    m_page->setStyleSheet(QStringLiteral("background-color: white;"));
    // The three radio buttons share m_page as parent, which makes them exclusive: checking one
    // unchecks the others without a button group.
    m_fourThree = new QRadioButton(tr("4:3"), m_page);
    m_sixteenNine = new QRadioButton(tr("16:9"), m_page);
    m_fullScreen = new QRadioButton(tr("fullScreen"), m_page);
    m_showBorder = new QCheckBox(tr("show border"), m_page);
    m_openCamera = new QCheckBox(tr("openCamera"), m_page);
    placeOnPage(m_fourThree, 40);
    placeOnPage(m_sixteenNine, 70);
    placeOnPage(m_fullScreen, 100);
    placeOnPage(m_showBorder, 140);
    // Shares y = 140 with the border box, which is hidden just below, so the two never show on top
    // of each other.
    placeOnPage(m_openCamera, 140);
    // The user cannot reach this box, but it still carries the stored border value: it is set on
    // loading and read back by collectSettings().
    m_showBorder->setEnabled(false);
    m_showBorder->hide();

    m_ok = wordButton(tr("ok"));
    m_cancel = wordButton(tr("cancel"));
    m_apply = wordButton(tr("apply"));
    m_apply->setEnabled(false);
}

void RecordSettingDialog::buildLayout()
{
    // The expanding spacers push the close button and the row of word buttons to the right edge.
    m_titleSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_buttonSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(m_header);
    titleRow->addItem(m_titleSpacer);
    titleRow->addWidget(m_closeButton);
    auto *middleRow = new QHBoxLayout;
    middleRow->setSpacing(0);
    middleRow->addWidget(m_list);
    middleRow->addWidget(m_page);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addItem(m_buttonSpacer);
    buttonRow->addWidget(m_ok);
    buttonRow->addWidget(m_cancel);
    buttonRow->addWidget(m_apply);
    buttonRow->addSpacing(5);
    buttonRow->setContentsMargins(0, 4, 0, 6);
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addLayout(titleRow);
    pageLayout->addLayout(middleRow);
    pageLayout->addLayout(buttonRow);
}

void RecordSettingDialog::collectSettings()
{
    // With none of the three checked, ratio keeps its former value.
    if (m_fourThree->isChecked())
        ratio = 1;
    else if (m_sixteenNine->isChecked())
        ratio = 2;
    else if (m_fullScreen->isChecked())
        ratio = 3;
    isShowBorder = m_showBorder->isChecked();
    isOpenCamera = m_openCamera->isChecked();
}

void RecordSettingDialog::loadOrSaveSettings(bool load)
{
    const bool present = QFile::exists(m_settingsFile);
    if (!load) {
        collectSettings();
        // A file that has vanished since loading is not created again; the choices then live on in
        // the members only.
        if (present)
            recordSettingsWrite(m_settingsFile, ratio, isShowBorder, isOpenCamera);
        return;
    }
    if (present) {
        QSettings settings(m_settingsFile, QSettings::IniFormat);
        ratio = settings.value(QLatin1String(RecordRatioKey)).toInt();
        isShowBorder = settings.value(QLatin1String(RecordBorderKey)).toBool();
        isOpenCamera = settings.value(QLatin1String(RecordCameraKey)).toBool();
        return;
    }
    // First use without a file: isOpenCamera is not set here and goes in as the false it was
    // initialised with. The members hold these defaults even when the file cannot be created.
    ratio = 1;
    isShowBorder = true;
    if (recordSettingsCreate(m_settingsFile))
        recordSettingsWrite(m_settingsFile, ratio, isShowBorder, isOpenCamera);
}

void RecordSettingDialog::sltSaveCurSettings(bool checked)
{
    if (checked) {
        collectSettings();
        modified = true;
    }
    m_apply->setEnabled(true);
}

void RecordSettingDialog::sltSetComponentState(int)
{
    // Selecting row 0 emits currentRowChanged, which enters this slot a second time. That nested
    // call finds row 0 current and goes straight on to the widgets, so the recursion ends after
    // one level.
    if (m_list->count() > 0 && m_list->currentRow() != 0)
        m_list->setCurrentRow(0);
    if (m_list->currentRow() != 0)
        return;
    // 2 picks 16:9 and 3 the full screen; anything else, such as the 0 of a missing key, falls
    // back to 4:3.
    QRadioButton *shape = ratio == 2 ? m_sixteenNine : ratio == 3 ? m_fullScreen : m_fourThree;
    shape->setChecked(true);
    if (isShowBorder)
        m_showBorder->setChecked(true);
    if (isOpenCamera)
        m_openCamera->setChecked(true);
}

void RecordSettingDialog::sltClose()
{
    if (modified) {
        // The flag is raised only while the question is open. Both answers lead to close(); no
        // merely skips the writing.
        setMessageBoxActive(true);
        const auto answer = PromptService::message(
            this, QMessageBox::Warning, tr("warning"),
            tr("If you need to save the Settings you just modified?"),
            QMessageBox::Yes | QMessageBox::No);
        setMessageBoxActive(false);
        if (answer == QMessageBox::Yes)
            loadOrSaveSettings(false);
    }
    close();
}

void RecordSettingDialog::sltOk()
{
    loadOrSaveSettings(false);
    close();
}

void RecordSettingDialog::sltCancel()
{
    // Neither asks nor writes. Members already changed by clicks are not restored, but the file
    // keeps its old values.
    close();
}

void RecordSettingDialog::sltApply()
{
    loadOrSaveSettings(false);
    m_apply->setEnabled(false);
}

void RecordSettingDialog::sltApplySettings()
{
    // Unlike sltApply(), a missing file here also leaves the members untouched, and the apply
    // button keeps its state.
    if (QFile::exists(m_settingsFile))
        loadOrSaveSettings(false);
}

void RecordSettingDialog::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(event, this);
}

void RecordSettingDialog::mouseMoveEvent(QMouseEvent *event)
{
    QPoint corner;
    // The corner is used only when the drag helper reports a move.
    if (m_drag.move(event, &corner))
        move(corner);
}

void RecordSettingDialog::mouseReleaseEvent(QMouseEvent *event)
{
    QPoint corner;
    // The corner is dropped here: the window stays where the last move event put it.
    m_drag.release(event, &corner);
}
