/*
 * Synthesises the game's sound effects and three music loops from lists of tones, keeps them in
 * one process-wide bank and plays them through the mixer. Load builds the bank, hooks up button
 * clicks and applies the mute; Clip and Music build it on demand if Load has not run. AfterFrame
 * picks the loop for the active scene and then moves the mixer on. Silence has two sources, a
 * saved preference and a flag held in memory, and either one is enough.
 */
#include "game/core/Sfx.h"

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "game/core/Vocabulary.h"

namespace {

using hl::Tone;
using hl::Wave;

// Counts on Button being the last cue: one declared after it would index past the end of the
// effects array.
constexpr size_t kCueCount = static_cast<size_t>(SfxCue::Button) + 1;
constexpr float kEffectGain = 0.8f;
constexpr float kMusicGain = 0.22f;
constexpr float kBeat = 0.25f;  // seconds per eighth note of the music (120 bpm)

struct Recipe {
    SfxCue cue;
    std::string_view name;
    std::vector<Tone> tones;
};

// What each effect sounds like: bright rising blips for gains, low buzzes for losses.
std::vector<Recipe> Recipes() {
    // Tones of one effect may overlap: in "fail" the second starts at 0.18 while the first lasts
    // until 0.2. The list order matters as well, because Build numbers the noise seeds by it.
    return {
        {SfxCue::Note, "note", {{Wave::Triangle, 988, 988, 0.0f, 0.06f, 0.5f}, {Wave::Triangle, 1319, 1319, 0.05f, 0.14f, 0.5f}}},
        {SfxCue::Hazard, "hazard", {{Wave::Noise, 0, 0, 0.0f, 0.14f, 0.35f}, {Wave::Saw, 320, 90, 0.0f, 0.28f, 0.5f}}},
        {SfxCue::Hire, "hire", {{Wave::Triangle, 523, 523, 0.0f, 0.1f, 0.45f},
                                {Wave::Triangle, 659, 659, 0.07f, 0.1f, 0.45f},
                                {Wave::Triangle, 784, 784, 0.14f, 0.2f, 0.5f}}},
        {SfxCue::TurnBack, "turn-back", {{Wave::Square, 240, 130, 0.0f, 0.22f, 0.35f}, {Wave::Noise, 0, 0, 0.0f, 0.08f, 0.2f}}},
        {SfxCue::Fail, "fail", {{Wave::Saw, 392, 380, 0.0f, 0.2f, 0.4f},
                                {Wave::Saw, 330, 320, 0.18f, 0.2f, 0.4f},
                                {Wave::Saw, 262, 200, 0.36f, 0.5f, 0.45f}}},
        {SfxCue::Swap, "swap", {{Wave::Sine, 600, 950, 0.0f, 0.09f, 0.45f}}},
        {SfxCue::Bin, "bin", {{Wave::Noise, 0, 0, 0.0f, 0.1f, 0.3f}, {Wave::Sine, 220, 70, 0.0f, 0.2f, 0.5f}}},
        {SfxCue::Done, "done", {{Wave::Triangle, 659, 659, 0.0f, 0.12f, 0.4f},
                                {Wave::Triangle, 988, 988, 0.1f, 0.25f, 0.4f},
                                {Wave::Sine, 1319, 1319, 0.1f, 0.25f, 0.2f}}},
        {SfxCue::JuryBoard, "jury board", {{Wave::Square, 880, 880, 0.0f, 0.05f, 0.25f}, {Wave::Sine, 1760, 1760, 0.02f, 0.12f, 0.3f}}},
        {SfxCue::MultiplierStop, "multiplier stop", {{Wave::Square, 1047, 1047, 0.0f, 0.08f, 0.3f},
                                                     {Wave::Sine, 523, 523, 0.0f, 0.3f, 0.4f}}},
        {SfxCue::Coins, "coins", {{Wave::Sine, 1568, 1568, 0.0f, 0.07f, 0.35f},
                                  {Wave::Sine, 2093, 2093, 0.06f, 0.07f, 0.35f},
                                  {Wave::Sine, 1568, 1568, 0.12f, 0.07f, 0.35f},
                                  {Wave::Sine, 2093, 2093, 0.18f, 0.15f, 0.35f}}},
        {SfxCue::Button, "button", {{Wave::Sine, 1200, 900, 0.0f, 0.04f, 0.4f, 0.002f}}},
    };
}

// A two-bar loop: a bass note per beat pair and an eighth-note arpeggio over each
// chord (root frequencies, major or minor third). Tones end at zero, so it loops cleanly,
// and the loop lasts its whole chords, so the beat keeps its spacing across the seam.
hl::SoundClipPtr MusicLoop(std::array<float, 4> chordRoots, bool minor) {
    std::vector<Tone> tones;
    // Equal-tempered ratios of three and four semitones; 1.4983 below is the fifth, seven
    // semitones up.
    const float third = minor ? 1.1892f : 1.2599f;
    for (size_t chord = 0; chord < chordRoots.size(); ++chord) {
        const float root = chordRoots[chord];
        // Each chord fills four eighth notes, so chord 2 starts at 2 * 4 * 0.25 = 2 seconds.
        const float bar = static_cast<float>(chord) * 4 * kBeat;
        tones.push_back({Wave::Triangle, root / 2, root / 2, bar, 4 * kBeat - 0.02f, 0.5f, 0.01f});
        // A major chord on 262 gives about 262, 330, 393 and 524, ending an octave above the root.
        const std::array<float, 4> arp{root, root * third, root * 1.4983f, root * 2};
        for (size_t i = 0; i < arp.size(); ++i)
            tones.push_back({Wave::Sine, arp[i], arp[i], bar + static_cast<float>(i) * kBeat, kBeat - 0.01f, 0.25f, 0.005f});
    }
    // Four chords make 4 seconds. The last tone stops at 3.99, so a length taken from the tones
    // would cut the final beat short.
    const float length = static_cast<float>(chordRoots.size()) * 4 * kBeat;
    return std::make_shared<hl::SoundClip>(hl::Synth::RenderLoop(tones, length));
}

struct Bank {
    std::array<hl::SoundClipPtr, kCueCount> effects;
    hl::SoundClipPtr runMusic, dressingMusic, runwayMusic;
};

Bank& TheBank() {
    static Bank bank;
    return bank;
}

bool& MutedForRun() {
    static bool muted = false;
    return muted;
}

void Build(Bank& bank) {
    // Restarts at 1 on each build, so a recipe gets the same seed every time; inserting one shifts
    // the seeds of those after it.
    uint32_t seed = 1;
    for (const Recipe& r : Recipes())
        bank.effects[static_cast<size_t>(r.cue)] = std::make_shared<hl::SoundClip>(hl::Synth::Render(r.tones, seed++));
    bank.runMusic = MusicLoop({262, 349, 392, 349}, false);
    bank.dressingMusic = MusicLoop({220, 175, 262, 196}, true);
    bank.runwayMusic = MusicLoop({294, 392, 440, 392}, false);
}

// The first effect stands for the whole bank, which holds because Build fills effects and music in
// one call.
bool Built() { return TheBank().effects[0] != nullptr; }

// Does not build anything itself, so callers make sure the bank is filled first. Scenes other than
// these three get null.
hl::SoundClipPtr MusicFor(int scene) {
    const Bank& bank = TheBank();
    switch (scene) {
        case scenes::kRun: return bank.runMusic;
        case scenes::kDressing: return bank.dressingMusic;
        case scenes::kRunway: return bank.runwayMusic;
        default: return nullptr;
    }
}

void ApplyMute() { hl::Mixer::Get().SetMuted(MutedForRun() || hl::Prefs::GetInt(Sfx::kMutedKey, 0) != 0); }

// Every button of every screen clicks, the same way.
void ListenToButtons() {
    // Load may run more than once; without this guard each further call would add a subscription
    // and a click would play several times.
    static bool listening = false;
    if (listening) return;
    hl::Button::anyClicked.Subscribe([] { Sfx::Play(SfxCue::Button); });
    listening = true;
}

}  // namespace

// Rebuilds the bank even if it is already filled. The flag is set before ApplyMute, which reads
// it, and passing false lifts an earlier mute for the run.
void Sfx::Load(bool muteForRun) {
    Build(TheBank());
    ListenToButtons();
    MutedForRun() = muteForRun;
    ApplyMute();
}

void Sfx::Play(SfxCue cue) { hl::Mixer::Get().Play(Clip(cue), kEffectGain); }

hl::SoundClipPtr Sfx::Clip(SfxCue cue) {
    if (!Built()) Build(TheBank());
    return TheBank().effects[static_cast<size_t>(cue)];
}

hl::SoundClipPtr Sfx::Music(int scene) {
    if (!Built()) Build(TheBank());
    return MusicFor(scene);
}

// Unmuting also clears the run flag, which would otherwise keep the mixer silent despite the saved
// 0. Muting leaves that flag alone. The preference is written first because ApplyMute reads it
// back.
void Sfx::SetMuted(bool muted) {
    hl::Prefs::SetInt(kMutedKey, muted ? 1 : 0);
    if (!muted) MutedForRun() = false;
    ApplyMute();
}

// Flips what the mixer reports, not the saved preference: when only the run flag silences the
// game, one toggle makes it audible.
void Sfx::ToggleMute() { SetMuted(!muted()); }

bool Sfx::muted() { return hl::Mixer::Get().muted(); }

void Sfx::AfterFrame(double seconds) {
    // The scene is looked up each frame, before the mixer advances, so a scene change needs no
    // call of its own. An unbuilt bank is left unbuilt here, and the mixer still advances.
    if (Built()) hl::Mixer::Get().SetMusic(MusicFor(hl::World::Get().activeScene()), kMusicGain);
    hl::Mixer::Get().Advance(seconds);
}

// Keeps its own copy of the recipes, so names are available without rendering any sound. A cue
// with no recipe yields "?".
std::string_view Sfx::Name(SfxCue cue) {
    static const std::vector<Recipe> recipes = Recipes();
    for (const Recipe& r : recipes)
        if (r.cue == cue) return r.name;
    return "?";
}
