#include "engine/render/DriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace hl {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Libraries the GL driver pulls in at context creation and drops again at exit.
bool IsDriverLibrary(std::string_view path) {
    for (std::string_view part : {"/dri/", "libLLVM", "libEGL_mesa", "libglapi", "libgallium"})
        if (path.find(part) != std::string_view::npos) return true;
    return false;
}

int PinIfDriver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && IsDriverLibrary(info->dlpi_name))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // promotes the loaded copy to never-unload
    return 0;
}
#endif

}  // namespace

void KeepGlDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(&PinIfDriver, nullptr);
#endif
}

}  // namespace hl
