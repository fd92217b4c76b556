#pragma once
// Development aid: the S key saves what is on screen as "Screenshot_N.png" in the game's
// writable folder, N counting up past the files already there.
#include <string>

#include "platform/Component.h"

class ScreenshotHandler : public Component {
public:
    ScreenshotHandler() { wantsUpdate = true; }

    int screenshotCount = 0;         // number of the last screenshot saved in this run

    // Captures the screen into the next free file and says where (or why not) in the log.
    void TakeScreenshot();

    void Update() override;
};
