#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace hl {

// Writes 16-bit mono PCM to a .wav file as it comes; the header's sizes are filled
// in on Close (or destruction), so a file cut off by a crash holds its samples but
// reports no length.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Starts `path` afresh at `sampleRate`; false with `error` naming the file if it cannot be written.
    bool Open(const std::filesystem::path& path, int sampleRate, std::string* error);
    void Write(std::span<const int16_t> samples);  // appends; nothing when not open
    void Close();                                  // completes the header and closes the file
    bool isOpen() const { return file_.is_open(); }

private:
    std::ofstream file_;
    uint32_t samplesWritten_ = 0;
    int sampleRate_ = 0;
};

}  // namespace hl
