#include "Assets/Scripts/ShopManager.h"

#include <algorithm>

#include "Assets/Scripts/CoinItemPool.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameProcess.h"
#include "Assets/Scripts/GameUtilities.h"
#include "Assets/Scripts/Inventory.h"
#include "Assets/Scripts/Notification.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldBinder.h"
#include "platform/GameObject.h"
#include "platform/ScrollView.h"

void ShopManager::BindMethods(MethodBinder<ShopManager>& m) {
    m("BuyCoin", &ShopManager::BuyCoin);
    m("BuyBoost", &ShopManager::BuyBoost);
    m("ShowPopup", &ShopManager::ShowPopup);
    m("MoveToBoth", &ShopManager::MoveToBoth);
}

void ShopManager::Bind(FieldBinder& b) {
    b("coinProduct", coinProduct);
    b("boostProduct", boostProduct);
    b("shopRectransform", shopRectransform);
    b("targetPopup", targetPopup);
    b("gameManager", gameManager);
    b("coinItemPool", coinItemPool);
    b("coinTargetLabel", coinTargetLabel);
}

void ShopManager::Start() {
    LoadDefaultBoostProductPrice();
    LoadDefaultCoinProductPrice();
}

// The bound gameManager wins; the singleton serves only when that field is null.
GameManager* ShopManager::Game() const { return gameManager ? gameManager : GameManager::Instance(); }

// A balance equal to the price is enough: 50 diamonds buy a row priced at 50.
bool ShopManager::Afford(int price) const { return Game()->database->diamond >= price; }

// ---- the rows ----

double ShopManager::GetInstantCash() const {
    // Depends on the current restaurant's idleCash, so callers ask again instead of keeping an old
    // result.
    return GameProcess::Instance()->GetInstantCash(DataManager::Instance()->database.current().idleCash);
}

void ShopManager::LoadDefaultBoostProductPrice() {
    for (const BoostProduct& row : boostProduct) {
        std::string value = "+";   // appended: GCC 12's optimiser warns falsely on "+" + text
        value += GameUtilities::DateTime::Convert(row.time);
        GameUtilities::String::ToText(row.valueLabel, value);
        GameUtilities::String::ToText(row.priceLabel, std::to_string(row.price));
    }
}

void ShopManager::LoadDefaultCoinProductPrice() {
    // Read once before the loop, so the rows of one refresh share the same unit. With a unit of
    // 200, a row of value 3 offers 600.
    double unit = GetInstantCash();
    for (const CoinProduct& row : coinProduct) {
        GameUtilities::String::ToText(row.valueLabel, GameUtilities::Currencies::Convert(unit * row.value));
        GameUtilities::String::ToText(row.priceLabel, std::to_string(row.price));
    }
}

// ---- sales ----

// Asks to confirm a sale for `price` diamonds and, once confirmed with the diamonds still
// there (they may have been spent while the question was open), takes them and delivers.
void ShopManager::SellForDiamonds(int price, const std::string& question, std::function<void()> deliver) {
    if (!Afford(price)) {
        Notification::NotEnoughDiamond();
        return;
    }
    // With no Notification there is no way to ask, so the sale ends here with nothing taken.
    if (!Notification::instance) return;
    // The callback may run long after this method has returned, so it owns copies of the price and
    // the delivery. It also holds `this`, so the shop must outlive the open question.
    Notification::instance->Confirm(
        [this, price, deliver = std::move(deliver)] {
            if (!Afford(price)) {
                Notification::NotEnoughDiamond();
                return;
            }
            // SetDiamond takes a change, not a new total. The charge comes before the delivery
            // because the delivery leads to a save, which must already contain the payment.
            Game()->SetDiamond(-price);
            deliver();
            SoundManager::Instance()->Play("Purchased");
        },
        question);
}

void ShopManager::BuyCoin(int index) {
    if (index < 0 || index >= static_cast<int>(coinProduct.size())) return;
    // A copy, because the delivery runs later and must not depend on the vector staying as it is.
    const CoinProduct row = coinProduct[static_cast<std::size_t>(index)];
    SellForDiamonds(row.price, "Do you want to buy this item or <color=#00B5FFFF>" + std::to_string(row.price) + "</color> diamond ?",
                    [this, row] {
                        // The cash the restaurant earns now, not what the label showed on opening.
                        double amount = GetInstantCash() * row.value;
                        // Saved once the cash is in: a crash before then undoes the whole sale.
                        auto save = [] { DataManager::Instance()->SaveDatabase(); };
                        // The pool is handed the save along with the amount; without a pool the
                        // cash is added and saved right here.
                        if (coinItemPool) {
                            coinItemPool->Pool(coinTargetLabel, amount, save);
                        } else {
                            Game()->SetCash(amount);
                            save();
                        }
                    });
}

void ShopManager::BuyBoost(int index) {
    if (index < 0 || index >= static_cast<int>(boostProduct.size())) return;
    const BoostProduct row = boostProduct[static_cast<std::size_t>(index)];
    SellForDiamonds(row.price, "Do you want to buy this item for <color=#00B5FFFF>" + std::to_string(row.price) + "</color> diamond ?",
                    [row] {
                        // Added before the save, so that the saved game contains the item just
                        // paid for.
                        Inventory::Instance()->Add(Item{row.time, row.value, 1});
                        DataManager::Instance()->SaveDatabase();
                    });
}

// ---- the screen ----

void ShopManager::ShowPopup(bool value) {
    if (value) {
        SoundManager::Instance()->Play("Popup");
        LoadDefaultCoinProductPrice();
        // Always from the top: a list left scrolled would put another row under a tap meant
        // for the one the player saw there last.
        if (ScrollView* view = shopRectransform && shopRectransform->parent()
                                   ? shopRectransform->parent()->GetComponent<ScrollView>()
                                   : nullptr)
            view->ScrollToTop();
    }
    GameUtilities::Show(targetPopup, value);
}

// The section's top, measured on the canvas from the content's top, becomes the scroll
// offset; the viewport keeps it within the content.
void ShopManager::MoveToBoth(std::string section) {
    if (!shopRectransform) return;
    GameObject* target = shopRectransform->Find(section);
    if (!target) return;
    CanvasRect content = shopRectransform->WorldRect();
    CanvasRect part = target->WorldRect();
    // Here y grows upwards, so y + height is a top edge. Content at y -500 with height 1000 has
    // its top at 500; a section at y 100 with height 150 has its top at 250, which gives an offset
    // of 250.
    float offset = (content.y + content.height) - (part.y + part.height);
    ScrollView* view = shopRectransform->parent() ? shopRectransform->parent()->GetComponent<ScrollView>() : nullptr;
    // Without a ScrollView on the direct parent the content itself is moved by the same offset,
    // with no limit applied here.
    if (view) view->ScrollTo(offset);
    else shopRectransform->rect.anchoredPosition.y = offset;
}
