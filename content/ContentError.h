#pragma once
#include <stdexcept>
#include <string>

// A content file that breaks a rule the game relies on. The message names the file,
// the entry and what is wrong, in one line; the game does not start on it.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string entry, std::string reason)
        : std::runtime_error(file + ": " + entry + ": " + reason),
          file_(std::move(file)), entry_(std::move(entry)), reason_(std::move(reason)) {}

    const std::string& file() const { return file_; }
    const std::string& entry() const { return entry_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_, entry_, reason_;
};
