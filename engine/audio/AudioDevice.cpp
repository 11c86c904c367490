/*
 * Plays samples through SDL's queue instead of a callback. Open starts the device behind a short
 * stretch of silence, Queue appends batches, and Close releases both the device and the audio
 * subsystem. A zero device_ means closed, which turns Queue and Close into no-ops.
 */
#include "engine/audio/AudioDevice.h"

#include <vector>

#include <SDL2/SDL.h>

namespace hl {
namespace {
constexpr Uint16 kDeviceBufferSamples = 512;  // the device's own chunk: about 23 ms at 22050 Hz
constexpr double kStartLeadSeconds = 0.05;    // silence queued first, so frame jitter never starves the device
}  // namespace

bool AudioDevice::Open(int sampleRate, std::string* error) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kDeviceBufferSamples;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // SDL converts to what the device takes
    if (device_ == 0) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        // Close does nothing while device_ is 0, so the successful init is balanced here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // At 22050 Hz this is 1102 samples, 1102.5 cut down.
    const std::vector<int16_t> lead(static_cast<size_t>(kStartLeadSeconds * sampleRate), 0);
    SDL_QueueAudio(device_, lead.data(), static_cast<Uint32>(lead.size() * sizeof(int16_t)));
    // SDL opens devices paused; playback starts only now, with the silence already queued.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::Queue(std::span<const int16_t> samples, uint32_t maxLeadSamples) {
    if (device_ == 0 || samples.empty()) return;
    // The size comes in bytes. The test runs before adding, so the queue can pass the limit by up
    // to one batch.
    if (SDL_GetQueuedAudioSize(device_) / sizeof(int16_t) > maxLeadSamples) return;
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

void AudioDevice::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

}  // namespace hl
