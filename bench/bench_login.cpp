// The login as a teacher feels it: an offline login from the button to the shown user
// card, and the longest stall of the GUI thread while an online login waits for a cloud
// that holds its answer.
#include "bench/BenchCloud.h"
#include "bench/BenchDeskFolder.h"
#include "bench/BenchMain.h"
#include "cloud/CloudApi.h"
#include "cloud/LoginDialog.h"
#include "cloud/MonitorThread.h"
#include "cloud/UserWidget.h"
#include "cloud/dataBaseConn.h"
#include "cloud/desStringCipher.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "platform/InstallSettings.h"
#include "platform/PromptService.h"
#include "platform/RegistryStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

bool tiny()
{
    return qEnvironmentVariable("KOVA_BENCH_TINY") == QLatin1String("1");
}

// A fresh application folder with a desktop panel whose default portal is `portal`.
class Place
{
public:
    explicit Place(const QString &portal)
    {
        // The panel's autostart entry stays in this folder.
        benchDeskFolder(m_dir, portal.toUtf8());
        CloudApi::setDomainName(QStringLiteral("http://") + portal);
        GlobalMonitorThread = &m_monitor;
        // "Confirm the log out?": sure.
        PromptService::setResponder([](const PromptRequest &) { return QVariant(1); });
    }
    ~Place()
    {
        desk.reset();
        PromptService::setResponder(nullptr);
        GlobalMonitorThread = nullptr;
    }
    void openDesk()
    {
        desk = std::make_unique<DeskTopWidget>();
        desk->show();
        QCoreApplication::processEvents();
    }
    void type(const QString &name, const QString &password)
    {
        LoginDialog *dialog = desk->loginDialog();
        dialog->findChild<QComboBox *>(QStringLiteral("m_nameEdit"))->setEditText(name);
        dialog->findChild<QLineEdit *>(QStringLiteral("m_passwordEdit"))->setText(password);
    }
    void click() { desk->loginDialog()->findChild<QPushButton *>(QStringLiteral("m_link"))->click(); }
    bool cardShown() const { return desk->userWidget()->isVisible(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    std::unique_ptr<DeskTopWidget> desk;

private:
    QTemporaryDir m_dir;
    MonitorThread m_monitor;
};

// Spins the event loop until done() or the deadline; answers the longest single turn.
template <typename Done>
qint64 spin(Done done, int deadlineMs, bool *reached)
{
    QElapsedTimer total, turn;
    total.start();
    qint64 longest = 0;
    *reached = false;
    while (total.elapsed() < deadlineMs) {
        if (done()) {
            *reached = true;
            break;
        }
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = qMax(longest, turn.nsecsElapsed());
    }
    return longest;
}

void BM_OfflineLoginToCard(benchmark::State &state)
{
    Place place(QStringLiteral("127.0.0.1:1"));
    {
        USERINFO user;
        user.clear();
        user.UserID = QStringLiteral("10002");
        user.UserName = QStringLiteral("teacher");
        user.UserRealname = QStringLiteral("王芳");
        user.UserType = QStringLiteral("2");
        dataBaseConn conn;
        conn.saveUser(user, encipherPassword(QStringLiteral("123456")));
        QDir().mkpath(place.file(QStringLiteral("conf")));
        QSettings(LoginDialog::settingsFile(), QSettings::IniFormat).setValue(QStringLiteral("LOGIN/teacher"), QStringLiteral("0"));
    }
    place.openDesk();
    for (auto _ : state) {
        place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
        QElapsedTimer clock;
        clock.start();
        place.click();
        bool shown = false;
        spin([&] { return place.cardShown(); }, 5000, &shown);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!shown) {
            state.SkipWithError("the card did not show");
            break;
        }
        place.desk->UserLogout();
    }
}

void BM_OnlineLoginGuiStall(benchmark::State &state)
{
    const BenchCloud cloud;
    if (cloud.url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    Place place(cloud.url().mid(7));
    dataBaseConn startup;   // the program opens its database at start-up
    place.openDesk();
    qint64 first = -1;
    qint64 worst = 0;
    for (auto _ : state) {
        cloud.setFault(QStringLiteral("userLogin"), QStringLiteral("no-answer"));
        place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
        QElapsedTimer clock;
        clock.start();
        place.click();
        bool unused = false;
        // The cloud holds its answer for a while, then answers.
        qint64 longest = spin([] { return false; }, tiny() ? 50 : 300, &unused);
        cloud.setFault(QStringLiteral("userLogin"), QStringLiteral("none"));
        bool shown = false;
        longest = qMax(longest, spin([&] { return place.cardShown(); }, 20000, &shown));
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        // What the card left for later turns (its picture's load) counts too.
        longest = qMax(longest, spin([] { return false; }, tiny() ? 20 : 200, &unused));
        if (!shown) {
            state.SkipWithError("the card did not show");
            break;
        }
        if (first < 0)
            first = longest;
        else
            worst = qMax(worst, longest);
        place.desk->UserLogout();
    }
    // The first login of the process also starts the web engine for the user's picture.
    state.counters["first_login_stall_ms"] = first / 1e6;
    state.counters["longest_stall_ms"] = worst / 1e6;
}

}

BENCHMARK(BM_OfflineLoginToCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(tiny() ? 1 : 20);
BENCHMARK(BM_OnlineLoginGuiStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(tiny() ? 1 : 10);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("KOVA_SHM_PREFIX"))
        qputenv("KOVA_SHM_PREFIX", "bench_login_");
    registerProgramResources();
    return runGuiBenchmarks<QApplication>(argc, argv);
}
