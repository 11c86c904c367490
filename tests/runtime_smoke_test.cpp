/*
 * Passes when the test program links with the engine and a world can be reset.
 */
#include <gtest/gtest.h>
#include "engine/runtime/World.h"
TEST(Smoke, Builds) { hl::World::Get().Reset(); }
