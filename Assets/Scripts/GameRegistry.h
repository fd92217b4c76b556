#pragma once
// Makes the game's component types and control operations known to the scene loader.
class GameRegistry {
public:
    // Registers every component and bindable operation once (later calls do nothing).
    static void RegisterAll();
};
