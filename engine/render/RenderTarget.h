#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace hl {

// How an image is sampled when it is stretched: nearest pixel, bilinear, or bilinear between mip levels.
enum class FilterMode { Point, Bilinear, Trilinear };

// An offscreen image a camera can draw into: RGBA8 colour and a depth buffer.
// The GPU objects are made on first use by the renderer (a GL context must be
// current then); without a context a target is only its description, so code
// that picks targets runs headless too.
class RenderTarget {
public:
    RenderTarget(int width, int height, int depthBits);
    ~RenderTarget();  // frees the GPU objects, if any were made (their context must still be current)
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }      // pixels
    int height() const { return height_; }    // pixels
    int depthBits() const { return depthBits_; }  // 0 (none), 16 or 24
    FilterMode filterMode = FilterMode::Bilinear;  // sampling when this image is copied or stretched

    // GPU side. EnsureCreated needs a current GL context; ids are 0 until then.
    void EnsureCreated();
    void DestroyGpuObjects();  // needs the context the objects were made in; safe to call twice
    uint32_t framebuffer() const { return framebuffer_; }
    uint32_t colorTexture() const { return colorTexture_; }
    void ApplyFilterMode();  // sets the colour texture's sampling to `filterMode` (mipmaps for trilinear)

private:
    int width_;
    int height_;
    int depthBits_;
    uint32_t framebuffer_ = 0;
    uint32_t colorTexture_ = 0;
    uint32_t depthBuffer_ = 0;
};

// The pool of temporary render targets: Get hands out a free target of the size
// asked (making one only when none is free), Release gives it back. A target
// nobody asked for in kIdleFramesBeforeEviction frames is freed. GPU objects belong
// to the GL context current at their first use: the game has one context per process.
class RenderTargetPool {
public:
    static constexpr int kIdleFramesBeforeEviction = 120;

    // A free target of exactly this size and depth; never null. Sizes below 1 read as 1.
    static RenderTarget* Get(int width, int height, int depthBits = 24);
    // Back to the pool; null and targets the pool did not hand out are ignored.
    static void Release(RenderTarget* target);

    static int createdCount() { return created_; }  // targets made since start (reuse keeps it still)
    static int inUseCount();                        // handed out and not yet released
    static int pooledCount();                       // every target the pool holds, free or in use

    // Once per rendered frame: frees free targets idle for too long (with their GPU objects).
    static void EndFrame();
    // Before the GL context goes away: frees the GPU objects of every pooled target.
    static void DestroyGpuObjects();

private:
    struct Entry {
        std::unique_ptr<RenderTarget> target;
        bool inUse = false;
        int64_t lastUsedFrame = 0;
    };
    static std::vector<Entry>& entries();
    static inline int created_ = 0;
    static inline int64_t frame_ = 0;
};

}  // namespace hl
