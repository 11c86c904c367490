#pragma once
#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace hl::test {

// Each coordinate of `actual` within `tolerance` of `expected`; a failure names the coordinate.
inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace hl::test
