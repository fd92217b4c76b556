#pragma once
// Multicast event: subscribers are called in the order they subscribed.
#include <functional>
#include <vector>

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    Event& operator+=(Handler handler) {
        handlers.push_back(std::move(handler));
        return *this;
    }
    void Invoke(Args... args) {
        // A handler may subscribe another; it is called from the next raise on.
        std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i) handlers[i](args...);
    }
    std::size_t Count() const { return handlers.size(); }

private:
    std::vector<Handler> handlers;
};
