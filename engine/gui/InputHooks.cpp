/*
 * Registers callbacks with the input system under the owner given at construction and records each
 * one, so removeAll can remove exactly what was added.
 */
#include "engine/gui/InputHooks.h"

#include "engine/gui/InputFront.h"

namespace Engine {

void cInputHooks::addKey(int code, tInputCallback callback, void* user) {
    cInputSystem* input = getInputSystem();
    if (!input)
        return;
    // The gate goes in before the first owned callback is registered, so that callback is checked
    // from its first call.
    if (m_owner)
        InputFront::installGate();
    // A callback is recorded only after it is handed over, and nothing is recorded without an
    // input system, so empty stays true then.
    input->addKeyCallback(code, callback, user, m_owner);
    m_keys.push_back({code, callback, user});
}

void cInputHooks::addMouseMove(tAxisCallback callback, void* user) {
    cInputSystem* input = getInputSystem();
    if (!input)
        return;
    if (m_owner)
        InputFront::installGate();
    input->addMouseMoveCallback(callback, user, m_owner);
    m_moves.emplace_back(callback, user);
}

void cInputHooks::addChar(tCharCallback callback, void* user) {
    cInputSystem* input = getInputSystem();
    if (!input)
        return;
    if (m_owner)
        InputFront::installGate();
    input->addCharCallback(callback, user, m_owner);
    m_chars.emplace_back(callback, user);
}

void cInputHooks::removeAll() {
    // Without the input system there is nothing left to remove from.
    if (cInputSystem* input = getInputSystem()) {
        for (const sKey& key : m_keys)
            input->removeKeyCallback(key.code, key.callback, key.user);
        for (const auto& move : m_moves)
            input->removeMouseMoveCallback(move.first, move.second);
        for (const auto& character : m_chars)
            input->removeCharCallback(character.first, character.second);
    }
    m_keys.clear();
    m_moves.clear();
    m_chars.clear();
}

} // namespace Engine
