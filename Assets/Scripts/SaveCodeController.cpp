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
    // Told only once the clipboard answered: a browser may still refuse.
    std::weak_ptr<bool> alive = here;
    app->backend().CopyText(code, [alive](bool copied) {
        if (alive.expired()) return;
        Tell(copied ? "Save code copied to the clipboard" : "The save code could not be copied");
    });
}

void SaveCodeController::Import() {
    Application* app = Application::Current();
    if (!app) return;
    std::weak_ptr<bool> alive = here;
    app->backend().PasteText([this, alive](std::optional<std::string> text) {
        if (alive.expired()) return;   // the scene went while the clipboard was asked
        if (!text) {
            Tell("The clipboard could not be read");
            return;
        }
        Read(*text);
    });
}

void SaveCodeController::Read(const std::string& text) {
    auto imported = std::make_shared<Database>();
    try {
        SaveCode::Contents contents = SaveCode::Decode(text);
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
