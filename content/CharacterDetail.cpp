#include "content/CharacterDetail.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/render/MeshSimplifier.h"

namespace {

constexpr unsigned kMostWorkers = 4;  // threads that build levels at a load
// A level past the first is kept only with at most this share of the last one's triangles: one
// that saves less is not worth its memory (the finer one is drawn in its place).
constexpr double kLeastSaving = 0.85;

hl::DetailLevelsPtr LevelsOf(const hl::Mesh& mesh) {
    const std::vector<float> errors(CharacterDetail::kErrors.begin(), CharacterDetail::kErrors.end());
    std::vector<hl::Mesh> meshes = hl::MeshSimplifier::Levels(mesh, errors, CharacterDetail::kSkinSpan);
    auto levels = std::make_shared<std::vector<hl::DetailLevel>>();
    size_t last = mesh.triangleCount();
    for (size_t i = 0; i < meshes.size(); ++i) {
        const size_t count = meshes[i].triangleCount();
        const bool saves = levels->empty() ? count < last : static_cast<double>(count) <= kLeastSaving * static_cast<double>(last);
        if (!saves) continue;
        levels->push_back({std::make_shared<hl::Mesh>(std::move(meshes[i])), errors[i]});
        last = count;
    }
    return levels;
}

}  // namespace

std::vector<hl::DetailLevelsPtr> CharacterDetail::Of(const std::vector<hl::MeshPtr>& meshes) {
    std::vector<hl::DetailLevelsPtr> out(meshes.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < meshes.size(); i = next++) out[i] = meshes[i] ? LevelsOf(*meshes[i]) : nullptr;
    };
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
    std::vector<std::thread> threads;
    for (unsigned w = 1; w < workers && w < meshes.size(); ++w) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    return out;
}
