#pragma once

namespace hl {

// Sanitizer builds only: keeps the GL driver libraries loaded until the process
// exits, so leak reports from inside the driver name its library and can be
// suppressed (scripts/lsan.supp) instead of showing an unloaded, unknown module.
// Does nothing in ordinary builds. Call once a context exists; each call pins the driver
// libraries loaded by then, from any thread.
void KeepGlDriverLoaded();

// From now on the heap the GL driver's libraries (Mesa, LLVM) take through operator new is
// counted apart from the game's (see HeapCounter::CountApart). Call once a context exists,
// from any thread; it covers the driver libraries loaded by then.
void CountGlDriverHeapApart();

}  // namespace hl
