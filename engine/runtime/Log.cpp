/*
 * Sets up the named stderr logger and makes it spdlog's default, which the Log templates write
 * through.
 */
#include "engine/runtime/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace hl::Log {
namespace {
constexpr const char* kLoggerName = "hemline";
}  // namespace

void Init(std::string_view level) {
    // spdlog throws on a duplicate name, so a repeat call reuses the logger.
    auto logger = spdlog::get(kLoggerName);
    if (!logger) {
        logger = spdlog::stderr_color_mt(kLoggerName);
        logger->set_pattern("%^%l%$: %v");
    }
    spdlog::set_default_logger(logger);
    spdlog::set_level(spdlog::level::from_str(std::string(level)));
}

}  // namespace hl::Log
