#ifndef STARTUPWARMUP_H
#define STARTUPWARMUP_H

#include <thread>

// Work Qt does on the GUI thread the first time a window needs it: reading the font
// configuration, listing the fonts, finding the image plugins, loading the database
// driver. Workers do it while the GUI thread builds the windows; whichever thread comes
// first does it, the other finds it done. Each step is safe off the GUI thread.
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
    // Returns when every step has ended; before the application object goes.
    void wait();

private:
    std::thread m_fontConfig;
    std::thread m_qt;
};

#endif
