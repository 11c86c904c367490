/*
 * Streams PCM to disk without knowing the length in advance. Open writes a header that claims no
 * data, Write appends samples and counts them, and Close goes back and writes the header again
 * with the real sizes. This relies on PutHeader putting out the same 44 bytes' worth of fields
 * each time.
 */
#include "engine/audio/WavWriter.h"

#include <array>
#include <cstring>

namespace hl {
namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint16_t kBytesPerSample = 2;

// Writes the low byte first whatever the machine's byte order, as WAV requires: 22050 (0x5622)
// becomes 22 56 00 00.
void PutU32(std::ofstream& f, uint32_t v) {
    const std::array<char, 4> b{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                                static_cast<char>(v >> 24)};
    f.write(b.data(), b.size());
}
void PutU16(std::ofstream& f, uint16_t v) {
    const std::array<char, 2> b{static_cast<char>(v), static_cast<char>(v >> 8)};
    f.write(b.data(), b.size());
}

// The canonical 44-byte RIFF/WAVE header for mono 16-bit PCM of `dataBytes` bytes.
void PutHeader(std::ofstream& f, int sampleRate, uint32_t dataBytes) {
    f.write("RIFF", 4);
    // The RIFF size leaves out the first eight bytes, so 1000 data bytes give 1036.
    PutU32(f, kHeaderBytes - 8 + dataBytes);
    f.write("WAVEfmt ", 8);
    PutU32(f, 16);  // fmt chunk size
    PutU16(f, 1);   // PCM
    PutU16(f, 1);   // mono
    PutU32(f, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 44100 at 22050 Hz.
    PutU32(f, static_cast<uint32_t>(sampleRate) * kBytesPerSample);
    PutU16(f, kBytesPerSample);
    PutU16(f, 8 * kBytesPerSample);
    f.write("data", 4);
    PutU32(f, dataBytes);
}

}  // namespace

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate, std::string* error) {
    // Completes the header of a recording still open before its file is let go.
    Close();
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        if (error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    samplesWritten_ = 0;
    sampleRate_ = sampleRate;
    PutHeader(file_, sampleRate_, 0);
    return true;
}

void WavWriter::Write(std::span<const int16_t> samples) {
    if (!file_.is_open()) return;
    for (int16_t s : samples) PutU16(file_, static_cast<uint16_t>(s));
    samplesWritten_ += static_cast<uint32_t>(samples.size());
}

void WavWriter::Close() {
    if (!file_.is_open()) return;
    file_.seekp(0);
    PutHeader(file_, sampleRate_, samplesWritten_ * kBytesPerSample);
    file_.close();
}

}  // namespace hl
