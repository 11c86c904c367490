#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace hl {

class Camera;
class Renderer;
class RenderTarget;
class ShapeBatch;

// Something drawn with the transparent pass of a camera, back to front.
struct TransparentDraw {
    float distance;                       // from the camera plane, world units
    std::function<void(Renderer&)> draw;  // runs with blending on and depth writes off
};

// A module that adds drawing of its own (the UI): world things sorted into each
// camera's transparent pass, and an overlay over the finished frame.
class RenderExtension {
public:
    virtual ~RenderExtension() = default;
    virtual void CollectTransparent(const Camera& /*camera*/, std::vector<TransparentDraw>& /*out*/) {}
    // Draws over the frame; the screen is bound, `width` × `height` pixels, origin bottom-left.
    virtual void DrawOverlay(Renderer& /*renderer*/, int /*width*/, int /*height*/) {}
};

// Draws the World with OpenGL ES 3.0: every active camera in depth order (opaque
// meshes, shadow blobs, then meshes with alpha below 1, sprites, particles and the
// extensions' things, back to front), with its camera effects, then the overlays.
// Its GL ES 3 context must be current whenever it is used; the renderer drawing
// (or created) last is current().
class Renderer {
public:
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int meshSubsets = 0;  // submeshes drawn
        int quads = 0;        // flat quads drawn
        int culled = 0;       // mesh renderers skipped as out of the camera's view
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer alive now, or null (headless runs).
    static Renderer* current();

    void AddExtension(std::unique_ptr<RenderExtension> extension);

    // Draws one frame into `screenFramebuffer` (0: the window), `width` × `height` pixels.
    // The frame's size should match Screen, which the cameras and the UI read.
    void RenderFrame(uint32_t screenFramebuffer, int width, int height);

    // Stretch-copies `src` over `dst` (null: the screen of the frame being drawn) with src.filterMode.
    void Blit(RenderTarget& src, RenderTarget* dst);
    // Draws flat quads with the view-projection matrix, blended, depth-tested or not (no depth writes).
    void DrawShapes(const ShapeBatch& batch, const glm::mat4& viewProjection, bool depthTest);

    // RGBA pixels of a framebuffer (0: the window), rows from the bottom.
    static std::vector<uint8_t> ReadPixels(uint32_t framebuffer, int width, int height);

    const Stats& lastFrameStats() const { return stats_; }
    // The camera being drawn (during its passes), or null.
    const Camera* drawingCamera() const { return drawingCamera_; }

private:
    struct GpuMesh;
    struct Programs;

    void RenderCamera(Camera& camera);
    void DrawScene(Camera& camera, RenderTarget* target);
    void BindTarget(RenderTarget* target);
    GpuMesh* UploadStatic(const MeshPtr& mesh);
    GpuMesh* UploadDynamic(uint64_t key, const Mesh& mesh);
    void FillGpuMesh(GpuMesh& gpu, const Mesh& mesh);
    void DropStaleMeshes();

    std::unique_ptr<Programs> programs_;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> staticMeshes_;
    std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> dynamicMeshes_;
    Mesh posed_;  // a skinned mesh's pose, kept so posing reuses its storage
    std::vector<float> vertexScratch_;     // FillGpuMesh's interleaved vertices, kept likewise
    std::vector<uint32_t> indexScratch_;
    std::vector<std::unique_ptr<RenderExtension>> extensions_;
    uint32_t screenFramebuffer_ = 0;
    int screenWidth_ = 1;
    int screenHeight_ = 1;
    uint32_t atlasTexture_ = 0;
    uint32_t shapeVao_ = 0, shapeVbo_ = 0, shapeIbo_ = 0;
    size_t shapeIndexQuads_ = 0;
    uint32_t blitVao_ = 0;
    const Camera* drawingCamera_ = nullptr;
    int64_t frame_ = 0;
    Stats stats_;
};

}  // namespace hl
