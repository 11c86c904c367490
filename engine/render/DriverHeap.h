#pragma once

namespace hl {

// Keeps freed heap memory mapped instead of handing it back to the system. The software
// GL driver allocates and frees megabytes of vertex and tile storage every frame; returned
// to the system, every page of it is faulted in anew each frame (a fifth of a frame's CPU
// time in a window). Call before the GL context is made; calling again changes nothing.
void KeepDriverHeapMapped();

}  // namespace hl
