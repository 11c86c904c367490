/*
 * Opens an SDL window with an OpenGL ES context, or says in words a player can act on why it could
 * not. Create starts SDL video, makes the window, then the context, and checks the version it got.
 * What each stage made is recorded in the object, so a failure returns null and the destructor
 * undoes just the stages that succeeded. The other methods work on the stored window and context,
 * or ask GL about whichever context is current.
 */
#include "engine/render/GraphicsContext.h"

#include <cstdlib>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/render/DriverHeap.h"
#include "engine/render/DriverPin.h"

namespace hl {
namespace {

// Epoxy gives a version as ten times the major number plus the minor: 3.0 is 30, and 3.2, read as
// 32, passes too.
constexpr int kRequiredGlesVersion = 30;

bool DisplayIsSet() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = SDL_getenv(name); value != nullptr && *value != '\0') return true;
    return false;
}

// `make play` falls back to the demo only when no display is named; with one named that fails it would fail too.
std::string NoDisplayMessage(const std::string& reason = SDL_GetError()) {
    const char* advice = DisplayIsSet() ? "); check DISPLAY or WAYLAND_DISPLAY, or run with --headless (--autoplay plays the demo)"
                                        : "); run with --headless, or use `make play`, which falls back to the autoplay demo";
    return "no display could be opened (" + reason + advice;
}

// SDL falls back to its invisible drivers when no display server answers; a window there is no window.
bool IsInvisibleDriver(const char* driver) {
    // SDL names no driver (null) while video is not started, and a std::string can't be built from
    // null.
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

}  // namespace

// The game reads no typed text, so the X input method SDL opens for a window needs no compose
// table: without one it opens in about a millisecond instead of parsing the locale's 500 KB
// Compose file on every start. A compose file the user names is kept.
void GraphicsContext::PrepareProcess() { setenv("XCOMPOSEFILE", "/dev/null", 0); }

std::unique_ptr<GraphicsContext> GraphicsContext::Create(const Options& options, std::string* error) {
    // The message is a finished string before the return destroys ctx, so GL's version text is
    // read while its context still exists.
    auto fail = [&](std::string message) -> std::unique_ptr<GraphicsContext> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    // Must come before video starts, when SDL picks its driver. Override priority beats
    // SDL_VIDEODRIVER in the environment; for a visible window, that variable skips the early
    // display check and lets SDL try.
    if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else if (!DisplayIsSet() && SDL_getenv("SDL_VIDEODRIVER") == nullptr)
        return fail(NoDisplayMessage("neither DISPLAY nor WAYLAND_DISPLAY is set"));
    KeepDriverHeapMapped();
    std::unique_ptr<GraphicsContext> ctx(new GraphicsContext());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(options.offscreen ? std::string("the offscreen video driver did not start (") +
                                                                                     SDL_GetError() + ")"
                                                                               : NoDisplayMessage());
    // Set only after success: SDL counts the starts of a subsystem, and the destructor must give
    // back just its own.
    ctx->ownsVideo_ = true;
    if (!options.offscreen && IsInvisibleDriver(SDL_GetCurrentVideoDriver()))
        return fail(NoDisplayMessage(std::string("only the invisible \"") + SDL_GetCurrentVideoDriver() + "\" video driver started"));

    // SDL reads these attributes while making the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    else if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    ctx->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (ctx->window_ == nullptr) return fail(options.offscreen ? std::string("no offscreen window: ") + SDL_GetError()
                                                               : NoDisplayMessage());
    ctx->context_ = SDL_GL_CreateContext(ctx->window_);
    if (ctx->context_ == nullptr)
        return fail(std::string("no OpenGL ES 3.0 context could be made (") + SDL_GetError() +
                    "); install the Mesa EGL and GLES drivers (libegl-mesa0, libgles2, libgl1-mesa-dri)");
    // Asking for ES 3.0 does not settle what the driver returns, so the result is checked.
    // SDL_GL_CreateContext left the context current, which these queries need.
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < kRequiredGlesVersion)
        return fail("the GL context is not OpenGL ES 3.0 or later (got " +
                    std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) +
                    "); install the Mesa GLES drivers (libgles2, libegl-mesa0)");
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
    KeepGlDriverLoaded();
    CountGlDriverHeapApart();
    return ctx;
}

GraphicsContext::~GraphicsContext() {
    // Undone in reverse order of creation; the tests let Create drop an object it only partly
    // built.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GraphicsContext::drawableSize() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void GraphicsContext::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void GraphicsContext::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

std::string GraphicsContext::rendererName() const {
    // GL answers for the current context, so with several alive call MakeCurrent first.
    return std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", " +
           reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

}  // namespace hl
