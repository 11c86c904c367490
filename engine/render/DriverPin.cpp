#include "engine/render/DriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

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
// Only notes the name: the walk holds the loader's list lock, and a dlopen from in here would
// wait for its load lock, which a thread opening a library holds while it waits for the list.
int NoteIfDriver(dl_phdr_info* info, size_t, void* names) {
    if (info->dlpi_name != nullptr && IsDriverLibrary(info->dlpi_name))
        static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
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
    std::vector<std::string> names;
    dl_iterate_phdr(&NoteIfDriver, &names);
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // promotes the loaded copy to never-unload
#endif
}

}  // namespace hl
