#pragma once
// Banner size in density-independent points, and where on the screen it sits.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };
