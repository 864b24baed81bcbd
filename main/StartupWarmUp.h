#ifndef STARTUPWARMUP_H
#define STARTUPWARMUP_H

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <thread>

// Work Qt does on the GUI thread the first time a window needs it: reading the font
// configuration, listing the fonts, finding the image plugins, loading the database
// driver, decoding the pictures the style sheet names and the first windows show. Workers do it while the GUI
// thread builds the windows; whichever thread comes first does it, the other finds it
// done. Each step is safe off the GUI thread.
class StartupWarmUp
{
public:
    // Starts reading the font configuration, which needs no application object.
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

    // The steps that need the application object: call once it exists.
    void startWithApplication();
    // The web-service library, which the start-up update check loads on its first call:
    // for a program with a portal, once its address is known.
    void startCloudLibrary();
    // On the GUI thread, before the first window: the decoded pictures go into the
    // pixmap cache, where loading them by file name finds them.
    void installPictures();
    // Returns when every step has ended; before the application object goes.
    void wait();

    struct Picture
    {
        QString fileName;
        QString cacheKey;   // made on the worker: it asks the file system
        QImage image;
    };
    // The pictures decoded at start: the program's style sheet's and the first windows'.
    static QStringList startupPictureNames();
    // The pictures a style sheet names (its url(...) names), each once.
    static QStringList sheetPictureNames(const QString &sheetFile);
    // The pictures that load, decoded as a pixmap would hold them.
    static QList<Picture> decodePictures(const QStringList &fileNames);
    // The key under which loading fileName into a pixmap caches it.
    static QString pixmapCacheKey(const QString &fileName);

private:
    std::thread m_fontConfig;
    std::thread m_qt;
    std::thread m_pictureWorker;
    std::thread m_cloud;
    QList<Picture> m_pictures;
};

#endif
