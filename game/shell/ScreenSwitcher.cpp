/*
 * A black sprite over the whole screen fades in over the first screen's hide time, telling it when
 * it is covered and then hidden. It then fades out over the second screen's show time, tells that
 * screen it is shown, and deletes itself.
 */
#include "game/shell/ScreenSwitcher.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/WidgetSets.h"
#include "engine/gui/InputFront.h"
#include "engine/media/GraphicsDevice.h"

#include <algorithm>

using namespace Engine;

// It starts fully transparent, sized to the screen and centred; the cover phase lasts the first
// screen's hide time.
cScreenSwitcher::cScreenSwitcher(cScreen* first, cScreen* second) : cSprite(nullptr), m_first(first), m_second(second) {
    setColor(cColor(0, 0, 0, 1));
    setAlpha(0);
    if (IGraphicsDevice* device = getGraphicsDevice()) {
        float width = float(device->getScreenWidth());
        float height = float(device->getScreenHeight());
        setSize(cVector2(width, height));
        setPosition(cVector2(width / 2, height / 2));
    }
    setDepth(7999);
    // Nothing under it takes input until the next screen is uncovered.
    setInputLayer(INPUT_LAYER_COVER);
    show();
    enable();
    m_total = m_remaining = m_first->getHideTime();
}

cScreenSwitcher::~cScreenSwitcher() = default;

// With a hide time of 0.5 s, 0.25 s in, alpha is 0.5. Past 0.75 onScreenCovered is called every
// frame. The clamp makes alpha reach exactly 1, and the next frame hides the first screen and
// switches to uncovering. There alpha falls as remaining / total, and once remaining drops below 0
// the second screen is told and the sprite is deleted later.
void cScreenSwitcher::process() {
    cSprite::process();
    m_remaining -= frameDelta();
    if (m_covering) {
        if (getAlpha() == 1.0f) {
            m_first->onScreenHidden(this);
            if (!m_second)
                throw "cScreenSwitcher::process(): the second screen is not defined";
            m_covering = false;
            m_total = m_remaining = m_second->getShowTime();
            return;
        }
        // A cover of no length takes one frame.
        float value = m_total > 0 ? std::min(1.0f - m_remaining / m_total, 1.0f) : 1.0f;
        setAlpha(value);
        if (value > 0.75f)
            m_first->onScreenCovered();
        return;
    }
    setAlpha(m_total > 0 ? m_remaining / m_total : 0.0f);
    if (m_remaining < 0) {
        m_second->onScreenShown(this);
        disable();
        hide();
        deleteWidgetLater(this);
    }
}
