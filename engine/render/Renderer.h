#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GpuMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/OcclusionCuller.h"
#include "engine/render/ShapeBatch.h"

namespace hl {

class Camera;
class Frustum;
class MeshRenderer;
class Renderer;
class SkinnedMeshRenderer;
class RenderTarget;
class CameraEffect;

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
        int culled = 0;       // mesh renderers skipped as out of the camera's view or hidden behind an Occluder
        int occluded = 0;     // of those, the ones hidden behind an Occluder
        int instanced = 0;    // submeshes drawn by calls that draw more than one
        int gpuSkinned = 0;   // skinned renderers posed by the vertex shader
        int far = 0;          // renderers drawn with a coarser level of detail
        int triangles = 0;    // triangles of mesh draws submitted, both sides of an open surface counted
    };

    // What the renderer may use to draw faster; all on by default. Each switched off
    // falls back to the plain path (benches compare the two); the pixels agree within
    // a small tolerance.
    struct Features {
        bool viewCulling = true;  // skip mesh renderers wholly outside the camera's view
        bool gpuSkinning = true;  // pose skinned meshes in the vertex shader (else on the CPU, uploaded per frame)
        bool instancing = true;   // one call for opaque submeshes sharing a mesh and lighting
        bool farMeshes = true;    // renderers small on screen draw a coarser level (skinned ones where the shader poses them)
        bool occlusionCulling = true;  // with viewCulling, also skip mesh renderers the camera sees wholly behind an Occluder
    };
    // Bones the vertex shader poses with; a skinned mesh with more is posed on the CPU.
    static constexpr size_t kMaxGpuBones = 32;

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
    // Draws one pixel of `screenFramebuffer` with every program in every state a frame uses, so
    // the driver has compiled them before a frame needs them (a software driver compiles each
    // combination on first use). The next frame clears what it drew.
    void WarmUp(uint32_t screenFramebuffer);

    // Stretch-copies `src` over `dst` (null: the screen of the frame being drawn) with src.filterMode.
    void Blit(RenderTarget& src, RenderTarget* dst);
    // Draws flat quads with the view-projection matrix, blended, depth-tested or not (no depth writes).
    void DrawShapes(const ShapeBatch& batch, const glm::mat4& viewProjection, bool depthTest);

    // RGBA pixels of a framebuffer (0: the window), rows from the bottom.
    static std::vector<uint8_t> ReadPixels(uint32_t framebuffer, int width, int height);

    const Stats& lastFrameStats() const { return stats_; }
    Features features;
    // The camera being drawn (during its passes), or null.
    const Camera* drawingCamera() const { return drawingCamera_; }

private:
    struct Programs;
    struct MeshDraw;
    struct Batch;

    void RenderCamera(Camera& camera);
    void DrawScene(Camera& camera, RenderTarget* target);
    void BindTarget(RenderTarget* target);
    // Adds the draws of one mesh renderer (or nothing, if it is out of view).
    void CollectMesh(MeshRenderer& renderer, const Frustum& frustum, const glm::mat4& view,
                     std::vector<TransparentDraw>& transparent, ShapeBatch& blobs);
    // The coarsest of the renderer's levels whose error shows small enough in the camera's view, else its mesh.
    const MeshPtr& MeshToDraw(const MeshRenderer& renderer, const glm::mat4& model, const glm::mat4& view);
    // The GPU copy of `mesh` (a skinned renderer's mesh or one of its levels) and its pose matrices (in
    // boneMatrices_), or null to pose on the CPU.
    GpuMesh* PrepareGpuSkin(SkinnedMeshRenderer& renderer, const MeshPtr& mesh, uint64_t key);
    GpuMesh* UploadStatic(const MeshPtr& mesh, GpuMesh::Kind kind);
    GpuMesh* UploadDynamic(uint64_t key, const Mesh& mesh, GpuMesh::Kind kind);
    // Orders the opaque draws near to far (the ground last) into batches (one per instanced call) and uploads every instance.
    void BatchAndUpload();
    void DrawMesh(const MeshDraw& draw, size_t firstInstance, size_t instances);
    void DropStaleMeshes();
    // A kept batch for one sprite or particle system of the camera being drawn, emptied; its index.
    size_t NextShapeBatch();
    // Draws shapeBatches_[index] with the drawing camera's view-projection.
    std::function<void(Renderer&)> DrawShapeBatch(size_t index);

    std::unique_ptr<Programs> programs_;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> staticMeshes_;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> skinnedMeshes_;  // rest shapes posed by the shader
    std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> dynamicMeshes_;     // one renderer's pose or blend
    bool gpuSkinningAvailable_ = false;
    Mesh posed_;  // a skinned mesh's pose, kept so posing reuses its storage
    // The frame's draws, kept so drawing reuses their storage.
    std::vector<Camera*> cameras_;             // the frame's cameras, in depth order
    std::vector<TransparentDraw> transparent_;  // a camera's blended things, drawn far to near
    std::vector<MeshDraw> opaque_;
    std::vector<MeshDraw> faded_;           // meshes drawn in the transparent pass, by index
    std::vector<Batch> batches_;
    std::vector<uint32_t> order_;
    // The sorts' merge buffers (StableSort), kept like the lists they sort.
    std::vector<TransparentDraw> transparentScratch_;
    std::vector<MeshDraw> opaqueScratch_;
    std::vector<uint32_t> orderScratch_;
    std::vector<CameraEffect*> effects_;       // the camera's effects, then those that take its image
    std::vector<CameraEffect*> imageEffects_;
    ShapeBatch blobs_;                         // the camera's shadow blobs
    std::vector<ShapeBatch> shapeBatches_;     // sprites and particle systems, refilled by each camera
    size_t shapeBatchesUsed_ = 0;
    glm::mat4 viewProjection_{1.0f};           // of the camera being drawn
    OcclusionCuller occlusion_;                // the drawing camera's occluders
    std::vector<GpuMesh::Instance> instances_;
    std::vector<glm::mat3x4> boneMatrices_;  // every GPU-skinned renderer's pose rows in the world, back to back
    std::vector<glm::mat4> poseScratch_;
    uint32_t instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;           // instances the buffer holds
    size_t instancesUsed_ = 0;              // written this frame (cameras append)
    size_t fadedFirstInstance_ = 0;
    std::vector<std::unique_ptr<RenderExtension>> extensions_;
    uint32_t screenFramebuffer_ = 0;
    int screenWidth_ = 1;
    int screenHeight_ = 1;
    uint32_t atlasTexture_ = 0;
    uint32_t shapeVao_ = 0, shapeVbo_ = 0, shapeIbo_ = 0;
    size_t shapeIndexQuads_ = 0;
    uint32_t blitVao_ = 0;
    const Camera* drawingCamera_ = nullptr;
    float pixelsPerUnit_ = 0.0f;  // the drawing camera's pixels per world unit across, times depth (perspective)
    bool perspective_ = true;
    int64_t frame_ = 0;
    Stats stats_;
};

}  // namespace hl
