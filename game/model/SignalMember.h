#pragma once

// A signal member that a header can declare without Boost.Signals2: the signal lives behind a
// pointer, and connecting to it or firing it needs "game/model/Signal.h", which only the files
// that fire or listen include.

#include <memory>
#include <utility>

template <typename Signature> class cSignal;

template <typename Signature> class cSignalMember {
public:
    cSignalMember();
    ~cSignalMember();
    cSignalMember(const cSignalMember&) = delete;
    cSignalMember& operator=(const cSignalMember&) = delete;

    template <typename... Args> auto connect(Args&&... args) {
        if (!m_signal)
            m_signal = std::make_unique<cSignal<Signature>>();
        return m_signal->connect(std::forward<Args>(args)...);
    }
    // A signal nobody ever connected to is not made: firing it costs a test instead of a lock,
    // and the quiet board, the level checker and the greedy player fire thousands.
    template <typename... Args> void operator()(Args&&... args) const {
        if (m_signal)
            (*m_signal)(std::forward<Args>(args)...);
    }

private:
    std::unique_ptr<cSignal<Signature>> m_signal;
};
