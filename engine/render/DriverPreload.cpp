#include "engine/render/DriverPreload.h"

#include <dlfcn.h>
#include <epoxy/egl.h>

#include <cstring>

#include "engine/render/DriverPin.h"

namespace hl {
namespace {

constexpr const char* kEglLibrary = "libEGL.so.1";  // the one libepoxy opens; it exits where that fails

bool HasClientExtension(const char* name) {
    const char* all = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    return all != nullptr && std::strstr(all, name) != nullptr;
}

// A surfaceless display, initialised: the driver is loaded and its screen made. Null where
// there is no EGL, or it lacks the surfaceless platform, or it finds no driver.
void* OpenDriver() {
    if (dlopen(kEglLibrary, RTLD_LAZY | RTLD_LOCAL) == nullptr) return nullptr;  // kept open, as libepoxy keeps it
    if (!HasClientExtension("EGL_EXT_platform_base") || !HasClientExtension("EGL_MESA_platform_surfaceless"))
        return nullptr;
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return nullptr;
    EGLint major = 0, minor = 0;
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) return nullptr;
    KeepGlDriverLoaded();
    CountGlDriverHeapApart();
    return display;
}

}  // namespace

DriverPreload::DriverPreload() : helper_([this] { display_ = OpenDriver(); }) {}

DriverPreload::~DriverPreload() { Finish(); }

void DriverPreload::Finish() {
    if (!helper_.joinable()) return;
    helper_.join();
    if (display_ != nullptr) eglTerminate(static_cast<EGLDisplay>(display_));
    display_ = nullptr;
}

}  // namespace hl
