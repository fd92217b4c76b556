#pragma once
// The diamond shop: cash rows worth a number of instant-cash units (so what they offer grows
// with the restaurant) and boost-item rows that go to the inventory. Every sale is confirmed
// first; one the player cannot afford, then or at the confirmation, shows a notice.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

class CoinItemPool;
class GameManager;
class GameObject;
class Label;
template <class T> class MethodBinder;

class ShopManager : public Component {
public:
    struct CoinProduct {
        int value = 0;                 // instant-cash units granted
        int price = 0;                 // diamonds
        Label* priceLabel = nullptr;
        Label* valueLabel = nullptr;   // the cash granted, as computed when the shop opened

        template <class V> void Fields(V& v) {
            v("value", value);
            v("price", price);
            v("priceLabel", priceLabel);
            v("valueLabel", valueLabel);
        }
    };
    struct BoostProduct {
        int time = 0;                  // seconds the boost item lasts
        int value = 0;                 // its multiplier
        int price = 0;                 // diamonds
        Label* priceLabel = nullptr;
        Label* valueLabel = nullptr;   // the duration

        template <class V> void Fields(V& v) {
            v("time", time);
            v("value", value);
            v("price", price);
            v("priceLabel", priceLabel);
            v("valueLabel", valueLabel);
        }
    };

    std::vector<CoinProduct> coinProduct;
    std::vector<BoostProduct> boostProduct;
    GameObject* shopRectransform = nullptr;   // the scrolled content
    GameObject* targetPopup = nullptr;
    GameManager* gameManager = nullptr;
    CoinItemPool* coinItemPool = nullptr;
    GameObject* coinTargetLabel = nullptr;

    // The rows' buy controls.
    void BuyCoin(int index);
    void BuyBoost(int index);
    // The open and close controls; opening prices the cash rows afresh.
    void ShowPopup(bool value);
    // The section controls: scrolls so that the section named `section` (a child of the
    // scrolled content) is at the top.
    void MoveToBoth(std::string section);

    // One instant-cash unit for the current restaurant's idle income.
    double GetInstantCash() const;
    void LoadDefaultBoostProductPrice();
    void LoadDefaultCoinProductPrice();

    void Start() override;
    // Names the methods the scene's controls call.
    static void BindMethods(MethodBinder<ShopManager>& methods);
    void Bind(FieldBinder& binder) override;

private:
    GameManager* Game() const;
    bool Afford(int price) const;
    void SellForDiamonds(int price, const std::string& question, std::function<void()> deliver);
};
