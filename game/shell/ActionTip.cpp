#include "game/shell/ActionTip.h"

#include "engine/gui/InputFront.h"

using namespace Engine;

cActionTip::cActionTip(cTutorialManager* manager) : cArrowHelpTip(manager) {
    // The player does what it asks on the screen under it.
    setInputLayer(INPUT_LAYER_OVERLAY);
}

cActionTip::~cActionTip() = default;

void cActionTip::loadLayout() {
    loadFile("Meadow/View/Tutorial/ActionTip.xml");
}

void cActionTip::process() {
    swing();
    if (isClosing())
        return;
    if (m_doneCheck && m_doneCheck(m_target))
        close();
}
