/*
 * Turns the bytes of a RIFF WAVE file into a mixer clip of 16-bit samples. Read fetches the bytes
 * and hands them to Decode, with the path as the name used in errors. Decode walks the chunks up
 * to the sound data, checks the format it met on the way, then steps through the output frames and
 * blends the two nearest source frames for each. Input it cannot use ends in a thrown
 * JsonIO::Error, so a returned clip holds at least one frame.
 */
#include "platform/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/DataFile.h"
#include "platform/Json.h"

namespace {

// Puts the bytes together lowest first, whatever the machine's own byte order. The caller makes
// sure that four bytes are there; the unsigned char casts keep a byte of 0x80 or more from
// spreading its sign into the higher bits.
std::uint32_t Little32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Little16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

SoundMixer::ClipPointer WavFile::Read(const std::string& path, int rate, int channels) {
    return Decode(DataFile::Read(path), path, rate, channels);
}

SoundMixer::ClipPointer WavFile::Decode(const std::string& b, const std::string& name, int rate, int channels) {
    auto fail = [&](const std::string& problem) { return JsonIO::Error(name, problem); };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) throw fail("not a WAVE file");
    int fileChannels = 0, fileRate = 0, bits = 0;
    std::size_t dataAt = 0, dataBytes = 0;
    // The loop condition guarantees a whole 8-byte chunk header, so the subtraction for room
    // cannot wrap below zero.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::uint32_t size = Little32(b, at + 4);
        std::size_t body = at + 8;
        std::size_t room = b.size() - body;
        if (b.compare(at, 4, "fmt ") == 0) {
            if (size < 16 || room < 16) throw fail("its format is cut short");
            if (Little16(b, body) != 1) throw fail("only PCM sound is read");
            fileChannels = Little16(b, body + 2);
            fileRate = static_cast<int>(Little32(b, body + 4));
            bits = Little16(b, body + 14);
        } else if (b.compare(at, 4, "data") == 0) {
            dataAt = body;
            dataBytes = std::min<std::size_t>(size, room);   // a file cut short plays what it has
            // The walk ends at the sound, so a format chunk counts only if it comes before;
            // otherwise the fields stay 0 and the check below throws.
            break;
        }
        if (size > room) break;
        // Chunks are padded to an even length: a body of 5 bytes at 20 puts the next header at 26.
        at = body + size + (size & 1);
    }
    if (fileChannels < 1 || fileChannels > 8 || fileRate < 1000 || fileRate > 384000 || (bits != 8 && bits != 16))
        throw fail("only 8- or 16-bit PCM of 1 to 8 channels is read");
    // A data body starts at 20 or later, so 0 can only mean that no such chunk was met.
    if (dataAt == 0) throw fail("has no sound data");
    const std::size_t step = static_cast<std::size_t>(bits / 8) * static_cast<std::size_t>(fileChannels);
    // Whole frames only: 10 bytes of 16-bit stereo, 4 to a frame, give 2 frames and the last 2
    // bytes are dropped.
    const std::size_t frames = dataBytes / step;
    if (frames == 0) throw fail("has no sound data");
    auto sample = [&](std::size_t frame, int channel) -> float {
        std::size_t at = dataAt + frame * step + static_cast<std::size_t>(channel) * static_cast<std::size_t>(bits / 8);
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
        // 32512.
        if (bits == 8) return (static_cast<float>(static_cast<unsigned char>(b[at])) - 128.0f) * 256.0f;
        return static_cast<float>(static_cast<std::int16_t>(Little16(b, at)));
    };

    auto clip = std::make_shared<SoundMixer::Clip>();
    clip->channels = fileChannels == channels ? channels : 1;
    // Source frames per output frame: 22050 to 44100 gives 0.5, so 100 frames become 200.
    const double ratio = static_cast<double>(fileRate) / std::max(rate, 1);
    const std::size_t outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(static_cast<double>(frames) / ratio)));
    clip->samples.reserve(outFrames * static_cast<std::size_t>(clip->channels));
    for (std::size_t f = 0; f < outFrames; ++f) {
        double at = static_cast<double>(f) * ratio;
        std::size_t i = std::min(static_cast<std::size_t>(at), frames - 1);
        // The last frame is its own neighbour, which keeps the blend from reading past the data.
        std::size_t next = std::min(i + 1, frames - 1);
        float t = static_cast<float>(at - static_cast<double>(i));
        for (int c = 0; c < clip->channels; ++c) {
            float a = 0, z = 0;
            if (clip->channels == fileChannels) {
                a = sample(i, c);
                z = sample(next, c);
            } else {   // mixed down to one channel
                for (int k = 0; k < fileChannels; ++k) {
                    a += sample(i, k) / static_cast<float>(fileChannels);
                    z += sample(next, k) / static_cast<float>(fileChannels);
                }
            }
            float v = std::clamp(a + (z - a) * t, -32768.0f, 32767.0f);
            clip->samples.push_back(static_cast<std::int16_t>(std::lround(v)));
        }
    }
    return clip;
}
