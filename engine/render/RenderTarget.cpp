/*
 * Manages offscreen images and a process-wide pool that reuses them. A target starts as a size and
 * depth, and gains its texture, framebuffer and optional depth buffer in EnsureCreated. The pool
 * matches requests by exact size and depth, marks entries as used or free, and counts frames in
 * EndFrame to evict those left idle. The framebuffer id doubles as the sign that GPU objects
 * exist, so destroying them sets it back to 0 and the target can be created again.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "engine/runtime/Log.h"

namespace hl {

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits) {}

RenderTarget::~RenderTarget() { DestroyGpuObjects(); }

// Leaves its own framebuffer and texture bound, so callers bind what they need afterwards.
void RenderTarget::EnsureCreated() {
    if (framebuffer_ != 0) return;
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A new texture's default minifying filter expects mipmaps, and without them the texture would
    // be incomplete and could not be sampled properly.
    ApplyFilterMode();

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    if (depthBits_ > 0) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        // Requests above 16 bits get 24; from 1 to 16 they get 16.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Warn("render target {}x{} is incomplete on this GPU", width_, height_);
}

void RenderTarget::ApplyFilterMode() {
    if (colorTexture_ == 0) return;
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    const GLint mag = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    // Only minifying can use mip levels. They are built from the present pixels, so this must run
    // again after the image has been redrawn.
    if (filterMode == FilterMode::Trilinear) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
}

// The ids return to 0, which makes a second call do nothing.
void RenderTarget::DestroyGpuObjects() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (colorTexture_ != 0) glDeleteTextures(1, &colorTexture_);
    if (depthBuffer_ != 0) glDeleteRenderbuffers(1, &depthBuffer_);
    framebuffer_ = colorTexture_ = depthBuffer_ = 0;
}

std::vector<RenderTargetPool::Entry>& RenderTargetPool::entries() {
    // Never freed: a surface destroyed at exit still releases its targets through here.
    static auto& list = *new std::vector<Entry>;
    return list;
}

// A reused target keeps the pixels and filterMode its previous holder left.
RenderTarget* RenderTargetPool::Get(int width, int height, int depthBits) {
    width = std::max(1, width);
    height = std::max(1, height);
    for (Entry& e : entries()) {
        if (e.inUse || e.target->width() != width || e.target->height() != height ||
            e.target->depthBits() != depthBits)
            continue;
        e.inUse = true;
        e.lastUsedFrame = frame_;
        return e.target.get();
    }
    // Entries own their targets by pointer, so pointers handed out stay valid when the vector
    // grows or is compacted.
    entries().push_back(Entry{std::make_unique<RenderTarget>(width, height, depthBits), true, frame_});
    ++created_;
    return entries().back().target.get();
}

void RenderTargetPool::Release(RenderTarget* target) {
    if (target == nullptr) return;
    for (Entry& e : entries())
        if (e.target.get() == target) {
            e.inUse = false;
            e.lastUsedFrame = frame_;
            return;
        }
}

int RenderTargetPool::inUseCount() {
    return static_cast<int>(std::count_if(entries().begin(), entries().end(), [](const Entry& e) { return e.inUse; }));
}

int RenderTargetPool::pooledCount() { return static_cast<int>(entries().size()); }

// Targets in use are kept however old they are. One released at frame 10 goes when the counter
// reaches 131, the first frame more than 120 later.
void RenderTargetPool::EndFrame() {
    ++frame_;
    auto& list = entries();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Entry& e) {
                                  return !e.inUse && frame_ - e.lastUsedFrame > kIdleFramesBeforeEviction;
                              }),
               list.end());
}

// The entries stay in the pool as bare descriptions.
void RenderTargetPool::DestroyGpuObjects() {
    for (Entry& e : entries()) e.target->DestroyGpuObjects();
}

}  // namespace hl
