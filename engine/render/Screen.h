#pragma once

namespace hl {

// Size of what the frame is drawn to: the window's drawable pixels (high-DPI
// aware), or the headless frame size. Pixel coordinates everywhere (input,
// cameras, the UI) have their origin at the bottom-left, y up. The size lasts the
// launch; World::Reset puts the headless default back.
class Screen {
public:
    static constexpr int kDefaultWidth = 1080;   // headless default, the UI reference size
    static constexpr int kDefaultHeight = 1920;

    static int width() { return width_; }    // pixels
    static int height() { return height_; }  // pixels
    // Set by the window loop when the drawable changes and by headless runs; sizes below 1 read as 1.
    static void SetSize(int width, int height);
    static void Reset() { width_ = kDefaultWidth; height_ = kDefaultHeight; }

private:
    // Defined beside their reset, so every user links the reset in.
    static int width_;
    static int height_;
};

inline void Screen::SetSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
}

}  // namespace hl
