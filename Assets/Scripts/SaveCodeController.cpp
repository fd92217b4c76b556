/*
 * Moves whole games between the store, the clipboard and the list of replaced games. Export
 * encodes a snapshot; Import passes the pasted text to Read, which checks it completely before
 * asking the player, and only the player's consent leads to Replace. Replace and BringBack both
 * let DataManager store the chosen game first and call Reload only if that succeeded, because the
 * fresh scene takes its records from the store. The clipboard answers through callbacks, possibly
 * after this component is gone, so these hold a weak pointer to the member here and do nothing
 * once it has expired.
 */
#include "Assets/Scripts/SaveCodeController.h"

#include <memory>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/SaveCode.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/Application.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Log.h"

void SaveCodeController::BindMethods(MethodBinder<SaveCodeController>& m) {
    m("Export", &SaveCodeController::Export);
    m("Import", &SaveCodeController::Import);
    m("ShowEarlier", &SaveCodeController::ShowEarlier);
    m("HideEarlier", &SaveCodeController::HideEarlier);
    m("BringBack", &SaveCodeController::BringBack);
}

void SaveCodeController::Bind(FieldBinder& b) {
    b("earlierPanel", earlierPanel);
    b("earlierRows", earlierRows);
    b("earlierLabels", earlierLabels);
    b("earlierEmpty", earlierEmpty);
    b("earlierRowText", earlierRowText);
    b("bringBackText", bringBackText);
}

namespace {
void Tell(const std::string& text) {
    if (Notification::instance) Notification::instance->Warning(text);
    SoundManager::Instance()->Play("Notification");
}
}  // namespace

void SaveCodeController::Export() {
    Application* app = Application::Current();
    if (!app) return;
    // The format number travels with the text, so that Read can refuse a newer format and have an
    // older one read as what it is.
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
    // The flag dies with the component, and the callback may use its captured this only after
    // finding the flag alive.
    std::weak_ptr<bool> alive = here;
    app->backend().PasteText([this, alive](std::optional<std::string> text) {
        if (alive.expired()) return;   // the scene went while the clipboard was asked
        // No value means that the reading itself failed. An empty text does have a value and goes
        // on to Read, where decoding judges it.
        if (!text) {
            Tell("The clipboard could not be read");
            return;
        }
        Read(*text);
    });
}

// Turns the pasted text into a checked game, in the order decode, format, size, parse. Each
// refusal tells the player and returns before anything in the store or the running game has
// changed.
void SaveCodeController::Read(const std::string& text) {
    auto imported = std::make_shared<Database>();
    try {
        SaveCode::Contents contents = SaveCode::Decode(text);
        // Tested before the text is parsed, since a newer format may hold things this version
        // cannot interpret. A format equal to formatVersion passes.
        if (contents.format > Database::formatVersion) {
            Tell("This save code comes from a newer version of Chef Stack");
            return;
        }
        // Thrown inside the try block, so the first handler below reports it like any other
        // damaged code.
        if (contents.format < 1) throw SaveCode::Error("the code is damaged");
        // The game the code holds must fit the store beside everything kept there (the game
        // it replaces moves among the replaced ones): a game the store cannot keep would be
        // played and then lost.
        std::size_t after = PreferenceStore::Current()->Serialize().size() + JsonIO::Json(contents.text).dump().size();
        // The text is measured as a JSON string, with its outer quotes and escapes: {"a":1} has 7
        // characters but counts as 11. A sum of exactly maxBytes is still accepted.
        if (after > PreferenceStore::maxBytes) {
            Tell("This save code holds a game too large to be kept on this device");
            return;
        }
        *imported = Database::FromText(contents.text, contents.format);
    } catch (const SaveCode::Error& e) {
        // These messages are worded for the player and can be shown as they are; the parser's
        // messages in the next handler go to the log, and the player gets a plain sentence
        // instead.
        Tell(std::string("Not a valid save code: ") + e.what());
        return;
    } catch (const JsonIO::Error& e) {
        Log::Warning(std::string("save code refused: ") + e.what());
        Tell("Not a valid save code: it holds no game that can be played");
        return;
    }
    // With nobody to ask the player, the import is dropped, as a game is never replaced without
    // consent.
    if (!Notification::instance) return;
    // The answer may come after Read has returned, so the callback shares ownership of the parsed
    // game and keeps it alive until then.
    Notification::instance->Confirm([this, imported] { Replace(*imported); },
                                    "Replace this game with the one from the save code?\nThis game is kept aside.");
}

void SaveCodeController::Replace(const Database& imported) {
    DataManager* data = DataManager::Instance();
    if (!data->ReplaceWith(imported)) {
        // A refusal without a save problem ends silently here; in either case the scene is not
        // reloaded and the present game continues.
        if (!data->saveProblem().empty()) Tell("The imported game could not be saved, so this game goes on");
        return;
    }
    Reload();
}

void SaveCodeController::Reload() {
    // The running scene's records are never swapped under it: the scene is loaded afresh
    // from the store at the end of this frame.
    Application::Current()->LoadSceneAsync("Game").allowSceneActivation = true;
}

// ---- earlier games ----

namespace {
void FillIn(std::string& text, const std::string& field, const std::string& value) {
    // The search resumes behind the inserted value, so a value containing the field's own name
    // cannot cause an endless loop. In "Game of {when}" the field is found at 8, and after
    // inserting the 16 characters of "06/01/2026 12:00" the search goes on at 24.
    for (std::size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
}

// "06/01/2026 12:00" of a stored moment; "an earlier day" when it has none.
std::string When(const std::string& stamp) { return stamp.size() >= 16 ? stamp.substr(0, 16) : "an earlier day"; }
}  // namespace

// Pairs rows and replaced games by index: with two games and five rows, rows 0 and 1 are filled
// and rows 2 to 4 hidden. Games beyond the last row are not listed.
void SaveCodeController::ShowEarlier() {
    auto games = DataManager::Instance()->ReplacedGames();
    for (std::size_t i = 0; i < earlierRows.size(); ++i) {
        bool shown = i < games.size();
        GameUtilities::Show(earlierRows[i], shown);
        if (!shown || i >= earlierLabels.size()) continue;
        std::string text = earlierRowText;
        FillIn(text, "{when}", When(games[i].when));
        // Each game is parsed in its own try block, so an unreadable one affects only its own row.
        // The handler overwrites the whole text, including fields already filled in.
        try {
            Database game = Database::FromText(games[i].text, games[i].format);
            FillIn(text, "{cash}", GameUtilities::Currencies::Convert(game.cash));
            FillIn(text, "{floors}", std::to_string(game.current().kitchen.size()));
        } catch (const std::exception&) {
            text = When(games[i].when) + ": a game this version cannot read";
        }
        GameUtilities::String::ToText(earlierLabels[i], text);
    }
    GameUtilities::Show(earlierEmpty ? &earlierEmpty->gameObject() : nullptr, games.empty());
    if (earlierPanel) {
        if (earlierPanel->parent()) earlierPanel->SetSiblingIndex(earlierPanel->parent()->childCount() - 1);
        earlierPanel->SetActive(true);
    }
    SoundManager::Instance()->Play("Popup");
}

void SaveCodeController::HideEarlier() { GameUtilities::Show(earlierPanel, false); }

// The index counts in the order of ReplacedGames, the same order ShowEarlier uses for its rows.
// One outside the list is ignored.
void SaveCodeController::BringBack(int index) {
    auto games = DataManager::Instance()->ReplacedGames();
    if (index < 0 || index >= static_cast<int>(games.size()) || !Notification::instance) return;
    std::string question = bringBackText;
    FillIn(question, "{when}", When(games[index].when));
    // Only the index is captured, so DataManager looks the game up when the player agrees. The
    // handlers have to sit inside the callback, because that is where the game is read and can
    // fail.
    Notification::instance->Confirm(
        [this, index] {
            DataManager* data = DataManager::Instance();
            try {
                if (data->BringBack(index)) {
                    Reload();
                    return;
                }
                if (!data->saveProblem().empty()) Tell("The earlier game could not be saved, so this game goes on");
            } catch (const DataManager::NewerSaveError&) {
                Tell("That game was made by a newer version of Chef Stack");
            } catch (const JsonIO::Error& e) {
                Log::Warning(std::string("earlier game refused: ") + e.what());
                Tell("That game cannot be read any more");
            }
        },
        question);
}
