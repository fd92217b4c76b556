#include "Assets/Scripts/CoinItemPool.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Assets/Scripts/CoinItem.h"
#include "Assets/Scripts/DataManager.h"
#include "Assets/Scripts/ObjectPool.h"
#include "Assets/Scripts/SoundManager.h"
#include "platform/FieldBinder.h"
#include "platform/Numbers.h"
#include "platform/Random.h"

void CoinItemPool::Bind(FieldBinder& b) {
    b("itemCount", itemCount);
    b("randomRadius", randomRadius);
    b("spawnDeltaTime", spawnDeltaTime);
    b("coinParent", coinParent);
    b("coinTemplate", coinTemplate);
}

void CoinItemPool::Awake() {
    DataManager::cashInFlight = &CoinItemPool::InFlight;
    spawnDelay = WaitForSeconds(spawnDeltaTime);
    if (std::find(pools.begin(), pools.end(), this) == pools.end()) pools.push_back(this);
}

CoinItemPool::~CoinItemPool() { std::erase(pools, this); }

double CoinItemPool::InFlight() {
    double total = 0;
    for (CoinItemPool* pool : pools) {
        std::erase_if(pool->flights, [](const std::weak_ptr<Flight>& f) { return f.expired(); });
        for (const auto& held : pool->flights)
            if (auto flight = held.lock()) total = Numbers::Capped(total + flight->left);
    }
    return total;
}

void CoinItemPool::Pool(GameObject* target, double cash, std::function<void()> landed) {
    SoundManager::Instance()->Play("Collect");
    StartCoroutine(Spawn(target, cash, std::move(landed)));
}

// Equal parts rounded on their own would lose or make money (1000 over 3 coins would pay
// 999, 1 over 10 coins nothing); rounding the running total instead keeps every part whole
// but the last and the sum exact.
double CoinItemPool::Share(double cash, int count, int index) {
    if (count <= 0 || index < 0 || index >= count) return 0;
    auto paidAfter = [&](int coins) {
        return coins >= count ? cash : std::min(cash, Numbers::Round(cash * coins / count));
    };
    return paidAfter(index + 1) - paidAfter(index);
}

Coroutine CoinItemPool::Spawn(GameObject* target, double cash, std::function<void()> landed) {
    int count = itemCount;
    if (count <= 0) {
        if (landed) landed();
        co_return;
    }
    // The payout is complete when its last coin, whichever that is, has credited.
    auto flight = std::make_shared<Flight>(Flight{cash, count});
    flights.push_back(flight);
    for (int index = 0; count > 0; ++index, --count) {
        Vec3 source = gameObject().position();
        float x = Random::Range(source.x - randomRadius, source.x + randomRadius);
        float y = Random::Range(source.y - randomRadius, source.y + randomRadius);
        GameObject* coin = ObjectPool::Spawn(coinTemplate, source, {});
        if (!coin) co_return;
        coin->SetParent(coinParent);
        coin->localScale = {1, 1, 1};
        // Moving under the parent keeps the local place; put it back at the source.
        coin->SetPosition(source);
        Vec3 destination = target ? target->position() : source;
        if (auto* item = coin->GetComponent<CoinItem>()) {
            double part = Share(cash, itemCount, index);
            item->Init(std::vector<Vec3>{{x, y, 0}, destination}, part);
            item->onLanded = [flight, part, landed] {
                flight->left -= part;
                if (--flight->coins > 0) return;
                flight->left = 0;
                if (landed) landed();
            };
        }
        co_await spawnDelay;
    }
}
