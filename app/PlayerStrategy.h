#pragma once
// How a simulated player spends its time: what it presses and when it looks away. Each
// strategy plays the game through a SimulatedPlayer until a given moment.
#include <memory>
#include <string>
#include <vector>

class SimulatedPlayer;

class PlayerStrategy {
public:
    virtual ~PlayerStrategy() = default;
    virtual std::string Name() const = 0;
    // Plays until `player.elapsed()` reaches `untilSeconds`.
    virtual void Play(SimulatedPlayer& player, double untilSeconds) = 0;

    // "active", "casual" or "idle"; null for another name.
    static std::unique_ptr<PlayerStrategy> Make(const std::string& name);
    static std::vector<std::string> Names();
};
