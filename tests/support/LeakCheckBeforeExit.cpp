#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

namespace {

// The sanitizer build checks for leaks once every case has run, before the process exits.
// At exit the GL driver's worker threads end while the check's thread tracer walks them,
// and the tracer now and then crashed there after every case had passed. Here the threads
// are still up and idle; a leak ends the run with the checker's report and its exit code,
// and the check at exit is then skipped.
class LeakCheckBeforeExit : public ::testing::Environment {
public:
    void TearDown() override { __lsan_do_leak_check(); }
};

const auto* const kLeakCheck = ::testing::AddGlobalTestEnvironment(new LeakCheckBeforeExit);

}  // namespace
#endif
