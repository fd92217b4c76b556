/*
 * Turns a strategy's name into a new object the caller owns; a new strategy must be added to both
 * Make and Names, which are kept apart.
 */
#include "app/PlayerStrategy.h"

#include "app/ActiveStrategy.h"
#include "app/CasualStrategy.h"
#include "app/IdleStrategy.h"

std::unique_ptr<PlayerStrategy> PlayerStrategy::Make(const std::string& name) {
    if (name == "active") return std::make_unique<ActiveStrategy>();
    if (name == "idle") return std::make_unique<IdleStrategy>();
    if (name == "casual") return std::make_unique<CasualStrategy>();
    return nullptr;
}

std::vector<std::string> PlayerStrategy::Names() { return {"active", "casual", "idle"}; }
