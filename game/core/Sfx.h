#pragma once
#include <string_view>

#include "engine/audio/SoundClip.h"

// The moments the game has a sound for.
enum class SfxCue { Note, Hazard, Hire, TurnBack, Fail, Swap, Bin, Done, JuryBoard, MultiplierStop, Coins, Button };

// The game's sounds: effects and one music loop per stage, synthesised on Load
// (nothing read from files) and played through the engine's mixer. Game code calls
// Play at the moment a thing happens; the frame loop calls AfterFrame. The mute
// choice lives in the save under kMutedKey.
class Sfx {
public:
    static constexpr const char* kMutedKey = "soundMuted";  // 1: the player turned sound off

    // Builds every sound (again, if already built), takes the mute choice from the
    // save and gives every button click its sound; `muteForRun` (--mute) silences
    // this run without touching the save.
    static void Load(bool muteForRun);
    static void Play(SfxCue cue);
    static void SetMuted(bool muted);  // the player's toggle: applied at once and saved
    static void ToggleMute();
    static bool muted();
    // Keeps the active stage's music playing and mixes this frame's `seconds` of unscaled time.
    static void AfterFrame(double seconds);

    static std::string_view Name(SfxCue cue);  // "note", "hazard", ...
    static hl::SoundClipPtr Clip(SfxCue cue);   // the cue's sound (built on first use)
    static hl::SoundClipPtr Music(int scene);   // the stage's music loop, null for a scene without one
};
