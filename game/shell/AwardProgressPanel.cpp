/*
 * Shows a panel beside an award button with the award's description and, for an award not yet
 * given that has a progress type, a bar and a "current/needed" text. showProgress fills these from
 * the parent cAwardButton and starts a fade in. process keeps the panel on screen and steps one
 * shared alpha for the panel and all its children, hiding it at the end of a fade out. The copy
 * constructor clones a loaded prototype's children and makes the copy their parent.
 */
#include "game/shell/AwardProgressPanel.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/Label.h"
#include "engine/gui/MultilineText.h"
#include "engine/media/GraphicsDevice.h"
#include "game/model/MeadowController.h"
#include "game/shell/AwardButton.h"
#include "game/shell/FormatTime.h"
#include "game/shell/SubstrateProgressBar.h"

#include <string>

using namespace Engine;

namespace {

cVector2 screenSize() {
    IGraphicsDevice* device = getGraphicsDevice();
    // A 1024 by 768 screen is assumed when there is no graphics device.
    return device ? cVector2(float(device->getScreenWidth()), float(device->getScreenHeight())) : cVector2(1024, 768);
}

} // namespace

cAwardProgressPanel::cAwardProgressPanel(cWidget* parent)
    : cPanel(parent), m_text(new cMultilineText(this)), m_progress(new cSubstrateProgressBar(this, false)),
      m_progressText(new cLabel(this)) {}

cAwardProgressPanel::cAwardProgressPanel(const cAwardProgressPanel& other)
    : cPanel(other), m_text(new cMultilineText(*other.m_text)), m_offset(other.m_offset),
      m_fadeDirection(other.m_fadeDirection), m_progress(new cSubstrateProgressBar(*other.m_progress)),
      m_progressText(new cLabel(*other.m_progressText)) {
    // Reparented so the cloned children belong to this copy.
    m_text->setParent(this);
    m_progress->setParent(this);
    m_progressText->setParent(this);
}

cAwardProgressPanel::~cAwardProgressPanel() = default;

void cAwardProgressPanel::loadXML(const IXmlNode* root) {
    IXmlNode* element = nullptr;
    if (root->findNode("Text", element))
        m_text->loadXML(element);
    element = nullptr;
    if (root->findNode("Progress", element))
        m_progress->loadXML(element);
    element = nullptr;
    if (root->findNode("ProgressText", element))
        m_progressText->loadXML(element);
    element = nullptr;
    if (root->findNode("Panel", element)) {
        cPanel::loadXML(element);
        parseVector2(m_offset, element->getAttribute(L"Offset"));
    }
    // Starts fully transparent; showProgress fades it in.
    setAllAlpha(0);
}

void cAwardProgressPanel::setAllAlpha(float alpha) {
    setAlpha(alpha);
    m_text->setAlpha(alpha);
    m_progress->setAlpha(alpha);
    // The bar's substrate fades too when it has one.
    if (m_progress->getSubstrate())
        m_progress->getSubstrate()->setAlpha(alpha);
    m_progressText->setAlpha(alpha);
}

void cAwardProgressPanel::placeNear(const cVector2& point) {
    const cVector2 screen = screenSize();
    const cVector2 size = getSize();
    cVector2 centre;
    // Example on 1024x768 with point (800,600), size (200,100) and offset (10,5): right and low,
    // so the centre is (690,545) and the panel opens up and to the left.
    const bool right = screen.x / 2 < point.x, low = screen.y / 2 < point.y;
    setInverseX(right);
    centre.x = right ? point.x - size.x / 2 - m_offset.x : point.x + size.x / 2 + m_offset.x;
    setInverseY(low);
    centre.y = low ? point.y - size.y / 2 - m_offset.y : point.y + size.y / 2 + m_offset.y;
    setPosition(centre);
    // The text's home is taken once, at the first placement; an x of 0 marks it as not taken yet.
    if (m_textHome.x == 0)
        m_textHome = m_text->getPosition();
}

void cAwardProgressPanel::showProgress() {
    m_fadeDirection = 1;
    auto* button = dynamic_cast<cAwardButton*>(getParent());
    // Progress type 0 shows no progress; type 2 shows times and other types whole numbers.
    if (button && !button->isGiven() && button->getProgressType() != 0) {
        // The button's threshold is the default needed value; the controller may overwrite both
        // numbers.
        float current = 0, needed = button->getThreshold();
        // Before a map has been opened (from the main menu) there is no controller: the
        // player's saved counters still tell how far they have come.
        if (cMeadowController* controller = cMeadowController::getInstance())
            controller->getAwardProgress(button->getIndex(), current, needed);
        else
            current = cMeadowController::getSavedAwardProgress(button->getIndex());
        std::wstring text;
        if (button->getProgressType() == 2)
            text = formatTime(int32_t(current)) + L"/" + formatTime(int32_t(needed));
        else
            text = wstringFromInt(int32_t(current)) + L"/" + wstringFromInt(int32_t(needed));
        m_progressText->setText(text);
        m_progressText->show();
        m_progress->setMaximum(needed);
        m_progress->setValue(current);
        m_progress->show();
        // The text moves up by the progress text's height to make room; the else branch puts it
        // back at home, so repeated calls don't add up.
        m_text->setPosition(cVector2(m_textHome.x, m_textHome.y - m_progressText->getSize().y));
    } else {
        m_progress->hide();
        m_progressText->hide();
        m_text->setPosition(m_textHome);
    }
    show();
}

void cAwardProgressPanel::process() {
    const cVector2 screen = screenSize();
    const cVector2 centre = getPosition(), size = getSize();
    // When any edge is off screen, the panel is placed again from its centre shifted by the
    // offset. Sticking out on the right half, for example, the new centre moves left by half the
    // panel's width.
    if (centre.x - size.x / 2 < 0 || centre.x + size.x / 2 > screen.x || centre.y - size.y / 2 < 0 ||
        centre.y + size.y / 2 > screen.y)
        placeNear(cVector2(centre.x + m_offset.x, centre.y + m_offset.y));
    if (m_fadeDirection != 0) {
        const IFrameTimer* timer = getFrameTimer();
        // Uses real delta, so the rate of 3.3 per unit takes a full fade from 0 to 1 in about 0.3
        // of that unit.
        float alpha = getAlpha() + m_fadeDirection * (timer ? timer->getRealDelta() : 0.0f) * 3.3f;
        if (alpha < 0) {
            alpha = 0;
            m_fadeDirection = 0;
            // A fade out ends hidden; a fade in stops at 1 and stays shown.
            hide();
        } else if (alpha >= 1) {
            alpha = 1;
            m_fadeDirection = 0;
        }
        setAllAlpha(alpha);
    }
    cPanel::process();
}
