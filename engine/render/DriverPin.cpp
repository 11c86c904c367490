#include "engine/render/DriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

#include "engine/runtime/HeapCounter.h"

namespace hl {
namespace {

// Libraries the GL driver pulls in at context creation and drops again at exit.
bool IsDriverLibrary(std::string_view path) {
    for (std::string_view part : {"/dri/", "libLLVM", "libEGL_mesa", "libGLX_mesa", "libglapi", "libgallium"})
        if (path.find(part) != std::string_view::npos) return true;
    return false;
}

#if defined(__SANITIZE_ADDRESS__)
int PinIfDriver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && IsDriverLibrary(info->dlpi_name))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // promotes the loaded copy to never-unload
    return 0;
}
#endif

// Puts the heap of a driver library's code down to the driver's account.
int CountApartIfDriver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name == nullptr || !IsDriverLibrary(info->dlpi_name)) return 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
        const auto* begin = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
        HeapCounter::CountApart(begin, begin + segment.p_memsz);
    }
    return 0;
}

}  // namespace

void CountGlDriverHeapApart() { dl_iterate_phdr(&CountApartIfDriver, nullptr); }

void KeepGlDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(&PinIfDriver, nullptr);
#endif
}

}  // namespace hl
