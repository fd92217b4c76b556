#pragma once
// Reads one of the game's data files (tuning, scenes, skeletons) whole, with the checks a
// file from outside the program needs: it must be a regular file (never a device that reads
// for ever, nor a named pipe that blocks) and no larger than the game's data ever is.
#include <cstddef>
#include <string>

class DataFile {
public:
    // No data file of this game comes near this.
    static constexpr std::size_t maxBytes = 16u * 1024u * 1024u;

    // The file's bytes; throws JsonIO::Error naming `path` and what is wrong.
    static std::string Read(const std::string& path, std::size_t limit = maxBytes);
    // The same checks, for a file read a piece at a time (a typeface, which is read only where
    // its letters are): the open file, which the caller closes; throws as Read does.
    static int Open(const std::string& path, std::size_t limit = maxBytes);
};
