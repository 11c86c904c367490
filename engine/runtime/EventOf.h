#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hl {

// A list of handlers that take arguments (an impression, an error record). Raise runs
// the list as it was when the raise began, in subscription order, so handlers may
// subscribe or remove while it runs; a handler removed during a raise still runs.
// The list is shared with a running raise, and only a change during a raise copies it:
// raising allocates nothing.
template <class... A>
class EventOf {
public:
    using Token = uint64_t;

    Token Subscribe(std::function<void(A...)> handler) {  // returns the token for Remove
        const Token t = ++lastToken_;
        Own().push_back({t, std::move(handler)});
        return t;
    }
    void Remove(Token token) {  // unknown or already removed tokens are ignored
        const auto matches = [&](const Entry& e) { return e.token == token; };
        if (handlers_ && std::any_of(handlers_->begin(), handlers_->end(), matches)) std::erase_if(Own(), matches);
    }
    void Raise(const A&... args) const {
        const std::shared_ptr<const List> list = handlers_;  // kept alive and unchanged until the raise ends
        if (!list) return;
        for (const Entry& e : *list) e.handler(args...);
    }
    void Clear() { handlers_.reset(); }
    size_t size() const { return handlers_ ? handlers_->size() : 0; }  // handlers subscribed now

private:
    struct Entry {
        Token token;
        std::function<void(A...)> handler;
    };
    using List = std::vector<Entry>;

    // The list to change: a copy while a raise (or a copied event) still holds the current one.
    List& Own() {
        if (!handlers_)
            handlers_ = std::make_shared<List>();
        else if (handlers_.use_count() > 1)
            handlers_ = std::make_shared<List>(*handlers_);
        return *handlers_;
    }

    std::shared_ptr<List> handlers_;
    Token lastToken_ = 0;
};

}  // namespace hl
