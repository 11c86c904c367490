#pragma once
#include <thread>

namespace hl {

// Loads and starts the GL driver on a helper thread while the main thread connects to the
// window system, so the window's own start finds the driver's libraries (Mesa, LLVM: tens of
// ms of loading and relocation) in memory. It opens a display of its own with no window
// (EGL, surfaceless: the driver a render node or the software rasterizer needs) and closes
// it again. Nothing depends on it: where it fails, the window loads the driver itself.
class DriverPreload {
public:
    DriverPreload();   // starts the helper thread
    ~DriverPreload();  // Finish()
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

    // Waits for the helper and closes its display; call once the window's context exists
    // (its own hold on the driver keeps the libraries loaded). Later calls do nothing.
    void Finish();

private:
    void* display_ = nullptr;  // the helper's EGLDisplay; null when it could not open one (before helper_: it writes it)
    std::thread helper_;
};

}  // namespace hl
