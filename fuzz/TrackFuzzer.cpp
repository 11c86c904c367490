// libFuzzer target: track.json of any bytes beside the game's own levels.json.
#include <cstdlib>
#include <filesystem>

#include "content/ContentError.h"
#include "content/RunContent.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = hl::fuzz::Scratch();
    // The static's initialiser copies levels.json for the first input only; later inputs reuse
    // that copy and replace just track.json.
    static const bool copied = [&dir] {
        std::filesystem::copy_file(hl::content::RunContent::DataDir() / "levels.json", dir / "levels.json",
                                   std::filesystem::copy_options::overwrite_existing);
        return true;
    }();
    (void)copied;
    hl::fuzz::WriteFile(dir / "track.json", data, size);
    try {
        hl::content::RunContent::Load(dir);
    } catch (const ContentError& e) {
        // A refusal has to say which file it is about, so an empty name counts as a failure; other
        // exception types escape and end the run.
        if (e.file().empty()) std::abort();
    }
    return 0;
}
