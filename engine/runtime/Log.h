#pragma once
#include <string_view>

#include <spdlog/spdlog.h>

namespace hl {

// The game's log: one line per message on stderr. Error level is what the
// game itself writes; warnings report bad content, saves and settings.
namespace Log {

template <class... A> void Error(spdlog::format_string_t<A...> f, A&&... a) { spdlog::error(f, std::forward<A>(a)...); }
template <class... A> void Warn(spdlog::format_string_t<A...> f, A&&... a) { spdlog::warn(f, std::forward<A>(a)...); }
template <class... A> void Info(spdlog::format_string_t<A...> f, A&&... a) { spdlog::info(f, std::forward<A>(a)...); }
template <class... A> void Debug(spdlog::format_string_t<A...> f, A&&... a) { spdlog::debug(f, std::forward<A>(a)...); }

// Installs the stderr logger at the given level ("debug", "info", "warn", "error", "off"); may be called again.
void Init(std::string_view level);

}  // namespace Log
}  // namespace hl
