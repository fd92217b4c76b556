#pragma once
// Makes the game's component types known to the scene loader. This is the list of types
// only: each component names the methods its controls call itself, in its BindMethods
// beside its class, and the registry takes them in when the type is registered.
class GameRegistry {
public:
    // Registers every component type once (later calls do nothing).
    static void RegisterAll();
};
