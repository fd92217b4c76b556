/*
 * Polls the S key in Update and turns a press into one numbered PNG captured by the backend,
 * logging either outcome.
 */
#include "Assets/ScreenshotHandler.h"

#include <filesystem>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"

void ScreenshotHandler::Update() {
    if (Input::GetKeyDown(Key::S)) TakeScreenshot();
}

void ScreenshotHandler::TakeScreenshot() {
    Application* app = Application::Current();
    if (!app) return;
    // Never overwrite a screenshot of an earlier run: take the next number that is free.
    std::filesystem::path folder = app->settings().writableFolder;
    int number = screenshotCount + 1;
    // With an error code, exists reports a failure as false instead of throwing, which ends the
    // search.
    std::error_code error;
    while (std::filesystem::exists(folder / ("Screenshot_" + std::to_string(number) + ".png"), error)) ++number;
    std::string path = (folder / ("Screenshot_" + std::to_string(number) + ".png")).string();
    if (!app->backend().CaptureScreenshot(path)) {
        Log::Warning("Screenshot not saved: the screen could not be captured into " + path);
        return;
    }
    // Moves on only after a successful capture, so a failed attempt uses up no number.
    screenshotCount = number;
    Log::Info("Screenshot saved to: " + path);
}
