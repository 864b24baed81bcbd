#include "cloud/CloudApi.h"
#include "cloud/NetInterfaceLibrary.h"
#include "cloud/ServiceReply.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"

#include <QFile>

#include <memory>
#include <thread>

namespace {

bool netInterfaceMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libTessaron_NetInterface");
}

}

// The core does not link the web-service library: setting the domain at start loads
// nothing, and the first call, on whatever thread, loads it with that domain.
class tst_netinterfacelibrary : public QObject
{
    Q_OBJECT
private slots:
    void firstCallLoadsTheLibraryWithTheDomainSetBefore();
};

void tst_netinterfacelibrary::firstCallLoadsTheLibraryWithTheDomainSetBefore()
{
    LocalCloud cloud;
    QVERIFY2(cloud.isRunning(), qPrintable(cloud.errorText()));
    QVERIFY(!netInterfaceMapped());
    // A domain set twice before the load: the later one holds.
    CloudApi::setDomainName(QStringLiteral("http://127.0.0.1:1"));
    CloudApi::setDomainName(cloud.url());
    QVERIFY(!netInterfaceMapped());

    // The start-up update check makes the first call on its own thread.
    QByteArray answer;
    std::thread caller([&answer] { answer = NetInterface::wsapi_getWebLinks(); });
    caller.join();
    QVERIFY(ServiceReply::fromLibrary(answer.constData()).succeeded());
    QCOMPARE(cloud.log(QStringLiteral("getWebLinks")).size(), 1);
    QVERIFY(netInterfaceMapped());
    QVERIFY(NetInterface::available());
    QVERIFY(NetInterface::failure().isEmpty());

    // Once loaded, a new domain goes straight to the library.
    CloudApi::setDomainName(QStringLiteral("http://127.0.0.1:1"));
    QVERIFY(!ServiceReply::fromLibrary(NetInterface::wsapi_getWebLinks()).succeeded());
    QCOMPARE(cloud.log(QStringLiteral("getWebLinks")).size(), 1);
}

KOVA_TEST_MAIN(tst_netinterfacelibrary)
#include "tst_netinterfacelibrary.moc"
