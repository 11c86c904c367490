#pragma once

// Mesa's drivers keep a few allocations for the life of the process (freed, if at
// all, after the driver is unloaded); they are not ours to report. Code that calls
// into the driver where it sets itself up (context creation, the first draws, when
// Mesa compiles shader variants) opens this scope, so the leak checker of sanitizer
// builds ignores what is allocated on this thread meanwhile. Memory errors are still caught.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define HL_IGNORE_DRIVER_ALLOCATIONS() __lsan::ScopedDisabler driverAllocations
#else
#define HL_IGNORE_DRIVER_ALLOCATIONS()
#endif
