#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace hl::test {

// A 16-bit PCM .wav file as the mixer's recorder writes it, read back for checks.
struct WavFile {
    uint16_t format = 0, channels = 0, bitsPerSample = 0;
    uint32_t sampleRate = 0;
    uint32_t riffSize = 0, dataSize = 0;  // as the header says
    std::vector<int16_t> samples;         // everything after the header

    // The file parsed as the canonical 44-byte header plus data; nullopt if it is not one.
    static std::optional<WavFile> Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0 ||
            std::memcmp(b.data() + 36, "data", 4) != 0)
            return std::nullopt;
        auto u16 = [&](size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
        auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16); };
        WavFile wav;
        wav.riffSize = u32(4);
        wav.format = u16(20);
        wav.channels = u16(22);
        wav.sampleRate = u32(24);
        wav.bitsPerSample = u16(34);
        wav.dataSize = u32(40);
        for (size_t at = 44; at + 1 < b.size(); at += 2) wav.samples.push_back(static_cast<int16_t>(u16(at)));
        return wav;
    }

    // The first sample at or after `from` whose size reaches `threshold`; nullopt if none.
    std::optional<size_t> FirstSound(size_t from = 0, int threshold = 1) const {
        for (size_t i = from; i < samples.size(); ++i)
            if (samples[i] >= threshold || samples[i] <= -threshold) return i;
        return std::nullopt;
    }
    bool SilentBetween(size_t from, size_t to) const {
        const std::optional<size_t> first = FirstSound(from);
        return !first || *first >= to;
    }
};

}  // namespace hl::test
