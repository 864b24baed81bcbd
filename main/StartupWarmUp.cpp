#include "main/StartupWarmUp.h"

#include "cloud/NetInterfaceLibrary.h"
#include "platform/SharedModule.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSqlDatabase>

namespace {
// Through the loader: the platform plugin loads the library later anyway, and this way
// loading it is off the GUI thread too.
void readFontConfiguration()
{
    SharedModule fontConfig;
    if (!fontConfig.load(QStringLiteral("libfontconfig.so.1")))
        return;
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(fontConfig.resolve("FcInit")))
        init();
}

void warmQt()
{
    (void)QFontDatabase().families();
    (void)QImageReader::supportedImageFormats();
    // Loads the driver plugin and its library; the connection itself is the caller's.
    const QString name = QStringLiteral("kova-startup-warm-up");
    (void)QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QSqlDatabase::removeDatabase(name);
}

// The larger pictures the desktop panel, the login and the action bar set by name when
// they are built. One missing from here is only decoded on the GUI thread.
const char *const FirstScreenPictures[] = {
    ":/images/background.png", ":/images/logining_bg.png", ":/images/waitMyDesk.png",
    ":/images/userBack.png", ":/images/usericon.png", ":/images/noRestip.png", ":/images/page_bk.png",
    ":/images/prompt_bk.png", ":/images/setupBk.png", ":/images/backgroundimage_1.png",
    ":/images/tabBack1.png", ":/images/resSearch.png", ":/images/searchBK.png", ":/images/floatBtn.png",
    ":/images/mypagebrowse.png", ":/images/photo.png"};

// Bytes low first, each as its low then its high hex digit: how the pixmap cache key
// spells numbers.
template <typename T>
QString keyDigits(T value)
{
    static const char digits[] = "0123456789abcdef";
    QString text;
    text.reserve(int(sizeof(T)) * 2);
    for (unsigned i = 0; i < sizeof(T); ++i) {
        const auto byte = static_cast<unsigned char>(value >> (8 * i));
        text += QLatin1Char(digits[byte & 0xf]);
        text += QLatin1Char(digits[byte >> 4]);
    }
    return text;
}
}

QStringList StartupWarmUp::startupPictureNames()
{
    QStringList names = StartupWarmUp::sheetPictureNames(QStringLiteral(":/qss/main.qss"));
    for (const char *name : FirstScreenPictures) {
        if (!names.contains(QLatin1String(name)))
            names.append(QLatin1String(name));
    }
    return names;
}

QString StartupWarmUp::pixmapCacheKey(const QString &fileName)
{
    const QFileInfo info(fileName);
    const uint pixmapType = 0;
    return QLatin1String("qt_pixmap") + info.absoluteFilePath()
        + keyDigits<uint>(uint(info.lastModified().toSecsSinceEpoch())) + keyDigits<quint64>(quint64(info.size()))
        + keyDigits<uint>(pixmapType);
}

QStringList StartupWarmUp::sheetPictureNames(const QString &sheetFile)
{
    QFile file(sheetFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString sheet = QString::fromUtf8(file.readAll());
    const QRegularExpression url(QStringLiteral("url\\(\\s*[\"']?([^\"')]+?)[\"']?\\s*\\)"));
    QStringList names;
    for (auto match = url.globalMatch(sheet); match.hasNext();) {
        const QString name = match.next().captured(1);
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

QList<StartupWarmUp::Picture> StartupWarmUp::decodePictures(const QStringList &fileNames)
{
    QList<Picture> pictures;
    for (const QString &name : fileNames) {
        QImage image(name);
        if (image.isNull())
            continue;
        // The format a pixmap keeps on the raster platform, so taking it costs nothing.
        if (image.hasAlphaChannel())
            image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        pictures.append({name, pixmapCacheKey(name), std::move(image)});
    }
    return pictures;
}

StartupWarmUp::StartupWarmUp()
    : m_fontConfig(readFontConfiguration)
{
}

StartupWarmUp::~StartupWarmUp()
{
    wait();
}

void StartupWarmUp::startWithApplication()
{
    if (!m_qt.joinable())
        m_qt = std::thread(warmQt);
    if (!m_pictureWorker.joinable())
        m_pictureWorker = std::thread([this] { m_pictures = decodePictures(startupPictureNames()); });
}

void StartupWarmUp::startCloudLibrary()
{
    if (!m_cloud.joinable())
        m_cloud = std::thread([] { NetInterface::available(); });
}

void StartupWarmUp::installPictures()
{
    if (m_pictureWorker.joinable())
        m_pictureWorker.join();
    for (Picture &picture : m_pictures)
        QPixmapCache::insert(picture.cacheKey, QPixmap::fromImage(std::move(picture.image)));
    m_pictures.clear();
}

void StartupWarmUp::wait()
{
    if (m_fontConfig.joinable())
        m_fontConfig.join();
    if (m_qt.joinable())
        m_qt.join();
    if (m_pictureWorker.joinable())
        m_pictureWorker.join();
    if (m_cloud.joinable())
        m_cloud.join();
}
