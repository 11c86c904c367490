#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

extern char** environ;

namespace hl::test {

struct ProcessResult {
    int exitCode = -1;  // -1 if the process did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args`, its output caught in files of `scratch`, in the working directory
// `cwd` (empty: this process's). `env` entries ("NAME=VALUE") come before the inherited ones, so
// they win; "NAME=" hides an inherited NAME from code that treats empty as unset.
inline ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args, const TempDir& scratch,
                                const std::vector<std::string>& env = {}, const std::filesystem::path& cwd = {}) {
    const std::string outFile = (scratch / "stdout.txt").string();
    const std::string errFile = (scratch / "stderr.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&files, cwd.c_str());

    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore(env);
    for (char** e = environ; *e != nullptr; ++e) envStore.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    ProcessResult result;
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&files);
    result.out = ReadText(outFile);
    result.err = ReadText(errFile);
    return result;
}

// Runs the real hemline binary of this build with `args`, as RunProgram does.
inline ProcessResult RunHemline(const std::vector<std::string>& args, const TempDir& scratch,
                                const std::vector<std::string>& env = {}) {
    return RunProgram(HEMLINE_BINARY, args, scratch, env);
}

}  // namespace hl::test
