#pragma once
#include <unistd.h>

#include <cstdlib>

namespace hl::test {

// A child process and the read end of a pipe it reports through.
struct ForkedChild {
    pid_t pid = -1;
    int readFd = -1;
};

// Forks a child that runs `body(writeFd)`, which is not to return (the child ends there if it does).
template <class Body> ForkedChild ForkWithPipe(Body&& body) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    const pid_t pid = fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(1);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

}  // namespace hl::test
