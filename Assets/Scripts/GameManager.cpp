#include "Assets/Scripts/GameManager.h"

#include <algorithm>

#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/FieldBinder.h"
#include "platform/Time.h"

void GameManager::Bind(FieldBinder& b) {
    b("idleCashText", idleCashText);
    b("mainScreenCash", mainScreenCash);
    b("shopScreenCash", shopScreenCash);
    b("mainScreenDiamond", mainScreenDiamond);
    b("shopScreenDiamond", shopScreenDiamond);
    b("kitchenTemplate", kitchenTemplate);
    b("kitchenContent", kitchenContent);
    std::string asset = "config.json";
    b("configuration", asset);
    if (b.mode() == FieldBinder::Mode::Read) configuration = TuningAsset::Load(asset);
}

void GameManager::Awake() { Time::targetFrameRate = 60; }

void GameManager::Start() {
    database = &DataManager::Instance()->database;
    if (!configuration) configuration = DataManager::Instance()->configuration;
    ShowDiamond();
    ShowCash();
    GameUtilities::String::ToText(idleCashText, GameUtilities::Currencies::Convert(current().idleCash) + "/s");
    kitchenController.clear();
    onCashChange.Invoke(database->cash);
}

void GameManager::ShowCash() {
    std::string text = GameUtilities::Currencies::Convert(database->cash);
    GameUtilities::String::ToText(mainScreenCash, text);
    GameUtilities::String::ToText(shopScreenCash, text);
}

void GameManager::ShowDiamond() {
    std::string text = std::to_string(database->diamond);
    GameUtilities::String::ToText(mainScreenDiamond, text);
    GameUtilities::String::ToText(shopScreenDiamond, text);
}

void GameManager::SetCash(double cash) {
    database->cash += cash;
    ShowCash();
    onCashChange.Invoke(database->cash);
}

void GameManager::SetDiamond(int diamond) {
    database->diamond += diamond;
    ShowDiamond();
}

bool GameManager::IsDoneTutorial(int index) {
    auto& done = DataManager::Instance()->database.tutorialCompleted;
    return std::find(done.begin(), done.end(), index) != done.end();
}

void GameManager::TutorialDone(int index) { DataManager::Instance()->database.tutorialCompleted.push_back(index); }
