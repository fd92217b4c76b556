#pragma once
// Builds a scene from its data file (data/scenes/<Name>.json):
//
//     { "name": "Game", "objects": [
//         { "name": "Canvas", "rect": { "size": [1080, 1920] }, "children": [
//             { "name": "Cash", "active": true, "rect": { "anchorMin": [0, 1], "anchorMax": [0, 1], "position": [40, -40] },
//               "components": [ { "type": "Label", "text": "0" } ] } ] } ] }
//
// Objects without "rect" are placed by "position" (world units), "rotation" (degrees) and
// "scale". Components are created by type name; their fields are read once every object
// exists, so references may point anywhere in the scene. An entry { "include": "game/TopBar.json" }
// stands for the object held in that file (relative to the scene's folder), so that the
// parts of a large scene live in files of their own. Any fault names the file and field.
#include <memory>
#include <string>

#include "platform/Json.h"
#include "platform/Scene.h"

class SceneLoader {
public:
    // Reads and builds the scene without starting it. Throws JsonIO::Error naming the
    // file and the field when the file is missing, not JSON or not a scene.
    static std::unique_ptr<Scene> LoadFile(const std::string& path);
    // `folder` is where {"include": "part.json"} entries are looked up.
    static std::unique_ptr<Scene> LoadText(const std::string& text, const std::string& where, const std::string& folder = ".");

    // Deepest nesting of objects a scene file may have.
    static constexpr int maxDepth = 64;
};
