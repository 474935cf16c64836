/*
 * Keeps a test window's state in memory. Each window copies the desktop settings given to
 * setHeadlessDesktop when it is constructed. Full-screen requests are applied at once, or, for a
 * late window manager, when a message is taken while the window is shown. In full screen, size and
 * position report the desktop size. peekMessage also answers come-forward requests before it takes
 * from the queue.
 */
#include "engine/platform/headless/HeadlessWindow.h"

#include "engine/platform/InstanceLock.h"
#include "engine/platform/WindowMessages.h"

namespace Platform {

namespace {
// Only the constructor reads this, so windows that already exist keep their earlier settings.
sHeadlessDesktop g_desktop;
}

void setHeadlessDesktop(const sHeadlessDesktop& desktop) {
    g_desktop = desktop;
}

cHeadlessWindow::cHeadlessWindow(const std::wstring& title)
    : m_title(title), m_windowManager(g_desktop.windowManager), m_lateFullscreen(g_desktop.lateFullscreen) {}

void cHeadlessWindow::setFullscreen(bool fullscreen) {
    // Only entering full screen needs a window manager; leaving it is always accepted.
    if (fullscreen && !m_windowManager)
        return;
    m_fullscreenWanted = fullscreen;
    if (!m_lateFullscreen)
        m_fullscreen = fullscreen;
}

void cHeadlessWindow::setIcon(int width, int height, const std::vector<uint32_t>& pixels) {
    m_iconWidth = width;
    m_iconHeight = height;
    m_iconPixels = pixels;
}

void cHeadlessWindow::setClientSize(int width, int height) {
    m_width = width;
    m_height = height;
}

void cHeadlessWindow::getClientSize(int& width, int& height) const {
    // The stored windowed size is kept through full screen, so it comes back when full screen
    // ends.
    width = m_fullscreen ? m_desktopWidth : m_width;
    height = m_fullscreen ? m_desktopHeight : m_height;
}

void cHeadlessWindow::setClientPosition(int x, int y) {
    m_placed = true;
    m_x = x;
    m_y = y;
}

void cHeadlessWindow::getClientPosition(int& x, int& y) const {
    if (m_placed && !m_fullscreen) {
        x = m_x;
        y = m_y;
        return;
    }
    // Centred on the desktop, like a freshly placed window.
    int width = 0, height = 0;
    getClientSize(width, height);
    // For example, 800 x 600 on 1024 x 768 gives (112, 84).
    x = (m_desktopWidth - width) / 2;
    y = (m_desktopHeight - height) / 2;
}

void cHeadlessWindow::getDesktopSize(int& width, int& height) const {
    width = m_desktopWidth;
    height = m_desktopHeight;
}

void cHeadlessWindow::getWorkArea(int& x, int& y, int& width, int& height) const {
    x = 0;
    y = 0;
    width = m_desktopWidth;
    height = m_desktopHeight;
}

void cHeadlessWindow::setDesktopSize(int width, int height) {
    m_desktopWidth = width;
    m_desktopHeight = height;
}

bool cHeadlessWindow::peekMessage(cWindowMessage& message) {
    // This runs on every call while the window is shown, even when no message is queued.
    if (m_visible)
        m_fullscreen = m_fullscreenWanted;
    // For a minimized window, the restore message is posted before the queue is read, so this same
    // call can return it if nothing is queued ahead of it.
    for (int i = takeComeForwardRequests(); i > 0; --i) {
        if (m_minimized)
            postMessage({WM_SYSCOMMAND, SC_RESTORE, 0});
        else
            bringToFront();
    }
    if (m_queue.empty())
        return false;
    message = m_queue.front();
    m_queue.pop_front();
    return true;
}

} // namespace Platform
