// The layering app -> content -> game -> engine, read from the sources themselves:
// no file includes a layer above its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The repository root: this file's folder's parent.
const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path();

struct Layer {
    const char* folder;
    std::vector<std::string> mayNotInclude;
};

// Every `#include "..."` of a file that starts with one of `prefixes`, as "file:line: include".
std::vector<std::string> IncludesOf(const fs::path& file, const std::vector<std::string>& prefixes) {
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t at = line.find("#include \"");
        if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
        const std::string target = line.substr(at + 10, line.find('"', at + 10) - (at + 10));
        for (const std::string& prefix : prefixes)
            if (target.rfind(prefix, 0) == 0)
                found.push_back(fs::relative(file, kRoot).string() + ":" + std::to_string(number) + ": " + target);
    }
    return found;
}

TEST(LayeringTest, NoLayerIncludesOneAboveIt) {
    const Layer layers[] = {
        {"engine", {"game/", "content/", "app/", "tests/"}},
        {"game", {"content/", "app/", "tests/"}},
        {"content", {"app/", "tests/"}},
        {"app", {"tests/"}},
    };
    size_t files = 0;
    for (const Layer& layer : layers) {
        SCOPED_TRACE(layer.folder);
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / layer.folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++files;
            for (const std::string& include : IncludesOf(entry.path(), layer.mayNotInclude)) ADD_FAILURE() << include;
        }
    }
    EXPECT_GT(files, 100u) << "the sources were not found under " << kRoot;
}

}  // namespace
