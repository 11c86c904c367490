#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace hl {

// The speaker: an SDL audio device fed from the main thread by queueing what the
// mixer made each frame (no audio-thread callback, so nothing is shared between
// threads). Only a window run opens one; headless runs never do.
class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output for mono 16-bit samples at `sampleRate`; false with `error` if there is none.
    bool Open(int sampleRate, std::string* error);
    // Queues samples to play next. A queue already over `maxLeadSamples` drops them,
    // so a stalled frame never leaves the sound lagging the picture.
    void Queue(std::span<const int16_t> samples, uint32_t maxLeadSamples);
    void Close();
    bool isOpen() const { return device_ != 0; }

private:
    uint32_t device_ = 0;
};

}  // namespace hl
