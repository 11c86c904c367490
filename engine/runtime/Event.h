#pragma once
#include "engine/runtime/EventOf.h"

namespace hl {

// A list of argument-less handlers. Raise runs the list as it was when the raise began,
// in subscription order, so handlers may subscribe or remove (themselves or others)
// while it runs; a handler removed during a raise still runs in that raise. Raising
// allocates nothing (see EventOf).
class Event : public EventOf<> {};

}  // namespace hl
