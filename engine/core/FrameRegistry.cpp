/*
 * Keeps two widget lists, one walked to call onUpdate and one to call process, each in the order
 * the widgets joined. While a list is being walked, adds and removes go into pending sets instead,
 * and are folded into the list when the walk ends, so the map being iterated never changes under
 * the walk. walkUpdateList and walkProcessList do both steps themselves. The begin...Walk and
 * applyPending... pairs let a caller bracket a walk of its own, and until the apply call runs
 * every add and remove stays queued.
 */
#include "engine/core/FrameRegistry.h"

#include "engine/core/FrameWidget.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace Engine {

namespace {

// Widgets in the order they joined, not in the order of their addresses: the widgets' hooks
// change the game (a cell's freeze ends before or after the board's drop), so the same game
// must walk them in the same order from one run to the next.
class cJoinOrder {
public:
    // A widget already present keeps its first serial and its place; the second insert is ignored.
    void insert(IFrameWidget* widget, uint64_t serial) {
        if (m_serials.emplace(widget, serial).second)
            m_widgets.emplace(serial, widget);
    }
    // Erasing an unknown widget does nothing; the serial found in m_serials is the key into
    // m_widgets.
    void erase(IFrameWidget* widget) {
        auto found = m_serials.find(widget);
        if (found == m_serials.end())
            return;
        m_widgets.erase(found->second);
        m_serials.erase(found);
    }
    bool count(IFrameWidget* widget) const { return m_serials.count(widget) != 0; }
    void clear() {
        m_widgets.clear();
        m_serials.clear();
    }
    std::map<uint64_t, IFrameWidget*>::const_iterator begin() const { return m_widgets.begin(); }
    std::map<uint64_t, IFrameWidget*>::const_iterator end() const { return m_widgets.end(); }

private:
    std::map<uint64_t, IFrameWidget*> m_widgets;
    std::unordered_map<IFrameWidget*, uint64_t> m_serials;
};

// One counter for both registries, raised on every add, so serials never repeat. A widget removed
// and added again outside a walk gets a new serial and moves to the end.
uint64_t g_joins = 0;

struct cRegistry {
    cJoinOrder members;
    cJoinOrder pendingAdditions;
    std::unordered_set<IFrameWidget*> pendingRemovals;
    bool walking = false;

    // Removing and re-adding a member within one walk leaves it where it was: the re-add cancels
    // the pending removal, and applyPending's insert ignores a widget already present.
    void add(IFrameWidget* widget) {
        if (walking) {
            pendingRemovals.erase(widget);
            pendingAdditions.insert(widget, ++g_joins);
        } else {
            members.insert(widget, ++g_joins);
        }
    }
    void remove(IFrameWidget* widget) {
        if (walking) {
            pendingAdditions.erase(widget);
            pendingRemovals.insert(widget);
        } else {
            members.erase(widget);
        }
    }
    void applyPending() {
        for (const auto& added : pendingAdditions)
            members.insert(added.second, added.first);
        for (IFrameWidget* widget : pendingRemovals)
            members.erase(widget);
        pendingAdditions.clear();
        pendingRemovals.clear();
        walking = false;
    }
    // Widgets queued during the walk are first called on the next walk, and widgets marked for
    // removal that the walk has not reached yet are skipped.
    template <class Call> void walk(Call call) {
        walking = true;
        // Members do not change during the walk (changes go to the pending sets).
        for (const auto& member : members)
            if (!pendingRemovals.count(member.second))
                call(member.second);
        applyPending();
    }
    bool contains(const IFrameWidget* widget) const {
        auto* key = const_cast<IFrameWidget*>(widget);
        if (pendingRemovals.count(key))
            return false;
        return members.count(key) || pendingAdditions.count(key);
    }
};

cRegistry g_update;
cRegistry g_process;

} // namespace

void addToUpdateList(IFrameWidget* widget) {
    g_update.add(widget);
}
void removeFromUpdateList(IFrameWidget* widget) {
    g_update.remove(widget);
}
void addToProcessList(IFrameWidget* widget) {
    g_process.add(widget);
}
void removeFromProcessList(IFrameWidget* widget) {
    g_process.remove(widget);
}
void beginUpdateWalk() {
    g_update.walking = true;
}
void beginProcessWalk() {
    g_process.walking = true;
}
void applyPendingUpdates() {
    g_update.applyPending();
}
void applyPendingProcess() {
    g_process.applyPending();
}

void walkUpdateList() {
    g_update.walk([](IFrameWidget* widget) { widget->onUpdate(); });
}

void walkProcessList() {
    g_process.walk([](IFrameWidget* widget) { widget->process(); });
}

bool isInUpdateList(const IFrameWidget* widget) {
    return g_update.contains(widget);
}
bool isInProcessList(const IFrameWidget* widget) {
    return g_process.contains(widget);
}

} // namespace Engine
