#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace hl {

// A list of argument-less handlers. Raise runs a copy of the list, in subscription
// order, so handlers may subscribe or remove (themselves or others) while it runs;
// a handler removed during a raise still runs in that raise.
class Event {
public:
    using Token = uint64_t;

    Token Subscribe(std::function<void()> handler) {
        const Token t = ++lastToken_;
        handlers_.push_back({t, std::move(handler)});
        return t;
    }
    void Remove(Token token) {
        std::erase_if(handlers_, [&](const Entry& e) { return e.token == token; });
    }
    void Raise() const {
        const std::vector<Entry> copy = handlers_;
        for (const Entry& e : copy) e.handler();
    }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

private:
    struct Entry {
        Token token;
        std::function<void()> handler;
    };
    std::vector<Entry> handlers_;
    Token lastToken_ = 0;
};

}  // namespace hl
