#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace hl {

// A list of handlers that take arguments (an impression, an error record). Same
// rules as Event: Raise runs a copy of the list in subscription order, so handlers
// may subscribe or remove while it runs; a handler removed during a raise still runs.
template <class... A>
class EventOf {
public:
    using Token = uint64_t;

    Token Subscribe(std::function<void(A...)> handler) {  // returns the token for Remove
        const Token t = ++lastToken_;
        handlers_.push_back({t, std::move(handler)});
        return t;
    }
    void Remove(Token token) {  // unknown or already removed tokens are ignored
        std::erase_if(handlers_, [&](const Entry& e) { return e.token == token; });
    }
    void Raise(const A&... args) const {
        const std::vector<Entry> copy = handlers_;
        for (const Entry& e : copy) e.handler(args...);
    }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }  // handlers subscribed now

private:
    struct Entry {
        Token token;
        std::function<void(A...)> handler;
    };
    std::vector<Entry> handlers_;
    Token lastToken_ = 0;
};

}  // namespace hl
