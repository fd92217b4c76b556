/*
 * Sells the restaurant's next floor for cash or diamonds and, when the floor count reaches
 * nextBarrierFloor, puts a timed barrier in the way instead. A barrier goes from Locked to Process
 * when its fee is paid, to Unlocked when the wait ends, and back to Locked in UnlockBarrierFinal,
 * which brings the floor offer back. The countdown, a rewarded video or diamonds can end the wait,
 * and all three finish in ProcessDone. State and time left live in the database behind
 * barrierData, null until Initialize has run; Refresh picks the panel from them and the floor
 * count.
 */
#include "Assets/Scripts/BarrierController.h"

#include <algorithm>
#include <cmath>

#include "Assets/Scripts/AdsControl.h"
#include "Assets/Scripts/Celebration.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/KitchenController.h"
#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/Rating.h"
#include "Assets/Scripts/SoundManager.h"
#include "Assets/Scripts/TuningAsset.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Numbers.h"

namespace {

// Closes the question that both Confirm calls begin: 12 gives a coloured "12" followed by "
// diamond?".
std::string DiamondText(int diamonds) { return "<color=#00B5FFFF>" + std::to_string(diamonds) + "</color> diamond?"; }

}  // namespace

void BarrierController::Start() {
    if (auto* ads = AdsControl::Instance())
        ads->JoinRewards(AdsControl::REWARD_TYPE::BARRIER, *this, [this] { GetRWBarrier(); });
}

// The ad front holds a plain pointer to this component and a callback into it, so both must be
// withdrawn before the object goes.
void BarrierController::OnDestroy() {
    if (auto* ads = AdsControl::Instance()) ads->LeaveRewards(*this);
}

void BarrierController::BindMethods(MethodBinder<BarrierController>& m) {
    m("UnlockKitchenWithCoin", &BarrierController::UnlockKitchenWithCoin);
    m("UnlockKitchenWithDiamond", &BarrierController::UnlockKitchenWithDiamond);
    m("StartProcess", &BarrierController::StartProcess);
    m("ReduceProcess", &BarrierController::ReduceProcess);
    m("UnlockBarrierWithDiamond", &BarrierController::UnlockBarrierWithDiamond);
    m("UnlockBarrierFinal", &BarrierController::UnlockBarrierFinal);
}

void BarrierController::Bind(FieldBinder& b) {
    b("barrierEnabled", general.barrierEnabled);
    b("barrierDisable", general.barrierDisable);
    b("buttonEnableSprite", general.buttonEnableSprite);
    b("buttonDisableSprite", general.buttonDisableSprite);
    b("unlockCashButton", enable.unlockCashButton);
    b("kitchenPriceCashText", enable.kitchenPriceCashText);
    b("kitchenPriceDiamondText", enable.kitchenPriceDiamondText);
    b("unlockButtonDiamond", enable.unlockButtonDiamond);
    b("processTimeText", locked.processTimeText);
    b("barrierPriceText", locked.barrierPriceText);
    b("unlockButtonImage", locked.unlockButtonImage);
    b("lockedContent", locked.lockedContent);
    b("diamondText", process.diamondText);
    b("remainingText", process.remainingText);
    b("reduceTimeText", process.reduceTimeText);
    b("processFillBar", process.processFillBar);
    b("processContent", process.processContent);
    b("finishButtonImage", process.finishButtonImage);
    b("rating", rating);
    b("unlocked", unlocked);
    b("tutorial_1", tutorial_1);
    // A default name that the binder can replace; the asset itself is loaded on a read only.
    std::string asset = "config.json";
    b("config", asset);
    if (b.mode() == FieldBinder::Mode::Read) config = TuningAsset::Load(asset);
}

// ---- start-up ----

void BarrierController::Initialize() {
    if (!config) config = DataManager::Instance()->configuration;
    // Subscribed once: a second start-up of the same barrier must not answer every change twice.
    if (!initialized) {
        GameManager* game = GameManager::Instance();
        game->onCashChange += [this](double cash) { OnCashChange(cash); };
        game->onIdleCashChange += [this](double idleCash) { OnIdleCashChange(idleCash); };
    }
    initialized = true;
    Database& database = DataManager::Instance()->database;
    targetRestaurant = database.targetRestaurant;
    // Points into the database, not at a copy, so changes to the state or timer are changes to the
    // game's data. It holds only while the restaurant's entry stays where it is.
    barrierData = &database.restaurant[targetRestaurant].barrier;
    // Comes before Refresh, which may start the countdown and should do so from the corrected
    // time.
    OfflineTimeCalculate();
    Refresh();
    GameUtilities::Show(tutorial_1, !GameManager::IsDoneTutorial(1));
}

// Going away needs nothing here: the save on pause stamps the moment. On return the time
// spent away comes off a running timer; the loop picks it up at its next step.
void BarrierController::OnApplicationPause(bool paused) {
    if (paused || !initialized) return;
    OfflineTimeCalculate();
}

// Takes the time away off a running timer: with 300 left, 120 away leaves 180 and 500 away leaves
// 0. At 0 the state stays Process, and the next pass of Processing completes the barrier.
void BarrierController::OfflineTimeCalculate() {
    if (!barrierData || barrierData->state != BarrierState::Process) return;
    const Restaurant& restaurant = DataManager::Instance()->database.restaurant[targetRestaurant];
    int away = GameUtilities::DateTime::Offline(restaurant.dateTime);
    int remaining = barrierData->unlockRemaining;
    // A clock set back counts as no time away: the timer neither shortens nor lengthens.
    barrierData->unlockRemaining = remaining < away ? 0 : Numbers::Saturate(static_cast<long long>(remaining) - away);
}

// ---- where the restaurant stands ----

int BarrierController::FloorCount() const {
    return static_cast<int>(GameManager::Instance()->kitchenController.size());
}

bool BarrierController::InRange() const { return config && FloorCount() < config->kitchen.maxFloor; }

// The state test is needed because ProcessDone has already moved nextBarrierFloor on: at 5 floors
// with the next barrier at 10, only Unlocked keeps the barrier panel up. barrierData must be set;
// InRange checks just the config.
bool BarrierController::UnlockShowing() const {
    return InRange() && FloorCount() != barrierData->nextBarrierFloor && barrierData->state != BarrierState::Unlocked;
}

bool BarrierController::BarrierShowing() const { return InRange() && !UnlockShowing(); }

// Finds the table row for the barrier at the present floor count. With a step of 5, 5 floors give
// index 0, 10 give 1, and 3 give -1 and so null. A step below 1 also gives null instead of
// dividing by zero.
const Configuration::Barrier* BarrierController::Entry() const {
    int step = config->kitchen.barrierStep;
    int index = step >= 1 ? FloorCount() / step - 1 : -1;
    if (index < 0 || index >= static_cast<int>(config->barrier.size())) return nullptr;
    return &config->barrier[index];
}

// ---- prices ----

double BarrierController::FloorPriceCash() const { return GameProcess::Instance()->GetFloorPrice(FloorCount()); }

int BarrierController::FloorPriceDiamond(double idleCash) const {
    return GameProcess::Instance()->GetFloorPrice(FloorCount(), idleCash);
}

// The fee follows the next floor's price: 1000 with a factor of 4 gives 250.
double BarrierController::BarrierFee() const {
    return FloorPriceCash() / static_cast<double>(config->kitchen.unlockBarrierFactor);
}

// What the time left is worth, in single precision as the countdown shows it.
int BarrierController::FinishPriceDiamond() const {
    const Configuration::Barrier* entry = Entry();
    if (!entry) return 0;
    // With 150 of 600 left and 10 diamonds for the whole wait, 0.25 times 10 is 2.5, rounded up to
    // 3.
    float left = static_cast<float>(barrierData->unlockRemaining) / static_cast<float>(entry->unlockDuration);
    return static_cast<int>(std::ceil(left * static_cast<float>(entry->diamondToUnlock)));
}

// ---- the panels ----

void BarrierController::Refresh() {
    if (!barrierData || !config) return;
    if (!InRange()) {
        GameUtilities::Show(general.barrierEnabled, false);
        GameUtilities::Show(general.barrierDisable, false);
        return;
    }
    // barrierEnabled holds the floor offer and barrierDisable the barrier, so one replaces the
    // other.
    bool unlockPanel = UnlockShowing();
    GameUtilities::Show(general.barrierEnabled, unlockPanel);
    GameUtilities::Show(general.barrierDisable, !unlockPanel);
    if (unlockPanel) ShowUnlockPanel();
    else ShowBarrierPanel();
}

void BarrierController::ShowUnlockPanel() {
    Database& database = DataManager::Instance()->database;
    double price = FloorPriceCash();
    GameUtilities::String::ToText(enable.kitchenPriceCashText, GameUtilities::Currencies::Convert(price));
    SetFace(enable.unlockCashButton, database.cash >= price);
    ShowDiamondPrice(database.restaurant[targetRestaurant].idleCash);
}

// The diamond price of a floor stands on the idle income: without one it is not offered.
void BarrierController::ShowDiamondPrice(double idleCash) {
    GameUtilities::Show(enable.unlockButtonDiamond, idleCash > 0);
    if (idleCash <= 0) return;
    int price = FloorPriceDiamond(idleCash);
    GameUtilities::String::ToText(enable.kitchenPriceDiamondText, std::to_string(price));
    Image* face = enable.unlockButtonDiamond ? enable.unlockButtonDiamond->GetComponent<Image>() : nullptr;
    SetDiamondFace(face, unlockDiamondSprite, price);
}

void BarrierController::ShowBarrierPanel() {
    const Configuration::Barrier* entry = Entry();
    BarrierState state = barrierData->state;
    // A barrier the table has no entry for cannot be run; its panel stays empty.
    GameUtilities::Show(locked.lockedContent, entry && state == BarrierState::Locked);
    GameUtilities::Show(process.processContent, entry && state == BarrierState::Process);
    GameUtilities::Show(unlocked, state == BarrierState::Unlocked);
    if (!entry) return;
    switch (state) {
        case BarrierState::Locked: {
            double fee = BarrierFee();
            GameUtilities::String::ToText(locked.barrierPriceText, GameUtilities::Currencies::Convert(fee));
            GameUtilities::String::ToText(locked.processTimeText, GameUtilities::DateTime::Convert(entry->unlockDuration));
            SetFace(locked.unlockButtonImage, DataManager::Instance()->database.cash >= fee);
            break;
        }
        case BarrierState::Process: {
            std::string reduce = "-";   // appended: GCC 12's optimiser warns falsely on "-" + text
            reduce += GameUtilities::DateTime::Convert(entry->reduceProcessTime);
            GameUtilities::String::ToText(process.reduceTimeText, reduce);
            // Refresh can come again while the countdown runs; a second loop would use the time up
            // twice as fast.
            if (!processRunning) processing = StartCoroutine(Processing());
            break;
        }
        case BarrierState::Unlocked:
            break;
    }
}

// Swaps the picture but leaves the button pressable, so a press without enough diamonds still
// brings up the notice. The first call keeps the image's sprite in authored; later the image may
// carry the disabled sprite, so it is not read again.
void BarrierController::SetDiamondFace(Image* face, std::string& authored, int price) {
    if (!face) return;
    if (authored.empty()) authored = face->sprite;
    bool affordable = DataManager::Instance()->database.diamond >= price;
    face->sprite = affordable ? authored : general.buttonDisableSprite;
}

void BarrierController::ShowFinishPrice() {
    int price = FinishPriceDiamond();
    GameUtilities::String::ToText(process.diamondText, std::to_string(price));
    SetDiamondFace(process.finishButtonImage, finishSprite, price);
}

// An unaffordable price greys its button out and makes it ignore presses.
void BarrierController::SetFace(Image* face, bool affordable) const {
    if (!face) return;
    face->sprite = affordable ? general.buttonEnableSprite : general.buttonDisableSprite;
    if (auto* button = face->gameObject().GetComponent<Button>()) button->interactable = affordable;
}

// ---- buying a floor ----

void BarrierController::UnlockKitchenWithCoin() {
    if (!barrierData || !UnlockShowing()) return;
    // Read before the floor is added, because the price depends on the floor count.
    double price = FloorPriceCash();
    GameManager* game = GameManager::Instance();
    if (game->database->cash < price) return;
    game->UnlockKitchen();
    game->SetCash(-price);
    if (!GameManager::IsDoneTutorial(1)) {
        GameManager::TutorialDone(1);
        GameUtilities::Show(tutorial_1, false);
    }
    CelebrateNewFloor();
}

void BarrierController::UnlockKitchenWithDiamond() {
    if (!barrierData || !UnlockShowing()) return;
    GameManager* game = GameManager::Instance();
    double idleCash = game->database->restaurant[targetRestaurant].idleCash;
    if (idleCash <= 0) return;
    int price = FloorPriceDiamond(idleCash);
    if (game->database->diamond < price) {
        Notification::NotEnoughDiamond();
        return;
    }
    if (!Notification::instance) return;
    // The answer comes later, perhaps after a cash purchase has added this very floor; the count
    // kept here lets the callback notice that and charge nothing.
    int floors = FloorCount();
    Notification::instance->Confirm(
        [this, price, floors] {
            // Only the floor that was offered, and only while the diamonds are still there.
            GameManager* game = GameManager::Instance();
            if (FloorCount() != floors || !UnlockShowing() || game->database->diamond < price) return;
            game->UnlockKitchen();
            game->SetDiamond(-price);
            CelebrateNewFloor();
        },
        "Do you want to unlock kitchen for " + DiamondText(price));
}

// ---- the barrier timer ----

void BarrierController::StartProcess() {
    // The state alone is not enough: Locked is also the resting state between barriers, when the
    // floor offer is up and no fee is due.
    if (!barrierData || !BarrierShowing() || barrierData->state != BarrierState::Locked) return;
    const Configuration::Barrier* entry = Entry();
    if (!entry) return;
    double fee = BarrierFee();
    GameManager* game = GameManager::Instance();
    if (game->database->cash < fee) return;
    game->SetCash(-fee);
    barrierData->state = BarrierState::Process;
    // Set before Refresh starts the countdown: a leftover 0 would finish the barrier on the first
    // pass.
    barrierData->unlockRemaining = entry->unlockDuration;
    Refresh();
}

// Shows the time left, takes one unit off and waits, until a pass finds none left. From 3 it shows
// 3, 2 and 1, and the pass after that calls ProcessDone. The time is read afresh on each pass,
// since a return from pause or a video reward can shorten it in between.
Coroutine BarrierController::Processing() {
    processRunning = true;
    const Configuration::Barrier* entry = Entry();
    if (!entry) {
        processRunning = false;
        co_return;
    }
    // The barrier's own length, for the whole run: floors cannot change meanwhile.
    const float total = static_cast<float>(entry->unlockDuration);
    while (true) {
        int left = barrierData->unlockRemaining;
        if (left <= 0) {
            ProcessDone();
            co_return;
        }
        float part = static_cast<float>(left) / total;
        GameUtilities::String::ToText(process.remainingText, GameUtilities::DateTime::Convert(left));
        ShowFinishPrice();
        if (process.processFillBar) process.processFillBar->SetFillAmount(part);
        if (barrierData->unlockRemaining > 0) --barrierData->unlockRemaining;
        co_await waiting;
    }
}

// Only asks for the video. The time comes off in GetRWBarrier, when the ad front pays the reward
// to the receiver joined in Start.
void BarrierController::ReduceProcess() {
    AdsControl* ads = AdsControl::Instance();
    if (!ads || !ads->GetRewardAvailable()) {
        AdsControl::NoVideoNotice();
        return;
    }
    ads->ShowRewardedAd(AdsControl::REWARD_TYPE::BARRIER);
}

void BarrierController::GetRWBarrier() {
    // A reward that comes in after the timer ran out (while the video played) finds no
    // barrier to shorten; completing it again would skip the next barrier.
    if (!barrierData || barrierData->state != BarrierState::Process) return;
    const Configuration::Barrier* entry = Entry();
    if (!entry) return;
    barrierData->unlockRemaining = std::max(0, barrierData->unlockRemaining - entry->reduceProcessTime);
    GameUtilities::String::ToText(process.remainingText, GameUtilities::DateTime::Convert(barrierData->unlockRemaining));
    if (barrierData->unlockRemaining > 0) return;
    // The loop is stopped first: its next pass would find 0 and call ProcessDone a second time.
    StopProcessing();
    ProcessDone();
}

void BarrierController::UnlockBarrierWithDiamond() {
    if (!barrierData || barrierData->state != BarrierState::Process) return;
    // The price quoted in the question is the one paid, even if the timer runs on before the
    // answer.
    int price = FinishPriceDiamond();
    GameManager* game = GameManager::Instance();
    if (game->database->diamond < price) {
        Notification::NotEnoughDiamond();
        return;
    }
    if (!Notification::instance) return;
    Notification::instance->Confirm(
        [this, price] {
            // The timer may have run out while the question was open: the barrier is then
            // already removed, and must neither be paid for nor removed a second time.
            GameManager* game = GameManager::Instance();
            if (barrierData->state != BarrierState::Process || game->database->diamond < price) return;
            game->SetDiamond(-price);
            StopProcessing();
            ProcessDone();
        },
        "Do you want to remove barrier for " + DiamondText(price));
}

// For ending the wait from outside the loop. The flag goes with the handle because
// ShowBarrierPanel starts a countdown only while it is false.
void BarrierController::StopProcessing() {
    StopCoroutine(processing);
    processing = {};
    processRunning = false;
}

// Must run once per barrier, as it moves nextBarrierFloor on by a step, from 5 to 10 with a step
// of 5. The Unlocked state then keeps the barrier panel up until UnlockBarrierFinal.
void BarrierController::ProcessDone() {
    barrierData->state = BarrierState::Unlocked;
    barrierData->nextBarrierFloor += config->kitchen.barrierStep;
    processRunning = false;
    Refresh();
}

void BarrierController::UnlockBarrierFinal() {
    if (!barrierData || barrierData->state != BarrierState::Unlocked) return;
    // Ready for the next barrier: nextBarrierFloor is already ahead of the floor count, so Refresh
    // returns to the floor offer.
    barrierData->state = BarrierState::Locked;
    GameUtilities::Show(unlocked, false);
    Refresh();
    SoundManager::Instance()->Play(openedCue);
    Celebration::Play(&gameObject());
    // nextBarrierFloor has already moved on, so with a step of 5 the rating comes up on the
    // opening that finds it at 10, not on later ones.
    if (barrierData->nextBarrierFloor == 2 * config->kitchen.barrierStep && rating) rating->Show(true);
}

// ---- the game manager's events ----

void BarrierController::OnCashChange(double cash) {
    if (!barrierData || !config) return;
    if (UnlockShowing()) {
        SetFace(enable.unlockCashButton, cash >= FloorPriceCash());
        return;
    }
    // Only a locked barrier has a cash button to update; a running or finished one takes no cash.
    if (BarrierShowing() && barrierData->state == BarrierState::Locked && Entry())
        SetFace(locked.unlockButtonImage, cash >= BarrierFee());
}

// Uses the income the event brings, so the diamond button appears once it rises above 0 and goes
// when it falls back.
void BarrierController::OnIdleCashChange(double idleCash) {
    if (!barrierData || !config || !UnlockShowing()) return;
    ShowDiamondPrice(idleCash);
}

// Must follow UnlockKitchen, so that the last floor in the list is the one just bought.
void BarrierController::CelebrateNewFloor() {
    SoundManager::Instance()->Play(newFloorCue);
    const auto& floors = GameManager::Instance()->kitchenController;
    if (!floors.empty()) Celebration::Play(&floors.back()->gameObject());
}
