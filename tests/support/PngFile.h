#pragma once
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace hl::test {

// A PNG read back from disk as RGBA, rows from the top; width 0 when it cannot be read.
struct PngFile {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    static PngFile Load(const std::filesystem::path& path) {
        PngFile png;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4);
        if (data == nullptr) return {};
        png.rgba.assign(data, data + static_cast<size_t>(png.width) * png.height * 4);
        stbi_image_free(data);
        return png;
    }
    glm::ivec4 At(int x, int y) const {
        const unsigned char* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace hl::test
