#pragma once
// Makes the engine's own components (Label, Image, Button, ...) known to the scene loader:
// the list of the platform's types, as GameRegistry lists the game's. Kept apart from the
// registry itself, so that the registry (and the scene, which makes components through it)
// depends on no component.
class PlatformComponents {
public:
    static void RegisterAll();
};
