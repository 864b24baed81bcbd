/*
 * Builds the login form and the busy cover that lies over it, and answers the form's links, check
 * boxes and keys. The constructor creates the controls before it fills in the remembered names.
 * The Login button, Return in an edit box and autoLogin all lead to sltLogin, and showBusy then
 * lays the cover with its Cancel button over the form. Threads started for a login or a network
 * check are children of the dialog, which is how the destructor finds them.
 */
#include "cloud/LoginDialog.h"

#include "cloud/CheckNetThread.h"
#include "cloud/DeskPanel.h"
#include "cloud/LoginThread.h"
#include "cloud/ReachabilityProbe.h"
#include "cloud/isNetworkReachable.h"
#include "desktop/deskMsgBar.h"
#include "main/ProgramGlobals.h"
#include "platform/MessageBus.h"
#include "platform/PromptService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QUrl>

// postToPanel addresses the board panel by this exact text, so the listening side must use the
// same one.
const QString LoginDialog::PanelWindowTitle = QStringLiteral("REDIZIZODEDADE2.8");

LoginDialog::LoginDialog(DeskPanel *desk, QWidget *parent)
    : QLabel(parent)
    , m_desk(desk)
    , m_settings(std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat))
    , m_background(QStringLiteral(":/images/bg.png"))
    , m_probe([](const QString &address) { return isNetworkReachable(address); })
{
    m_offlineUser.clear();
    setWindowTitle(tr("cloud user login"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing this window does not count as closing the application's last window, so it cannot
    // end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(192, 560);

    // This watcher is not started yet; freshWatcher hands it out for the first check instead of
    // making another.
    m_checkThread = new CheckNetThread;
    m_checkThread->setParent(this);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &LoginDialog::sltTimerStop);
    // The controls must exist before the loop below adds names. They are already connected, so the
    // first name added, which the combo box selects, runs the name slots at once.
    buildControls();

    writeLoginSetting(QStringLiteral("APPLICATION"), QStringLiteral("apppath"),
                      QCoreApplication::applicationFilePath());
    loadPortalBaseUrl();
    for (const QString &name : loadKnownUsers()) {
        m_nameEdit->addItem(name);
        m_nameEdit->setItemData(m_nameEdit->count() - 1, QSize(168, 18), Qt::SizeHintRole);
    }
}

// Threads that were given up or replaced keep the dialog as parent, so they are found here even
// after m_loginThread and m_checkThread have let go of them.
LoginDialog::~LoginDialog()
{
    // Threads still inside a cloud call end with the library's own time-outs; each
    // waits for its run as it goes, before the dialog's members do.
    for (QThread *thread : findChildren<QThread *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A watcher is told to stop before its delete waits for it; login and probe threads simply
        // run to their end.
        if (auto *watcher = qobject_cast<CheckNetThread *>(thread))
            watcher->stop();
        delete thread;
    }
}

QPushButton *LoginDialog::linkButton(const QString &name, const QRect &geometry)
{
    auto *button = new QPushButton(this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    // Without focus the button leaves the cursor in the edit box when it is clicked, and Tab
    // passes over it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A check box on the picture of its caption.
QCheckBox *LoginDialog::pictureCheckBox(const QString &name, const QString &picture, const QPoint &at)
{
    auto *caption = new QLabel(this);
    caption->setPixmap(QPixmap(picture));
    caption->setGeometry(QRect(at, QSize(68, 13)));
    // The box is a child of the caption, so its position counts from the caption's corner. Only
    // the left 14 of the 68 pixels react to a click; the rest is picture.
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    box->setGeometry(0, 0, 14, 13);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

void LoginDialog::buildControls()
{
    m_loginLabel = new QLabel(tr("User login"), this);
    m_loginLabel->setObjectName(QStringLiteral("loginLabel"));
    m_loginLabel->setGeometry(18, 172, 78, 20);

    m_nameEdit = new QComboBox(this);
    m_nameEdit->setObjectName(QStringLiteral("m_nameEdit"));
    m_nameEdit->setEditable(true);
    // Return in the editable box must not add the typed name to the list, which holds remembered
    // users only.
    m_nameEdit->setInsertPolicy(QComboBox::NoInsert);
    m_nameEdit->setGeometry(14, 216, 168, 32);
    connect(m_nameEdit, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LoginDialog::sltNameeditorChanged);
    connect(m_nameEdit, &QComboBox::editTextChanged, this, &LoginDialog::sltNameeditChanged);

    m_enrolBtn = linkButton(QStringLiteral("m_enrolBtn"), QRect(128, 198, 48, 14));
    m_enrolBtn->setText(tr("Register"));
    connect(m_enrolBtn, &QPushButton::clicked, this, &LoginDialog::sltEnrol);

    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("m_passwordEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setGeometry(14, 260, 168, 32);
    // A password typed by hand is never taken for the stored enciphered text.
    connect(m_passwordEdit, &QLineEdit::textEdited, this, [this] { m_passwordFromStore = false; });

    m_forgetButton = linkButton(QStringLiteral("m_forgetButton"), QRect(16, 354, 60, 14));
    m_forgetButton->setText(tr("Forgot?"));
    connect(m_forgetButton, &QPushButton::clicked, this, &LoginDialog::sltForget);

    m_saveMyPasswordChkBox = pictureCheckBox(QStringLiteral("m_saveMyPasswordChkBox"),
                                             QStringLiteral(":/images/savePwd.png"), QPoint(20, 308));
    connect(m_saveMyPasswordChkBox, &QCheckBox::stateChanged, this, &LoginDialog::sltSavepasswdChanged);
    m_autoLoginChkBox = pictureCheckBox(QStringLiteral("m_autoLoginChkBox"),
                                        QStringLiteral(":/images/autoLogin.png"), QPoint(108, 308));
    connect(m_autoLoginChkBox, &QCheckBox::stateChanged, this, &LoginDialog::sltAutologinChanged);

    m_link = new QPushButton(tr("Login"), this);
    m_link->setObjectName(QStringLiteral("m_link"));
    m_link->setGeometry(96, 340, 86, 28);
    m_link->setDefault(true);
    m_link->setFocusPolicy(Qt::NoFocus);
    connect(m_link, &QPushButton::clicked, this, &LoginDialog::sltLogin);

    auto *photo = new QLabel(this);
    photo->setPixmap(QPixmap(QStringLiteral(":/images/photo.png")));
    photo->setGeometry(18, 30, 156, 92);

    // The combo box and the line edit inside it are separate objects that both receive events, so
    // each needs the filter.
    for (QWidget *box : {static_cast<QWidget *>(m_nameEdit), static_cast<QWidget *>(m_nameEdit->lineEdit()),
                         static_cast<QWidget *>(m_passwordEdit)})
        box->installEventFilter(this);
    buildBusyOverlay();
}

namespace {
const char LoginCoverPicture[] = ":/images/logining_bg.png";
}

void LoginDialog::buildBusyOverlay()
{
    // Only the cover's size now; its picture is decoded when a login first shows it.
    const QSize cover = QImageReader(QString::fromLatin1(LoginCoverPicture)).size();
    m_loginingLabel = new QLabel(this);
    // When the picture's size cannot be read, the cover takes the whole dialog, 192 by 560, so the
    // controls are still hidden during a login.
    m_loginingLabel->setGeometry(QRect(QPoint(0, 0), cover.isValid() ? cover : size()));

    m_loadingMovieLabel = new QLabel(m_loginingLabel);
    m_loadingMovieLabel->setObjectName(QStringLiteral("m_loadingMovieLabel"));
    m_loadingMovieLabel->setGeometry(31, 136, 130, 74);
    m_movie = new QMovie(QStringLiteral(":/images/loading.gif"), QByteArray(), this);
    m_loadingMovieLabel->setMovie(m_movie);

    // The button belongs to the cover and therefore shows and hides with it.
    m_cancle = new QPushButton(tr("Cancel"), m_loginingLabel);
    m_cancle->setObjectName(QStringLiteral("m_cancle"));
    m_cancle->move(53, 340);
    m_cancle->setFixedSize(86, 28);
    m_cancle->setDefault(true);
    m_cancle->setFocusPolicy(Qt::NoFocus);
    connect(m_cancle, &QPushButton::clicked, this, &LoginDialog::sltCancel);
    m_loginingLabel->hide();
}

// Goes through sltLogin like a click, so an empty name or password ends in the same message and a
// login already running is not disturbed.
void LoginDialog::autoLogin()
{
    if (m_autoLoginChkBox->isChecked())
        sltLogin();
}

void LoginDialog::showBusy(bool busy)
{
    if (busy) {
        // The pixmap is null only until the picture has been loaded, so later logins reuse it.
        if (m_loginingLabel->pixmap(Qt::ReturnByValue).isNull())
            m_loginingLabel->setPixmap(QPixmap(QString::fromLatin1(LoginCoverPicture)));
        m_loginingLabel->show();
        // Raised above its siblings, the cover keeps the mouse off the form. The keyboard focus
        // may stay in an edit box, so Return can still reach eventFilter.
        m_loginingLabel->raise();
        m_movie->start();
    } else {
        m_loginingLabel->hide();
        m_movie->stop();
    }
}

QString LoginDialog::findPanelWindow()
{
    return PanelWindowTitle;
}

// A message nobody receives is only logged; the login goes on without the board panel.
void LoginDialog::postToPanel(quint32 message)
{
    if (!MessageBus::post(findPanelWindow(), message, 0, 0))
        qDebug() << "[login] message" << message << "not delivered: no board panel listens";
}

void LoginDialog::showMessage(const QString &text)
{
    auto *box = new deskMsgBar(this, 0, QStringLiteral(":/images/MsgBar.png"), text, 0);
    PromptService::exec(box, text);
    delete box;
}

// Puts the current PortalBaseUrl in place of %1. The address is read at the click, so the link
// follows the school portal after a login and the default portal after a failed one.
void LoginDialog::openPortalPage(const QString &pageTemplate)
{
    const QString address = pageTemplate.arg(QString(PortalBaseUrl));
    if (QDesktopServices::openUrl(QUrl(address)))
        return;
    // Nothing here lets the user pick another program; the message must do.
    showMessage(tr("\n\nPlease select the appropriate browser.\n"));
}

void LoginDialog::sltEnrol()
{
    openPortalPage(tr("%1/user/register/reg_type.php"));
}

void LoginDialog::sltForget()
{
    openPortalPage(tr("%1/user/find/find_pass.php"));
}

// Together with sltSavepasswdChanged this keeps one rule: auto login is never ticked without the
// saved password. Ticking auto login ticks the other box, whose slot then finds it ticked and does
// nothing, so the two slots cannot chase each other.
void LoginDialog::sltAutologinChanged()
{
    if (m_autoLoginChkBox->isChecked())
        m_saveMyPasswordChkBox->setChecked(true);
}

void LoginDialog::sltSavepasswdChanged()
{
    if (!m_saveMyPasswordChkBox->isChecked())
        m_autoLoginChkBox->setChecked(false);
}

// Return and keypad Enter act as Login, or as Cancel while a login runs. Both are swallowed, so
// the boxes do not handle them a second time. Mouse moves are swallowed too, which means that
// dragging over the text selects nothing.
bool LoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_loginRunning)
                sltCancel();
            else
                sltLogin();
            return true;
        }
    } else if (event->type() == QEvent::MouseMove) {
        return true;
    }
    return QLabel::eventFilter(watched, event);
}

// Replaces the label's own painting, so a text or pixmap set on the dialog itself would not
// appear. Pixmaps loaded by name come from Qt's pixmap cache, which spares decoding the file at
// each repaint.
void LoginDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, QPixmap(m_background));
}
