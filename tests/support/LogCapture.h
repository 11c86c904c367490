/*
 * Swaps spdlog's default logger for one that writes into a string stream, and puts the saved
 * logger back on destruction, so nested captures must end in reverse order.
 */
#pragma once
#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

// Collects the log lines written while it lives; the previous logger comes back afterwards.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(stream_);
        // A warning with the text x is kept as "warning: x".
        sink->set_pattern("%l: %v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return stream_.str(); }
    // Counts line ends, so a message with a line break inside counts as two.
    int lineCount() const {
        const std::string t = stream_.str();
        int n = 0;
        for (char c : t) n += c == '\n';
        return n;
    }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};
