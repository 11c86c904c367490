#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Camera.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShapeBatch.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StableSort.h"
#include "engine/runtime/World.h"

namespace hl {
namespace {

Renderer* gCurrent = nullptr;
constexpr int64_t kStaleCheckFrames = 60;
constexpr float kBlobFadeHeight = 3.0f;  // a blob vanishes this high above the ground
constexpr float kBlobSoftness = 0.65f;
constexpr float kBlobSpread = 0.7f;      // blob radius per unit of the object's width
constexpr float kPoseSlack = 0.5f;       // a skinned mesh's last bounds grow by this share of their size
constexpr float kPoseSlackUnits = 0.25f; // and by this much, before they are judged out of view
constexpr float kNearestJudged = 0.05f;  // a detail sphere nearer than this (or around the camera) draws the mesh itself
constexpr GLint kUniformVectorsBesidesBones = 8;  // the mesh vertex shader's view-projection and flags
constexpr GLint kUniformVectorsPerBone = 3;      // an affine pose's rows

// Mesh instances: the model and normal matrices and the colour come per instance.
// Built lit per pixel (smooth normals); with LIT_PER_VERTEX for flat faces, whose one normal
// makes the vertex's light the face's (its normal turned towards the eye: the winding says
// nothing of the outside), leaving the fragment nothing to do; and with SKIN_WEIGHTS (2 or 4)
// for skinned meshes, posed by up to kMaxGpuBones bones of SKIN_WEIGHTS weights a vertex.
// A bone's pose is affine and already placed in the world (the renderer's model matrix times the
// bone's): its three rows, the columns of a mat3x4, so `v * pose` is the world point (w 1) or
// direction (w 0), and the instance's matrices are not read. The software driver runs both sides of every branch
// and gathers the bones lane by lane, so each build reads no more than it uses.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_weights;
layout(location = 3) in uvec4 a_bones;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec3 a_normal0;
layout(location = 9) in vec3 a_normal1;
layout(location = 10) in vec3 a_normal2;
layout(location = 11) in vec4 a_color;
uniform mat4 u_viewProjection;
#ifdef SKIN_WEIGHTS
uniform mat3x4 u_bones[32];
#endif
flat out vec4 v_color;
#ifdef LIT_PER_VERTEX
uniform bool u_lit;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_eye;
#else
out vec3 v_normal;
#endif
void main() {
    vec4 local = vec4(a_position, 1.0);
    vec3 normal = a_normal;
#ifdef SKIN_WEIGHTS
    mat3x4 pose = u_bones[a_bones.x] * a_weights.x + u_bones[a_bones.y] * a_weights.y;
#if SKIN_WEIGHTS > 2
    pose += u_bones[a_bones.z] * a_weights.z + u_bones[a_bones.w] * a_weights.w;
#endif
    vec4 world = vec4(local * pose, 1.0);  // posed into the world
    normal = vec4(normal, 0.0) * pose;
#else
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * local;
    normal = mat3(a_normal0, a_normal1, a_normal2) * normal;
#endif
    gl_Position = u_viewProjection * world;
#ifdef LIT_PER_VERTEX
    vec3 n = normalize(normal);
    if (dot(n, u_eye - world.xyz) < 0.0) n = -n;
    vec3 c = a_color.rgb;
    if (u_lit) c *= u_ambient + u_lightColor * max(dot(n, u_toLight), 0.0);
    v_color = vec4(c, a_color.a);
#else
    v_normal = normal;
    v_color = a_color;
#endif
})";

const char* kMeshFragment = R"(
precision highp float;
flat in vec4 v_color;
out vec4 o_color;
#ifdef LIT_PER_VERTEX
void main() { o_color = v_color; }
#else
in vec3 v_normal;
uniform bool u_lit;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
void main() {
    vec3 n = normalize(v_normal);
    vec3 c = v_color.rgb;
    if (u_lit) c *= u_ambient + u_lightColor * max(dot(n, u_toLight), 0.0);
    o_color = vec4(c, v_color.a);
}
#endif
)";

constexpr const char* kGlslVersion = "#version 300 es\n";
constexpr const char* kPerVertexLight = "#define LIT_PER_VERTEX\n";

// Positions arrive in world space already, so one batch can mix shapes with different placements
// without a model matrix.
const char* kShapeVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_local;
layout(location = 4) in vec4 a_shape;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_local;
flat out vec4 v_shape;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_shape = a_shape;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
})";

// Built once per outline mode (SHAPE_MODE, as ShapeMode) and with or without SHAPE_FILL (a fill
// method cuts the quad): the software driver runs every branch of a shader for every pixel.
const char* kShapeFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_local;
flat in vec4 v_shape;
uniform sampler2D u_atlas;
out vec4 o_color;
const float PI = 3.14159265;
bool CutByFill(vec2 uv, int code, float amount) {
    int method = code % 4;
    int origin = (code / 4) % 4;
    bool clockwise = code >= 16;
    if (method == 1) return (origin == 1 ? 1.0 - uv.x : uv.x) > amount;
    if (method == 2) return (origin == 3 ? 1.0 - uv.y : uv.y) > amount;
    if (method == 3) {
        vec2 d = uv - 0.5;
        float angle = atan(d.y, d.x);
        float start = origin == 0 ? PI : origin == 1 ? 0.0 : origin == 2 ? -0.5 * PI : 0.5 * PI;
        float swept = mod(clockwise ? start - angle : angle - start, 2.0 * PI);
        return swept > amount * 2.0 * PI;
    }
    return false;
}
void main() {
    vec2 uv = v_local.xy;
    vec2 size = v_local.zw;
#ifdef SHAPE_FILL
    if (CutByFill(uv, int(v_shape.w + 0.5), v_shape.z)) discard;
#endif
    float alpha = 1.0;
#if SHAPE_MODE == 0
    float r = v_shape.y;
    if (r > 0.0) {
        vec2 p = (uv - 0.5) * size;
        vec2 q = abs(p) - size * 0.5 + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        alpha = clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
    }
#elif SHAPE_MODE == 1
    float d = length(uv * 2.0 - 1.0);
    float soft = v_shape.y;
    alpha = soft > 0.0 ? 1.0 - smoothstep(1.0 - soft, 1.0, d)
                       : clamp((1.0 - d) / max(fwidth(d), 1e-5) + 0.5, 0.0, 1.0);
#else
    float d = texture(u_atlas, v_uv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    alpha = smoothstep(0.5 - w, 0.5 + w, d);
#endif
    o_color = vec4(v_color.rgb, v_color.a * alpha);
    if (o_color.a <= 0.002) discard;
})";

// Makes one triangle from the vertex number alone. Vertices 0, 1 and 2 land at (-1, -1), (3, -1)
// and (-1, 3), which covers the whole viewport without a diagonal seam, and v_uv runs from 0 to 1
// across the visible part.
const char* kBlitVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kBlitFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_source;
out vec4 o_color;
void main() { o_color = texture(u_source, v_uv); })";

// Throws `failure` with the driver's log unless `status` of shader or program `id` is set.
void Require(GLuint id, GLenum status, PFNGLGETSHADERIVPROC getStatus, PFNGLGETSHADERINFOLOGPROC getLog,
             const char* failure) {
    GLint ok = 0;
    getStatus(id, status, &ok);
    if (ok) return;
    char log[2048];
    getLog(id, sizeof log, nullptr, log);
    throw std::runtime_error(std::string(failure) + log);
}

// The caller owns the returned shader; a compile error leaves by exception with the driver's
// message.
GLuint Compile(GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    Require(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "shader did not compile: ");
    return s;
}

GLuint Link(const char* vertex, const char* fragment) {
    const GLuint p = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it, so the program keeps what it needs and the
    // shaders go when it does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    Require(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "shader program did not link: ");
    return p;
}

// The slot fills the upper 32 bits and the generation the lower ones, so an object that takes over
// a slot with another generation does not inherit the old one's cached mesh.
uint64_t HandleKey(const Object& o) {
    return (static_cast<uint64_t>(o.handleSlot()) << 32) | o.handleGeneration();
}

// Whether `model` scales alike along every axis (turned or mirrored as it may be): then the
// matrix carries normals as its normal matrix does, up to their length, and a skinned mesh may
// be posed straight into the world by the shader; otherwise it is posed on the CPU.
bool ScalesAlike(const glm::mat4& model) {
    constexpr float kTolerance = 1e-4f;  // share of the squared scale
    const glm::vec3 x(model[0]), y(model[1]), z(model[2]);
    const float xx = glm::dot(x, x), yy = glm::dot(y, y), zz = glm::dot(z, z);
    const float slack = kTolerance * std::max({xx, yy, zz});
    return std::abs(xx - yy) <= slack && std::abs(xx - zz) <= slack && std::abs(glm::dot(x, y)) <= slack &&
           std::abs(glm::dot(x, z)) <= slack && std::abs(glm::dot(y, z)) <= slack;
}

// The rows of an affine pose, as the mesh shader reads a bone.
glm::mat3x4 PoseRows(const glm::mat4& pose) { return glm::transpose(glm::mat4x3(pose)); }

// Depth along the view axis, growing away from the camera; both sorts rely on this sign. It is not
// the straight-line distance, so things side by side at equal depth compare equal.
float ViewDistance(const glm::mat4& view, const glm::vec3& world) { return (view * glm::vec4(world, 1.0f)).z; }

// The world-space box around the local box [lo, hi] placed by `model`.
std::pair<glm::vec3, glm::vec3> WorldBounds(const glm::mat4& model, const glm::vec3& lo, const glm::vec3& hi) {
    // Bits 0, 1 and 2 of k choose hi or lo for x, y and z, so k = 5 is (hi.x, lo.y, hi.z). All
    // eight corners are needed because a rotation can make any of them the extreme one.
    glm::vec3 wlo(1e30f), whi(-1e30f);
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        const glm::vec3 w = glm::vec3(model * glm::vec4(corner, 1.0f));
        wlo = glm::min(wlo, w);
        whi = glm::max(whi, w);
    }
    return {wlo, whi};
}

// Half size (x, z) of the shadow blob under a world box.
glm::vec2 BlobHalf(const glm::vec3& lo, const glm::vec3& hi) {
    // An object 1 unit wide gets a half size of 0.7 + 0.1 = 0.8, so the blob reaches beyond its
    // outline.
    return glm::vec2(hi.x - lo.x, hi.z - lo.z) * kBlobSpread + 0.1f;
}

// Whether a renderer with the local bounds [lo, hi] under `model`, and its shadow blob if it
// casts one, lies wholly outside the camera's view or wholly behind an occluder (counted in `occluded`).
bool OutOfView(const Frustum& frustum, const OcclusionCuller& occlusion, const glm::mat4& model, const glm::vec3& lo,
               const glm::vec3& hi, bool blob, int& occluded) {
    auto [wlo, whi] = WorldBounds(model, lo, hi);
    if (blob) {
        const glm::vec2 half = BlobHalf(wlo, whi);
        const glm::vec2 c((wlo.x + whi.x) * 0.5f, (wlo.z + whi.z) * 0.5f);
        wlo = glm::min(wlo, glm::vec3(c.x - half.x, RenderSettings::groundHeight, c.y - half.y));
        whi = glm::max(whi, glm::vec3(c.x + half.x, RenderSettings::groundHeight + 0.01f, c.y + half.y));
    }
    if (frustum.Excludes(wlo, whi)) return true;
    if (!occlusion.Hides(wlo, whi)) return false;
    ++occluded;
    return true;
}

}  // namespace

struct Renderer::MeshDraw {
    GpuMesh* gpu;
    uint32_t submesh;
    bool lit;
    bool cullBack;       // a closed mesh placed without mirroring: its back faces are skipped
    bool ground;         // drawn after the other opaque draws
    bool skinned;        // posed by the shader with boneCount matrices of boneMatrices_ from firstBone
    // Indexes matter here and not pointers, because boneMatrices_ can reallocate while later
    // renderers are collected.
    uint32_t firstBone;
    uint32_t boneCount;
    float distance;      // of the bounds' centre from the camera plane
    GpuMesh::Instance instance;
};

// Opaque draws drawn by one call: order_[first .. first + count), instances from firstInstance.
struct Renderer::Batch {
    uint32_t first;
    uint32_t count;
    size_t firstInstance;
};

// One build of the mesh shader and where its uniforms are (-1: not in this build).
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection = -1, lit = -1, bones = -1, toLight = -1, lightColor = -1, ambient = -1,
          eye = -1;

    explicit MeshProgram(const std::string& defines) {
        const std::string vertex = kGlslVersion + defines + kMeshVertex;
        const std::string fragment = kGlslVersion + defines + kMeshFragment;
        id = Link(vertex.c_str(), fragment.c_str());
        viewProjection = glGetUniformLocation(id, "u_viewProjection");
        lit = glGetUniformLocation(id, "u_lit");
        bones = glGetUniformLocation(id, "u_bones");
        toLight = glGetUniformLocation(id, "u_toLight");
        lightColor = glGetUniformLocation(id, "u_lightColor");
        ambient = glGetUniformLocation(id, "u_ambient");
        eye = glGetUniformLocation(id, "u_eye");
    }
    ~MeshProgram() { glDeleteProgram(id); }
    MeshProgram(const MeshProgram&) = delete;
    MeshProgram& operator=(const MeshProgram&) = delete;

    // The camera's view and the scene's light, for the draws of one camera.
    void SetView(const glm::mat4& viewProjection, const glm::vec3& eyePosition) const {
        glUseProgram(id);
        glUniformMatrix4fv(this->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        const glm::vec3 toLightDirection = -glm::normalize(RenderSettings::lightDirection);
        glUniform3fv(toLight, 1, glm::value_ptr(toLightDirection));
        glUniform3fv(lightColor, 1, glm::value_ptr(RenderSettings::lightColor));
        glUniform3fv(ambient, 1, glm::value_ptr(RenderSettings::ambientColor));
        glUniform3fv(eye, 1, glm::value_ptr(eyePosition));
    }
};

// One build of the flat-quad shader: an outline mode, with or without a fill cut.
struct ShapeProgram {
    GLuint id = 0;
    GLint viewProjection = -1, atlas = -1;

    ShapeProgram() = default;
    ShapeProgram(ShapeMode mode, bool fill) {
        const std::string fragment = std::string(kGlslVersion) + "#define SHAPE_MODE " +
                                     std::to_string(static_cast<int>(mode)) + "\n" + (fill ? "#define SHAPE_FILL\n" : "") +
                                     kShapeFragment;
        id = Link(kShapeVertex, fragment.c_str());
        viewProjection = glGetUniformLocation(id, "u_viewProjection");
        atlas = glGetUniformLocation(id, "u_atlas");
    }
};

struct Renderer::Programs {
    static constexpr size_t kShapeModes = 3;
    MeshProgram perPixel{""};
    MeshProgram perVertex{kPerVertexLight};
    // Skinned, by weights a vertex (up to 2, up to 4); each built on first use, given the view of the moment.
    std::array<std::unique_ptr<MeshProgram>, 2> skinned;
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    // By mode, then with a fill cut; the plain ones built at once, those with a cut on first use.
    std::array<std::array<ShapeProgram, 2>, kShapeModes> shapes;
    GLuint blit = 0;
    GLint blitSource = -1;
    // The camera's view and the scene's light, for every mesh build.
    void SetView(const glm::mat4& cameraViewProjection, const glm::vec3& eyePosition) {
        viewProjection = cameraViewProjection;
        eye = eyePosition;
        perPixel.SetView(viewProjection, eye);
        perVertex.SetView(viewProjection, eye);
        for (const auto& p : skinned)
            if (p) p->SetView(viewProjection, eye);
    }
    const MeshProgram& For(const MeshDraw& draw) {
        if (!draw.skinned) return draw.gpu->kind == GpuMesh::Kind::Flat ? perVertex : perPixel;
        const bool four = draw.gpu->skinWeights > 2;
        std::unique_ptr<MeshProgram>& p = skinned[four ? 1 : 0];
        if (!p) {
            p = std::make_unique<MeshProgram>(four ? "#define SKIN_WEIGHTS 4\n" : "#define SKIN_WEIGHTS 2\n");
            p->SetView(viewProjection, eye);
        }
        return *p;
    }
    const ShapeProgram& Shape(ShapeMode mode, bool fill) {
        ShapeProgram& p = shapes[static_cast<size_t>(mode)][fill ? 1 : 0];
        if (p.id == 0) p = ShapeProgram(mode, fill);
        return p;
    }
    ~Programs() {
        for (const auto& byFill : shapes)
            for (const ShapeProgram& p : byFill) glDeleteProgram(p.id);
        glDeleteProgram(blit);
    }
};

Renderer* Renderer::current() { return gCurrent; }

Renderer::Renderer() : programs_(std::make_unique<Programs>()) {
    Programs& p = *programs_;
    for (const ShapeMode mode : {ShapeMode::Box, ShapeMode::Ellipse, ShapeMode::Glyph}) p.Shape(mode, false);
    p.blit = Link(kBlitVertex, kBlitFragment);
    p.blitSource = glGetUniformLocation(p.blit, "u_source");

    const GlyphAtlas& atlas = GlyphAtlas::Get();
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &shapeVao_);
    glGenBuffers(1, &shapeVbo_);
    glGenBuffers(1, &shapeIbo_);
    glBindVertexArray(shapeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shapeVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shapeIbo_);
    const GLsizei stride = sizeof(ShapeVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, shape)));
    glBindVertexArray(0);
    glGenVertexArrays(1, &blitVao_);
    glGenBuffers(1, &instanceVbo_);
    // A bone's pose takes kUniformVectorsPerBone uniform vectors; leave room for the rest of the shader.
    GLint vertexUniformVectors = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vertexUniformVectors);
    gpuSkinningAvailable_ =
        vertexUniformVectors >= static_cast<GLint>(kUniformVectorsPerBone * kMaxGpuBones + kUniformVectorsBesidesBones);
    gCurrent = this;
}

// Frees GL objects, so the context must still be current. The programs go afterwards, with the
// members.
Renderer::~Renderer() {
    if (gCurrent == this) gCurrent = nullptr;
    // The pool outlives the renderer, so its targets lose their GPU objects now and keep only
    // their descriptions.
    RenderTargetPool::DestroyGpuObjects();
    staticMeshes_.clear();
    skinnedMeshes_.clear();
    dynamicMeshes_.clear();
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &atlasTexture_);
    glDeleteVertexArrays(1, &shapeVao_);
    glDeleteBuffers(1, &shapeVbo_);
    glDeleteBuffers(1, &shapeIbo_);
    glDeleteVertexArrays(1, &blitVao_);
}

void Renderer::AddExtension(std::unique_ptr<RenderExtension> extension) { extensions_.push_back(std::move(extension)); }

void Renderer::RenderFrame(uint32_t screenFramebuffer, int width, int height) {
    gCurrent = this;
    ++frame_;
    stats_ = Stats{};
    instancesUsed_ = 0;
    screenFramebuffer_ = screenFramebuffer;
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);

    std::vector<Camera*>& cameras = cameras_;  // kept: a frame's lists allocate nothing once grown
    cameras.clear();
    World::Get().ForEachObjectOfType<Camera>([&cameras](Camera& c) {
        if (!c.isActiveAndEnabled()) return;
        // After every camera of a lower or the same depth: in depth order, stable, with no sort buffer.
        const auto at = std::upper_bound(cameras.begin(), cameras.end(), c.depth,
                                         [](float depth, const Camera* other) { return depth < other->depth; });
        cameras.insert(at, &c);
    });
    // A first camera that clears covers the whole screen (or its image is copied over it); else start from black.
    const bool covered = !cameras.empty() && cameras.front()->clearFlags == Camera::ClearFlags::SolidColor &&
                         cameras.front()->targetTexture == nullptr;
    BindTarget(nullptr);
    glDepthMask(GL_TRUE);  // clears honour the depth mask; the last frame's overlay left it off
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(covered ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : cameras) RenderCamera(*c);

    BindTarget(nullptr);
    for (auto& e : extensions_) e->DrawOverlay(*this, screenWidth_, screenHeight_);

    RenderTargetPool::EndFrame();
    if (frame_ % kStaleCheckFrames == 0) DropStaleMeshes();
}

void Renderer::WarmUp(uint32_t screenFramebuffer) {
    Mesh triangle;
    triangle.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    triangle.submeshes = {{0, 1, 2}};
    triangle.skin.assign(3, Mesh::BoneWeights{{0, 0, 0, 0}, {1.0f, 0.0f, 0.0f, 0.0f}});
    GpuMesh flat, smooth, skinned;
    flat.Fill(triangle, GpuMesh::Kind::Flat, instanceVbo_);
    smooth.Fill(triangle, GpuMesh::Kind::Smooth, instanceVbo_);
    skinned.Fill(triangle, GpuMesh::Kind::Skinned, instanceVbo_);
    boneMatrices_.assign(1, PoseRows(glm::mat4(1.0f)));
    const GpuMesh::Instance instance{glm::mat4(1.0f), glm::mat3(1.0f), glm::vec4(1.0f)};
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    instanceCapacity_ = std::max<size_t>(instanceCapacity_, 1);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(GpuMesh::Instance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof instance, &instance);

    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    programs_->SetView(glm::mat4(1.0f), glm::vec3(0.0f));
    for (const bool blended : {false, true}) {  // the opaque pass, then faded solids
        if (blended) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(blended ? GL_FALSE : GL_TRUE);
        for (GpuMesh* gpu : {&flat, &smooth, &skinned})
            DrawMesh(MeshDraw{gpu, 0, true, false, false, gpu == &skinned, 0, 1, 0.0f, instance}, 0, 1);
    }
    ShapeBatch quad;
    for (const ShapeMode mode : {ShapeMode::Box, ShapeMode::Ellipse, ShapeMode::Glyph}) {
        ShapeStyle style;
        style.mode = mode;
        quad.AddQuad({glm::vec3(-1, -1, 0), glm::vec3(1, -1, 0), glm::vec3(1, 1, 0), glm::vec3(-1, 1, 0)}, glm::vec2(1), style);
    }
    for (const bool depthTest : {true, false}) DrawShapes(quad, glm::mat4(1.0f), depthTest);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    boneMatrices_.clear();
    stats_ = Stats{};
}

// Null means the screen, which is the framebuffer passed to RenderFrame. The viewport follows the
// target, so a pass never keeps the size of the one before.
void Renderer::BindTarget(RenderTarget* target) {
    if (target) {
        target->EnsureCreated();
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
        glViewport(0, 0, target->width(), target->height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
        glViewport(0, 0, screenWidth_, screenHeight_);
    }
}

void Renderer::RenderCamera(Camera& camera) {
    ++stats_.cameras;
    std::vector<CameraEffect*>& effects = effects_;
    effects.clear();
    for (const auto& c : camera.gameObject().components())
        if (auto* e = dynamic_cast<CameraEffect*>(c.get()); e && !c->destroyRequested() && e->isActiveAndEnabled())
            effects.push_back(e);

    for (CameraEffect* e : effects) e->OnPreRender(camera);
    std::vector<CameraEffect*>& imageEffects = imageEffects_;
    imageEffects.clear();
    for (CameraEffect* e : effects)
        if (e->wantsImage()) imageEffects.push_back(e);

    RenderTarget* drawTarget = camera.targetTexture;
    RenderTarget* ownTarget = nullptr;
    if (!imageEffects.empty() && drawTarget == nullptr) {
        ownTarget = RenderTargetPool::Get(screenWidth_, screenHeight_);
        drawTarget = ownTarget;
    }
    DrawScene(camera, drawTarget);
    for (CameraEffect* e : effects) e->OnPostRender(camera);

    RenderTarget* src = drawTarget;
    for (size_t i = 0; i < imageEffects.size(); ++i) {
        const bool last = i + 1 == imageEffects.size();
        RenderTarget* dst = last ? camera.targetTexture : RenderTargetPool::Get(src->width(), src->height());
        imageEffects[i]->OnRenderImage(*src, dst);
        if (i > 0) RenderTargetPool::Release(src);  // an intermediate image of this chain
        src = dst;
    }
    RenderTargetPool::Release(ownTarget);
}

void Renderer::DrawScene(Camera& camera, RenderTarget* target) {
    drawingCamera_ = &camera;
    BindTarget(target);
    // The camera's pixel size follows its target; a pooled stand-in for the screen has the screen's size.
    const glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 projection = camera.projectionMatrix();
    const glm::mat4 viewProjection = projection * view;
    const int targetHeight = target ? target->height() : screenHeight_;
    pixelsPerUnit_ = projection[1][1] * 0.5f * static_cast<float>(targetHeight);  // clip space spans 2 over the height
    perspective_ = !camera.orthographic;
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case Camera::ClearFlags::SolidColor: {
            const glm::vec4& bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case Camera::ClearFlags::Nothing: break;
    }

    std::vector<TransparentDraw>& transparent = transparent_;
    transparent.clear();
    ShapeBatch& blobs = blobs_;
    blobs.Clear();
    shapeBatchesUsed_ = 0;
    viewProjection_ = viewProjection;
    opaque_.clear();
    faded_.clear();
    boneMatrices_.clear();
    const Frustum frustum(viewProjection);
    occlusion_.Gather(viewProjection, camera.transform().position(), features.occlusionCulling && !camera.orthographic);
    World::Get().ForEachObjectOfType<MeshRenderer>([&](MeshRenderer& r) {
        if (r.isActiveAndEnabled() && r.mesh) CollectMesh(r, frustum, view, transparent, blobs);
    });

    World::Get().ForEachObjectOfType<SpriteRenderer>([&](SpriteRenderer& sprite) {
        const SpriteRenderer* s = &sprite;
        if (!s->isActiveAndEnabled() || s->color.a <= 0.0f) return;
        const glm::vec2 half = s->size * 0.5f;
        const size_t index = NextShapeBatch();
        shapeBatches_[index].AddShape(s->transform().localToWorldMatrix(), -half, half, s->shape, s->color, s->cornerRadius);
        transparent.push_back(TransparentDraw{ViewDistance(view, s->transform().position()), DrawShapeBatch(index)});
    });

    const glm::vec3 camRight = camera.transform().right();
    const glm::vec3 camUp = camera.transform().up();
    World::Get().ForEachObjectOfType<ParticleSystem>([&](ParticleSystem& system) {
        const ParticleSystem* ps = &system;
        if (!ps->isActiveAndEnabled() || ps->particles().empty()) return;
        const size_t index = NextShapeBatch();
        ShapeBatch& batch = shapeBatches_[index];
        const bool round = ps->preset == ParticleSystem::Preset::HazardPuff;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            const float c = std::cos(p.rotation), s = std::sin(p.rotation);
            const glm::vec3 ax = (camRight * c + camUp * s) * p.size.x * 0.5f;
            const glm::vec3 ay = (-camRight * s + camUp * c) * p.size.y * 0.5f;
            ShapeBatch::Style style;
            style.mode = round ? ShapeBatch::Mode::Ellipse : ShapeBatch::Mode::Box;
            style.radius = round ? 0.5f : 0.0f;
            style.color = p.color;
            batch.AddQuad({p.position - ax - ay, p.position + ax - ay, p.position + ax + ay, p.position - ax + ay},
                           p.size, style);
        }
        transparent.push_back(TransparentDraw{ViewDistance(view, ps->transform().position()), DrawShapeBatch(index)});
    });
    for (auto& e : extensions_) e->CollectTransparent(camera, transparent);

    // Opaque, near to far and the ground last, so nearer surfaces hide what they cover before it is shaded.
    BatchAndUpload();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // front faces wind clockwise seen from outside
    glCullFace(GL_BACK);
    programs_->SetView(viewProjection, camera.transform().position());
    for (const Batch& b : batches_) {
        const MeshDraw& d = opaque_[order_[b.first]];
        if (d.cullBack) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        DrawMesh(d, b.firstInstance, b.count);
    }
    glDisable(GL_CULL_FACE);

    // Then everything blended, far to near, without depth writes.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!blobs.empty()) DrawShapes(blobs, viewProjection, true);
    StableSort(transparent, transparentScratch_,
               [](const TransparentDraw& a, const TransparentDraw& b) { return a.distance > b.distance; });
    for (const TransparentDraw& t : transparent) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        t.draw(*this);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    drawingCamera_ = nullptr;
}

void Renderer::CollectMesh(MeshRenderer& r, const Frustum& frustum, const glm::mat4& view,
                           std::vector<TransparentDraw>& transparent, ShapeBatch& blobs) {
    const glm::mat4 model = r.transform().localToWorldMatrix();
    const bool cull = features.viewCulling;
    const MeshPtr& mesh = MeshToDraw(r, model, view);
    bool far = mesh != r.mesh;
    GpuMesh* gpu = nullptr;
    glm::vec3 lo(0.0f), hi(0.0f);  // local bounds of what is drawn
    bool skinned = false;
    uint32_t firstBone = 0, boneCount = 0;
    if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(&r)) {
        const uint64_t key = HandleKey(r);
        gpu = features.gpuSkinning && gpuSkinningAvailable_ && ScalesAlike(model) ? PrepareGpuSkin(*s, mesh, key) : nullptr;
        if (gpu) {
            skinned = !poseScratch_.empty();
            std::tie(lo, hi) = skinned ? PosedBounds(gpu->boneBounds, poseScratch_)
                                       : std::make_pair(gpu->boundsMin, gpu->boundsMax);
            if (cull && OutOfView(frustum, occlusion_, model, lo, hi, r.castShadowBlob, stats_.occluded)) {
                ++stats_.culled;
                return;
            }
            ++stats_.gpuSkinned;
            if (skinned) {
                firstBone = static_cast<uint32_t>(boneMatrices_.size());
                boneCount = static_cast<uint32_t>(std::max<size_t>(1, gpu->boneBounds.size()));
                for (uint32_t b = 0; b < boneCount; ++b)
                    boneMatrices_.push_back(PoseRows(b < poseScratch_.size() ? model * poseScratch_[b] : glm::mat4(0.0f)));
                // A shadow blob's size and the blending order read the exact pose.
                if (r.castShadowBlob || std::any_of(r.sharedMaterials().begin(), r.sharedMaterials().end(),
                                                    [](const MaterialPtr& m) { return m && m->transparent(); }))
                    std::tie(lo, hi) = s->PosedBounds(poseScratch_);
            }
        } else {
            // Posing on the CPU is what costs: judged by the last pose's bounds, grown for a frame of motion.
            if (auto last = dynamicMeshes_.find(key);
                cull && last != dynamicMeshes_.end() && last->second->kind == GpuMesh::Kind::Smooth) {
                const glm::vec3 grow = (last->second->boundsMax - last->second->boundsMin) * kPoseSlack + kPoseSlackUnits;
                if (OutOfView(frustum, occlusion_, model, last->second->boundsMin - grow, last->second->boundsMax + grow,
                              r.castShadowBlob, stats_.occluded)) {
                    ++stats_.culled;
                    return;
                }
            }
            s->BakeMesh(posed_);  // from the renderer's own mesh: its levels are for the shader's poses
            far = false;
            gpu = UploadDynamic(key, posed_, GpuMesh::Kind::Smooth);
            std::tie(lo, hi) = std::make_pair(gpu->boundsMin, gpu->boundsMax);
        }
    } else {
        const bool smooth = mesh->normals.size() == mesh->positions.size();
        gpu = UploadStatic(mesh, smooth ? GpuMesh::Kind::Smooth : GpuMesh::Kind::Flat);
        std::tie(lo, hi) = std::make_pair(gpu->boundsMin, gpu->boundsMax);
        if (cull && OutOfView(frustum, occlusion_, model, lo, hi, r.castShadowBlob, stats_.occluded)) {
            ++stats_.culled;
            return;
        }
    }

    if (far) ++stats_.far;
    const glm::vec3 centre = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1.0f));
    const float distance = ViewDistance(view, centre);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const bool cullBack = gpu->closed && glm::determinant(glm::mat3(model)) > 0.0f;
    const auto& materials = r.sharedMaterials();
    for (size_t s = 0; s < gpu->submeshes.size() && s < materials.size(); ++s) {
        const Material* m = materials[s].get();
        if (m == nullptr || m->color.a <= 0.0f || gpu->submeshes[s].second == 0) continue;
        const MeshDraw d{gpu, static_cast<uint32_t>(s), m->lit, cullBack, r.ground, skinned, firstBone, boneCount, distance,
                         GpuMesh::Instance{model, normalMatrix, m->color}};
        if (!m->transparent()) {
            opaque_.push_back(d);
            continue;
        }
        transparent.push_back(TransparentDraw{distance, [this, i = faded_.size()](Renderer&) {
            glEnable(GL_CULL_FACE);  // a faded solid shows its near side only
            DrawMesh(faded_[i], fadedFirstInstance_ + i, 1);
            glDisable(GL_CULL_FACE);
        }});
        faded_.push_back(d);
    }
    if (r.castShadowBlob) {
        const auto [wlo, whi] = WorldBounds(model, lo, hi);
        const float height = std::max(0.0f, wlo.y - RenderSettings::groundHeight);
        const float fade = 1.0f - std::min(1.0f, height / kBlobFadeHeight);
        if (fade > 0.0f) {
            const glm::vec2 half = BlobHalf(wlo, whi);
            const float y = RenderSettings::groundHeight + 0.01f;
            const glm::vec2 c((wlo.x + whi.x) * 0.5f, (wlo.z + whi.z) * 0.5f);
            ShapeBatch::Style style;
            style.mode = ShapeBatch::Mode::Ellipse;
            style.radius = kBlobSoftness;
            style.color = RenderSettings::shadowBlobColor;
            style.color.a *= fade;
            blobs.AddQuad({glm::vec3(c.x - half.x, y, c.y - half.y), glm::vec3(c.x + half.x, y, c.y - half.y),
                           glm::vec3(c.x + half.x, y, c.y + half.y), glm::vec3(c.x - half.x, y, c.y + half.y)},
                          half * 2.0f, style);
        }
    }
}

const MeshPtr& Renderer::MeshToDraw(const MeshRenderer& r, const glm::mat4& model, const glm::mat4& view) {
    if (!features.farMeshes || !r.detailLevels || r.detailLevels->empty()) return r.mesh;
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    float pixels = pixelsPerUnit_ * scale;  // per unit of the mesh, at the sphere's nearest point
    if (perspective_) {
        const float nearest = ViewDistance(view, glm::vec3(model * glm::vec4(r.detailCentre, 1.0f))) - r.detailRadius * scale;
        if (nearest < kNearestJudged) return r.mesh;
        pixels /= nearest;
    }
    const MeshPtr* chosen = &r.mesh;
    for (const DetailLevel& level : *r.detailLevels) {
        if (level.error * pixels > RenderSettings::detailPixels) break;
        chosen = &level.mesh;
    }
    return *chosen;
}

GpuMesh* Renderer::PrepareGpuSkin(SkinnedMeshRenderer& s, const MeshPtr& source, uint64_t key) {
    const Mesh& mesh = *source;
    if (s.bones.size() > kMaxGpuBones || (!mesh.skin.empty() && mesh.skin.size() != mesh.positions.size()))
        return nullptr;
    GpuMesh* gpu = nullptr;
    if (s.HasBlendShapeWeight()) {
        // Blend shapes are applied here, into this renderer's own copy, only when its weights change.
        auto& slot = dynamicMeshes_[key];
        if (!slot || slot->kind != GpuMesh::Kind::Skinned) slot = std::make_unique<GpuMesh>();
        bool same = slot->vao != 0 && slot->source.lock() == source && slot->blendWeights.size() == mesh.blendShapes.size();
        for (size_t i = 0; same && i < mesh.blendShapes.size(); ++i) same = slot->blendWeights[i] == s.GetBlendShapeWeight(i);
        if (!same) {
            posed_.positions = mesh.positions;
            for (size_t i = 0; i < mesh.blendShapes.size(); ++i) {
                const float w = s.GetBlendShapeWeight(i) / 100.0f;
                const auto& deltas = mesh.blendShapes[i].positionDeltas;
                for (size_t v = 0; w != 0.0f && v < posed_.positions.size() && v < deltas.size(); ++v)
                    posed_.positions[v] += deltas[v] * w;
            }
            posed_.normals.clear();  // shaded from the blended triangles
            posed_.submeshes = mesh.submeshes;
            posed_.skin = mesh.skin;
            posed_.sidesMarked = mesh.sidesMarked;
            posed_.openRanges = mesh.openRanges;
            slot->Fill(posed_, GpuMesh::Kind::Skinned, instanceVbo_);
            slot->source = source;
            slot->closed = UploadStatic(source, GpuMesh::Kind::Skinned)->closed;  // blending keeps the faces
            slot->blendWeights.resize(mesh.blendShapes.size());
            for (size_t i = 0; i < mesh.blendShapes.size(); ++i) slot->blendWeights[i] = s.GetBlendShapeWeight(i);
        }
        slot->lastUsed = frame_;
        gpu = slot.get();
    } else {
        gpu = UploadStatic(source, GpuMesh::Kind::Skinned);
    }
    if (gpu->boneBounds.size() > kMaxGpuBones) return nullptr;
    s.PoseMatrices(poseScratch_);
    return gpu;
}

void Renderer::BatchAndUpload() {
    StableSort(opaque_, opaqueScratch_, [](const MeshDraw& a, const MeshDraw& b) {
        return std::tie(a.ground, a.distance) < std::tie(b.ground, b.distance);
    });
    order_.resize(opaque_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Draws of one mesh, submesh and lighting gather behind the nearest of them; skinned ones stay alone.
    const auto key = [this](uint32_t i) {
        const MeshDraw& d = opaque_[i];
        const bool shared = features.instancing && !d.skinned;
        return std::make_tuple(reinterpret_cast<uintptr_t>(d.gpu), d.submesh, d.lit, d.cullBack, d.ground, shared ? 0u : i + 1);
    };
    if (features.instancing)
        StableSort(order_, orderScratch_, [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    batches_.clear();
    for (uint32_t k = 0; k < order_.size(); ++k) {
        if (k > 0 && key(order_[k]) == key(order_[k - 1])) ++batches_.back().count;
        else batches_.push_back(Batch{k, 1, 0});
    }
    std::sort(batches_.begin(), batches_.end(),
              [this](const Batch& a, const Batch& b) { return order_[a.first] < order_[b.first]; });

    instances_.clear();
    const size_t base = instancesUsed_;
    for (Batch& b : batches_) {
        b.firstInstance = base + instances_.size();
        for (uint32_t k = b.first; k < b.first + b.count; ++k) instances_.push_back(opaque_[order_[k]].instance);
    }
    fadedFirstInstance_ = base + instances_.size();
    for (const MeshDraw& d : faded_) instances_.push_back(d.instance);

    // One buffer for every camera of the frame, each appending: fresh storage on the frame's
    // first write (the last frame may still be reading the old one), grown when too small.
    constexpr size_t kStride = sizeof(GpuMesh::Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t needed = base + instances_.size();
    if (needed > instanceCapacity_) {
        instanceCapacity_ = std::max(needed, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * kStride), nullptr, GL_STREAM_DRAW);
    } else if (base == 0) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * kStride), nullptr, GL_STREAM_DRAW);
    }
    if (!instances_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(base * kStride),
                        static_cast<GLsizeiptr>(instances_.size() * kStride), instances_.data());
    instancesUsed_ = needed;
}

void Renderer::DrawMesh(const MeshDraw& d, size_t firstInstance, size_t instances) {
    const MeshProgram& p = programs_->For(d);
    glUseProgram(p.id);
    glBindVertexArray(d.gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    d.gpu->BindInstances(firstInstance);
    glUniform1i(p.lit, d.lit ? 1 : 0);
    if (d.skinned)
        glUniformMatrix3x4fv(p.bones, static_cast<GLsizei>(d.boneCount), GL_FALSE,
                           glm::value_ptr(boneMatrices_[d.firstBone]));
    const auto [first, count] = d.gpu->submeshes[d.submesh];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)),
                            static_cast<GLsizei>(instances));
    ++stats_.drawCalls;
    stats_.meshSubsets += static_cast<int>(instances);
    stats_.triangles += static_cast<int>(count / 3 * instances);
    if (instances > 1) stats_.instanced += static_cast<int>(instances);
}

void Renderer::DrawShapes(const ShapeBatch& batch, const glm::mat4& viewProjection, bool depthTest) {
    if (batch.empty()) return;
    const size_t quads = batch.quadCount();
    glBindVertexArray(shapeVao_);
    if (quads > shapeIndexQuads_) {
        shapeIndexQuads_ = std::max(quads, shapeIndexQuads_ * 2);
        std::vector<uint32_t> indices;
        indices.reserve(shapeIndexQuads_ * 6);
        for (uint32_t q = 0; q < shapeIndexQuads_; ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shapeIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, shapeVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices().size() * sizeof(ShapeVertex)),
                 batch.vertices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Runs of quads of one outline mode and fill, in the batch's order, each drawn by its own build.
    const std::vector<ShapeVertex>& vertices = batch.vertices();
    const auto build = [&](size_t quad) {
        const glm::vec4& shape = vertices[quad * 4].shape;
        const int mode = std::clamp(static_cast<int>(shape.x + 0.5f), 0, static_cast<int>(Programs::kShapeModes) - 1);
        return std::make_pair(static_cast<ShapeMode>(mode), static_cast<int>(shape.w + 0.5f) % 4 != 0);
    };
    for (size_t first = 0; first < quads;) {
        const auto [mode, fill] = build(first);
        size_t end = first + 1;
        while (end < quads && build(end) == std::make_pair(mode, fill)) ++end;
        const ShapeProgram& program = programs_->Shape(mode, fill);
        glUseProgram(program.id);
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1i(program.atlas, 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
        first = end;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    stats_.quads += static_cast<int>(quads);
}

// Stretches the source over the whole destination, replacing its pixels; a null destination is the
// screen.
void Renderer::Blit(RenderTarget& src, RenderTarget* dst) {
    src.EnsureCreated();
    // Runs on each blit, so a changed filterMode takes effect and trilinear mip levels match the
    // current image.
    src.ApplyFilterMode();
    // Comes after EnsureCreated, which may leave the source's framebuffer bound.
    BindTarget(dst);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(programs_->blit);
    glActiveTexture(GL_TEXTURE0);
    // Bound only now, because creating the destination may have bound its own texture.
    glBindTexture(GL_TEXTURE_2D, src.colorTexture());
    glUniform1i(programs_->blitSource, 0);
    glBindVertexArray(blitVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

size_t Renderer::NextShapeBatch() {
    if (shapeBatchesUsed_ == shapeBatches_.size()) shapeBatches_.emplace_back();
    shapeBatches_[shapeBatchesUsed_].Clear();
    return shapeBatchesUsed_++;
}

std::function<void(Renderer&)> Renderer::DrawShapeBatch(size_t index) {
    // Small enough for std::function to hold without the heap: the camera's matrix is the renderer's.
    return [this, index](Renderer&) { DrawShapes(shapeBatches_[index], viewProjection_, true); };
}

GpuMesh* Renderer::UploadStatic(const MeshPtr& mesh, GpuMesh::Kind kind) {
    auto& slot = (kind == GpuMesh::Kind::Skinned ? skinnedMeshes_ : staticMeshes_)[mesh.get()];
    if (!slot || slot->source.lock() != mesh || slot->kind != kind) {
        slot = std::make_unique<GpuMesh>();  // new, or a different mesh now at a freed address
        slot->Fill(*mesh, kind, instanceVbo_);
        slot->source = mesh;
        slot->closed = mesh->sidesMarked || IsClosedOutward(*mesh);
    }
    slot->lastUsed = frame_;
    return slot.get();
}

GpuMesh* Renderer::UploadDynamic(uint64_t key, const Mesh& mesh, GpuMesh::Kind kind) {
    auto& slot = dynamicMeshes_[key];
    if (!slot || slot->kind != kind) slot = std::make_unique<GpuMesh>();
    slot->Fill(mesh, kind, instanceVbo_);
    slot->closed = mesh.sidesMarked;
    slot->lastUsed = frame_;
    return slot.get();
}

// Shared uploads live as long as their mesh does. A renderer's own mesh goes after more than 60
// unused frames, which also clears up after destroyed renderers.
void Renderer::DropStaleMeshes() {
    std::erase_if(staticMeshes_, [](const auto& kv) { return kv.second->source.expired(); });
    std::erase_if(skinnedMeshes_, [](const auto& kv) { return kv.second->source.expired(); });
    std::erase_if(dynamicMeshes_, [this](const auto& kv) { return frame_ - kv.second->lastUsed > kStaleCheckFrames; });
}

// Four bytes per pixel, bottom row first. The call waits until drawing has finished and leaves the
// given framebuffer bound.
std::vector<uint8_t> Renderer::ReadPixels(uint32_t framebuffer, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace hl

