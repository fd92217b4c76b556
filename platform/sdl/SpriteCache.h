#pragma once
// Sprite textures, rasterised from data/sprites/<name>.svg at the size they are shown on
// screen, so they stay sharp at any window size. One texture per sprite, pixel size and
// look; textures not drawn for a while are given back, and so are, at once, the rounded-up
// copies of pictures that now hold still at their exact size. Also makes the anti-aliased
// rounded rectangles that plain images with rounded corners are drawn with.
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

class SpriteCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;     // pixels
        bool opaque = false;           // no pixel is even partly clear: drawn without blending
        // Generated pictures: every pixel outside the four corner squares of this size is
        // solid (-1: not known, or the corners meet).
        int solidInset = -1;
        // Rounded boxes whose corners meet (round ones): the picture in bands across, each solid
        // between two columns in every row of it; empty for other pictures.
        struct Band {
            int top = 0, height = 0;
            int left = 0, right = 0;   // the solid columns: from `left` up to `right` (none when equal)
        };
        std::vector<Band> bands;
    };

    SpriteCache(SDL_Renderer* renderer, std::string spriteFolder);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The sprite stretched to `width` x `height` pixels, or fitted inside with its own
    // proportions when `fit` (the texture's size says how large it came out). `grey`: a
    // colourless copy, for disabled controls. Null when the sprite does not exist.
    const Texture* Get(const std::string& name, int width, int height, bool fit = false, bool grey = false);
    // The sprite rasterised at exactly `width` x `height` pixels, once it has been asked for at
    // that size in the frame before too: a picture that holds still is drawn pixel for pixel,
    // one that grows or shrinks is left to Get. Null while the size is new (or no sprite).
    const Texture* Exact(const std::string& name, int width, int height, bool fit = false, bool grey = false);
    // A white rounded rectangle, for tinting.
    const Texture* RoundedRect(int width, int height, int radius);
    // That rectangle stretched to `toWidth` x `toHeight` as the software renderer stretches a
    // copy (linearly, in the picture's own format), so that it can be copied unstretched to
    // the same pixels. Made once the size has held still since the frame before; null until then.
    const Texture* RoundedRect(int width, int height, int radius, int toWidth, int toHeight);
    // A white square of `radius` pixels that is clear inside a quarter circle about its
    // lower right corner: laid over the canvas' upper left corner it rounds it.
    const Texture* CornerMask(int radius);
    bool Exists(const std::string& name);

    // Counts frames; textures unused for `keepFrames` frames are destroyed.
    void EndFrame();
    void Clear();

    int keepFrames = 300;
    long long rasterised = 0;      // pictures rasterised so far

    // The textures held now, their pixels in bytes, and how many of them show `name`.
    std::size_t count() const { return textures.size(); }
    long long bytes() const;
    int Held(const std::string& name) const;
    // Every texture held now: the picture's name and its size in pixels.
    struct Picture {
        std::string name;
        int width = 0, height = 0;
    };
    std::vector<Picture> Pictures() const;

    // Texture sizes are rounded up a little so that a picture growing or shrinking on
    // screen is not rasterised again on every frame.
    static int QuantisedSize(int pixels);
    // The SVG text with its root element asked to fill `width` x `height` exactly.
    static std::string Stretched(const std::string& svg, int width, int height);
    // Whether every pixel of the picture is fully covered (no alpha channel, or alpha 255 throughout).
    static bool Opaque(struct SDL_Surface* surface);

private:
    struct Cached {
        Texture texture;
        long long lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, bool, bool>;
    const std::string* Source(const std::string& name);
    Texture Rasterise(const std::string& name, int width, int height, bool fit, bool grey);
    Texture Upload(struct SDL_Surface* surface);
    void DropRoundedCopies(const Key& exact);
    // A generated picture under `key`, painted once by `coverage(x, y)` (0..1 per pixel centre).
    template <class F>
    const Texture* Generated(const Key& key, F coverage);
    using Textures = std::map<Key, Cached>;
    // Uploads a generated picture (the surface is consumed) and keeps it under `key`;
    // textures.end() when it cannot be uploaded.
    Textures::iterator KeepGenerated(const Key& key, struct SDL_Surface* surface);

    SDL_Renderer* renderer;
    std::string folder;
    int maxSize = 4096;
    bool streamed = false;   // textures are pixels in memory, written in place (the software renderer)
    long long frame = 0;
    Textures textures;
    struct Asked {
        long long lastFrame = 0;
        bool steady = false;
    };
    std::map<Key, Asked> exactSizes;   // sizes asked of Exact, and whether they held still
    std::map<Key, Asked> stretchSizes; // likewise for the stretched rounded rectangles
    // Rounded-up textures whose picture got its exact size this frame: given back at its end
    // unless something still drew them.
    std::vector<Key> superseded;

    std::unordered_map<std::string, std::string> sources;   // SVG text by sprite name ("" when missing)
};
