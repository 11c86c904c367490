#include <dlfcn.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/render/DriverPin.h"
#include "engine/runtime/HeapCounter.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl {
namespace {

constexpr int64_t kGameBlock = 1 << 20;
constexpr int kOpens = 300;                              // library opens raced against the pinning
constexpr const char* kUnusedLibrary = "libutil.so.1";  // part of libc, loaded by nothing of ours

// Pinning walks the loaded libraries while another thread opens one, as the driver preload
// pins the driver while the window's start opens GLX: both get through (each took one of
// the loader's two locks and waited for the other). Only sanitizer builds pin.
class DriverPinTest : public test::OffscreenTest {};

TEST_F(DriverPinTest, PinningWhileAnotherThreadOpensALibraryGetsThrough) {
    std::atomic<bool> opening = true;
    std::thread pinner([&opening] {
        while (opening) KeepGlDriverLoaded();
    });
    int opened = 0;
    for (int i = 0; i < kOpens; ++i)
        if (void* library = dlopen(kUnusedLibrary, RTLD_NOW | RTLD_LOCAL)) {
            ++opened;
            dlclose(library);
        }
    opening = false;
    pinner.join();
    EXPECT_EQ(opened, kOpens);
}

// With the GL driver's heap counted apart, the game's own figures follow what the game
// makes and deletes, and leave out what the driver takes to build and run a shader.
// Sanitizer builds count nothing.
class DriverHeapApartTest : public test::OffscreenTest {
protected:
    void SetUp() override {
        if (!HeapCounter::counting()) GTEST_SKIP() << "heap not counted in this build";
        OffscreenTest::SetUp();
        CountGlDriverHeapApart();
    }

    // Builds a program no earlier run has built (so no shader cache answers for the driver),
    // draws a triangle with it and deletes it.
    static void BuildAndDrawAFreshShader() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        const std::string vertex = "#version 300 es\nvoid main() { gl_Position = vec4(float(gl_VertexID % 2), "
                                   "float(gl_VertexID / 2), 0.0, 1.0); }\n";
        const std::string fragment = "#version 300 es\nprecision mediump float;\nout vec4 colour;\nvoid main() { "
                                     "colour = vec4(fract(gl_FragCoord.xy * " + std::to_string(stamp % 997 + 3) +
                                     ".0), 0.5, 1.0); }\n";
        const GLuint program = glCreateProgram();
        for (const auto& [kind, text] : {std::pair{GL_VERTEX_SHADER, &vertex}, std::pair{GL_FRAGMENT_SHADER, &fragment}}) {
            const GLuint shader = glCreateShader(kind);
            const char* source = text->c_str();
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glUseProgram(program);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glFinish();
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vao);
        glUseProgram(0);
        glDeleteProgram(program);
    }
};

TEST_F(DriverHeapApartTest, TheGamesBlocksCountAsTheGames) {
    const int64_t ownBefore = HeapCounter::ownLiveBytes();
    const int64_t liveBefore = HeapCounter::liveBytes();
    auto block = std::make_unique<char[]>(kGameBlock);
    block[0] = 1;
    EXPECT_GE(HeapCounter::ownLiveBytes() - ownBefore, kGameBlock);
    EXPECT_EQ(HeapCounter::ownLiveBytes() - ownBefore, HeapCounter::liveBytes() - liveBefore);
    EXPECT_GE(HeapCounter::ownPeakBytes(), HeapCounter::ownLiveBytes());
    block.reset();
    EXPECT_EQ(HeapCounter::ownLiveBytes() - ownBefore, HeapCounter::liveBytes() - liveBefore);
}

TEST_F(DriverHeapApartTest, WhatTheDriverTakesForAShaderIsNotTheGames) {
    ASSERT_TRUE(HeapCounter::countsApart());
    HeapCounter::ResetPeak();
    const int64_t liveBefore = HeapCounter::liveBytes();
    const int64_t ownBefore = HeapCounter::ownLiveBytes();
    BuildAndDrawAFreshShader();
    const int64_t allRise = HeapCounter::peakBytes() - liveBefore;
    const int64_t ownRise = HeapCounter::ownPeakBytes() - ownBefore;
    ASSERT_GT(allRise, 0) << "the driver took nothing through operator new";
    EXPECT_LT(ownRise, allRise / 2) << "of " << allRise << " bytes at the peak, " << ownRise << " put down to the game";
}

}  // namespace
}  // namespace hl
