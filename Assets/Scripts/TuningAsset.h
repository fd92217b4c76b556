#pragma once
// The tuning record the scene's components refer to, loaded once from the data folder and
// checked before the game uses it. Tests put a record of their own in its place.
#include <string>

#include "Assets/Scripts/Configuration.h"

class TuningAsset {
public:
    // The record in `file` under the data folder ("config.json"). Throws Configuration's
    // error, naming the file and the field, when the file is missing or breaks a rule.
    static Configuration* Load(const std::string& file);
    // Makes Load return `config` whatever the file (nullptr: back to the files).
    static void Override(Configuration* config);
    // Forgets what was loaded (a test that edits files).
    static void Clear();
};
