#include "Assets/Scripts/SaveCodeController.h"

#include <memory>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/SaveCode.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/Application.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/Log.h"

void SaveCodeController::BindMethods(MethodBinder<SaveCodeController>& m) {
    m("Export", &SaveCodeController::Export);
    m("Import", &SaveCodeController::Import);
}

void SaveCodeController::Bind(FieldBinder&) {}

namespace {
void Tell(const std::string& text) {
    if (Notification::instance) Notification::instance->Warning(text);
    SoundManager::Instance()->Play("Notification");
}
}  // namespace

void SaveCodeController::Export() {
    Application* app = Application::Current();
    if (!app) return;
    std::string code = SaveCode::Encode(DataManager::Instance()->SnapshotText(), Database::formatVersion);
    if (app->backend().SetClipboardText(code))
        Tell("Save code copied to the clipboard");
    else
        Tell("The save code could not be copied");
}

void SaveCodeController::Import() {
    Application* app = Application::Current();
    if (!app) return;
    auto imported = std::make_shared<Database>();
    try {
        SaveCode::Contents contents = SaveCode::Decode(app->backend().GetClipboardText());
        if (contents.format > Database::formatVersion) {
            Tell("This save code comes from a newer version of Chef Stack");
            return;
        }
        if (contents.format < 1) throw SaveCode::Error("the code is damaged");
        *imported = Database::FromText(contents.text, contents.format);
    } catch (const SaveCode::Error& e) {
        Tell(std::string("Not a valid save code: ") + e.what());
        return;
    } catch (const JsonIO::Error& e) {
        Log::Warning(std::string("save code refused: ") + e.what());
        Tell("Not a valid save code: it holds no game that can be played");
        return;
    }
    if (!Notification::instance) return;
    Notification::instance->Confirm([this, imported] { Replace(*imported); },
                                    "Replace this game with the one from the save code?\nThis game is kept aside.");
}

void SaveCodeController::Replace(const Database& imported) {
    DataManager* data = DataManager::Instance();
    data->ReplaceWith(imported);
    if (!data->replaced()) return;
    // The running scene's records are never swapped under it: the scene is loaded afresh
    // from the store at the end of this frame.
    Application::Current()->LoadSceneAsync("Game").allowSceneActivation = true;
}
