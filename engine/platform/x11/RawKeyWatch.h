#pragma once

// One key of the keyboard as the X server's raw input (XInput 2.1) reports it. Raw input reaches
// every program that asks for it, also while the desktop has grabbed the key for a shortcut of
// its own (a screenshot tool on Print Screen), when the focused window never sees the key.

#include <memory>
#include <vector>

namespace Platform {

class cX11RawKeyWatch {
public:
    // keysym: the X key symbol of the key. Opens a connection of its own to the display of
    // $DISPLAY; watches nothing without a display, without XInput 2.1 or without that key.
    explicit cX11RawKeyWatch(unsigned long keysym);
    ~cX11RawKeyWatch();
    cX11RawKeyWatch(const cX11RawKeyWatch&) = delete;
    cX11RawKeyWatch& operator=(const cX11RawKeyWatch&) = delete;

    bool isWatching() const { return m_display != nullptr; }
    // Raw input is the whole desktop's: it is asked for only while the program listens (its
    // window has the focus); what is still queued when it stops is dropped.
    void listen(bool listening);
    // Appends the key's changes since the last call, oldest first: true for a press.
    void take(std::vector<bool>& changes);

private:
    void* m_display = nullptr;
    int m_opcode = 0;
    unsigned int m_keycode = 0;
    bool m_listening = false;
};

} // namespace Platform
