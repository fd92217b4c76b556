#pragma once
// Pays a large amount out as a handful of coins that fly from this object to a target (the
// cash label, say) and credit the player in parts as they arrive. The caller does not credit
// the payout itself: the coins do, and together they credit exactly the amount.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class CoinItemPool : public Component {
public:
    int itemCount = 10;             // coins per payout
    float randomRadius = 1;         // half-width of the square around this object where coins first head
    float spawnDeltaTime = 0.05f;   // seconds between two coins
    GameObject* coinParent = nullptr;
    GameObject* coinTemplate = nullptr;

    // Plays "Collect" and sends the coins for `cash` toward `target`. `landed` runs once the
    // last coin has credited its part (at once when the payout has no coins).
    void Pool(GameObject* target, double cash, std::function<void()> landed = {});
    // The coins, one every spawnDeltaTime seconds.
    Coroutine Spawn(GameObject* target, double cash, std::function<void()> landed);

    // What coin `index` of `count` carries: whole steps of the running total, rounded half to
    // even, so the parts add up to `cash` exactly and none is negative.
    static double Share(double cash, int count, int index);

    // Cash of every payout under way that its coins have not credited yet. A save counts it
    // in (the first pool to wake hands it to DataManager::cashInFlight): the price of a payout
    // is already paid, so a kill or a close mid-flight must not lose it, and a save after the
    // landing finds it credited.
    static double InFlight();

    ~CoinItemPool() override;
    void Awake() override;
    void Bind(FieldBinder& binder) override;

private:
    struct Flight {
        double left = 0;   // not credited yet
        int coins = 0;     // still to land
    };
    WaitForSeconds spawnDelay{0};   // made once, reused between coins
    // Held by the payout's coins (and its spawning step): a flight whose coins are gone, landed
    // or taken off mid-flight, carries nothing any more.
    std::vector<std::weak_ptr<Flight>> flights;
    static inline std::vector<CoinItemPool*> pools;   // the live ones
};
