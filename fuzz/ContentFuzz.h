#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "content/ContentError.h"
#include "content/RunContent.h"
#include "fuzz/FuzzSupport.h"

namespace hl::fuzz {

// Writes the input as content file `name` in a scratch folder holding copies of the game's
// other content files, then runs `load(folder)`: it must load, or refuse with a ContentError
// that names its file.
template <class Load> int LoadContentWith(const char* name, const uint8_t* data, size_t size, Load load) {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path folder = Scratch() / "content";
        std::filesystem::create_directories(folder);
        for (const auto& file : std::filesystem::directory_iterator(content::RunContent::DataDir()))
            std::filesystem::copy_file(file.path(), folder / file.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return folder;
    }();
    WriteFile(dir / name, data, size);
    try {
        load(dir);
    } catch (const ContentError& e) {
        if (e.file().empty()) std::abort();
    }
    return 0;
}

}  // namespace hl::fuzz
