#pragma once
#include <string>
#include <vector>

#include "engine/runtime/Component.h"

namespace hl::test {

// Writes "label.Hook" to a shared list for every lifecycle hook, so a test can
// compare the exact order of calls across objects.
class HookRecorder : public Component {
public:
    HookRecorder(std::string label, std::vector<std::string>& log) : label_(std::move(label)), log_(log) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    const std::string& label() const { return label_; }

protected:
    void Note(const char* hook) { log_.push_back(label_ + "." + hook); }

private:
    std::string label_;
    std::vector<std::string>& log_;
};

}  // namespace hl::test
