#pragma once
// Multicast event: subscribers are called in the order they subscribed.
//
// Handlers may subscribe and unsubscribe while the event is being raised (a coin that lands
// buys a floor, a slot that empties leaves the change notice): a handler added during a raise
// is first called on the next raise, and one removed during a raise is not called again, not
// even by the raise in progress. Handlers live in a deque, which keeps their addresses when
// it grows, and removals during a raise only mark the entry; the outermost raise sweeps them.
#include <cstdint>
#include <deque>
#include <functional>

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;   // names one subscription; never 0

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Event& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    Token Subscribe(Handler handler) {
        entries.push_back(Entry{++lastToken, std::move(handler)});
        return lastToken;
    }
    // Leaves the event; an unknown or already removed token does nothing.
    void Unsubscribe(Token token) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->token != token) continue;
            if (raising > 0) {
                it->token = 0;   // swept when the outermost raise ends
                swept = true;
            } else {
                entries.erase(it);
            }
            return;
        }
    }

    void Invoke(Args... args) {
        std::size_t count = entries.size();
        ++raising;
        struct Done {
            Event& event;
            ~Done() {
                if (--event.raising == 0 && event.swept) event.Sweep();
            }
        } done{*this};
        for (std::size_t i = 0; i < count; ++i)
            if (entries[i].token != 0) entries[i].handler(args...);
    }

    // Subscriptions in force.
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : entries) n += e.token != 0;
        return n;
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    void Sweep() {
        std::erase_if(entries, [](const Entry& e) { return e.token == 0; });
        swept = false;
    }

    std::deque<Entry> entries;
    Token lastToken = 0;
    int raising = 0;
    bool swept = false;
};
