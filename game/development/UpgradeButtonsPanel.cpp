/*
 * A row of upgrade buttons, one per unit level target from the records, that can scroll one slot
 * at a time and can swap the row for the three variants of one upgrade. Scrolling slides a spare
 * button in at one end, moves every button by one offset together, then removes the spare and
 * fills the row again from the new first index. Showing the variants queues three phases: the
 * other buttons drop off the screen, the variant buttons leave the chosen button for the first
 * slot, and two of them spread to the next slots; the return plays the same queue backwards. The
 * panel then sends the chosen variant to the confirmation dialog and handles its closing.
 */
#include "game/development/UpgradeButtonsPanel.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "engine/media/GraphicsDevice.h"
#include "game/development/ConfirmVariantDlg.h"
#include "game/development/TipFrameButton.h"
#include "game/development/UpgradeButton.h"
#include "game/development/UpgradeScreen.h"
#include "game/development/VariantsDlg.h"
#include "game/model/MeadowUnit.h"
#include "game/model/ModelRecords.h"
#include "game/model/UnitsFeature.h"
#include "game/shell/ActionQueue.h"
#include "game/shell/Easing.h"
#include "game/shell/TweenSprite.h"

#include <algorithm>
#include <string>

using namespace Engine;

namespace {

// The variant effect requires exactly this many variants and throws otherwise.
constexpr int32_t VARIANTS = 3;

// Falls back to a fixed height when there is no graphics device.
float screenHeight() {
    IGraphicsDevice* graphics = getGraphicsDevice();
    return graphics ? float(graphics->getScreenHeight()) : 768.0f;
}

} // namespace

cUpgradeButtonsPanel::cUpgradeButtonsPanel(IUpgradeScreen* screen)
    : cPanel(screen->getWidget()), m_screen(screen), m_scrollLeftButton(new cTipFrameButton(this)),
      m_scrollRightButton(new cTipFrameButton(this)), m_returnButton(new cTipFrameButton(this)),
      m_tweenSprite(new cTweenSprite(this)), m_actionQueue(new cActionQueue(nullptr)) {
    // The spare is not in the row; it serves only as the button that slides in during a scroll.
    m_spareButton = new cUpgradeButton(this, screen);
    m_spareButton->hide();
    loadLayoutFile(*this, LAYOUT);
    // m_buttonsNumber is read by the layout just above, so the row's buttons can only be made
    // after it.
    for (int32_t i = 0; i < m_buttonsNumber; ++i) {
        auto* button = new cUpgradeButton(this, screen);
        button->hide();
        m_buttons.push_back(button);
    }
    for (int32_t i = 0; i < VARIANTS; ++i) {
        auto* button = new cUpgradeButton(this, screen);
        button->hide();
        button->disable();
        // Stacked with the first on top while they spread, all above the shelf: a button spans
        // five depths with its icon, price, lock and tick.
        button->setDepth(button->getDepth() + float((VARIANTS - 1 - i) * 5));
        m_variantButtons.push_back(button);
    }
    m_scrollLeftButton->setClickCallback(scrollLeftHook);
    m_scrollRightButton->setClickCallback(scrollRightHook);
    m_returnButton->setClickCallback(returnHook);
    m_variantsDlg = new cVariantsDlg(this);
    m_confirmDlg = new cConfirmVariantDlg(this);
    m_confirmDlg->enable();
    m_scrollState = 0;
}

cUpgradeButtonsPanel::~cUpgradeButtonsPanel() {
    // The queue's finish signal is dropped first, so it cannot call back into a panel being
    // destroyed.
    if (m_connected)
        m_variantsFinishedConnection.disconnect();
    m_connected = false;
    deleteWidgetLater(m_variantsDlg);
    // The confirmation dialog goes too: a panel made again makes its own.
    deleteWidgetLater(m_confirmDlg);
    // The action queue has no parent widget, so it has to be deleted here.
    deleteWidgetLater(m_actionQueue);
}

void cUpgradeButtonsPanel::loadXML(const IXmlNode* node) {
    cPanel::loadXML(node);
    // Kept so resetScroll can return the panel to where the layout put it.
    m_homePosition = getPosition();
    cLayoutReader::readVector(node, L"first_icon_pos", m_firstIconPos);
    cLayoutReader::readVector(node, L"icons_offset", m_iconsOffset);
    parseLong(m_buttonsNumber, node->getAttribute(L"buttons_number"));
    // A negative "buttons_number" reads as 0, giving an empty row.
    m_buttonsNumber = std::max<int32_t>(m_buttonsNumber, 0);
    cLayoutReader::readFloat(node, L"scroll_time", m_scrollTime);
    cLayoutReader::readFloat(node, L"move_down_time", m_moveDownTime);
    cLayoutReader::readFloat(node, L"move_left_time", m_moveLeftTime);
    cLayoutReader::readFloat(node, L"move_right_time", m_moveRightTime);
    // The first slot is kept relative to the panel, so the row follows the panel when it moves.
    m_firstIconOffset = m_firstIconPos - getPosition();
    IXmlNode* child = nullptr;
    if (node->findNode("ScrollLeft", child) && child) {
        m_scrollLeftButton->loadXML(child);
        m_scrollLeftButton->enable();
    }
    child = nullptr;
    if (node->findNode("ScrollRight", child) && child) {
        m_scrollRightButton->loadXML(child);
        m_scrollRightButton->enable();
    }
    child = nullptr;
    if (node->findNode("ReturnBtn", child) && child) {
        m_returnButton->loadXML(child);
        m_returnButton->hide();
    }
}

// The scroll and return buttons are children of this panel, so their parent is the panel.
void cUpgradeButtonsPanel::scrollLeftHook(cButton* button) {
    static_cast<cUpgradeButtonsPanel*>(button->getParent())->onScrollLeft();
}

void cUpgradeButtonsPanel::scrollRightHook(cButton* button) {
    static_cast<cUpgradeButtonsPanel*>(button->getParent())->onScrollRight();
}

void cUpgradeButtonsPanel::returnHook(cButton* button) {
    static_cast<cUpgradeButtonsPanel*>(button->getParent())->onReturnClicked();
}

int32_t cUpgradeButtonsPanel::nextGroup() const {
    // The group after the current one, or 1 without records; buttons of a group below it are
    // unlocked.
    return m_records ? m_records->getCurrentGroup() + 1 : 1;
}

void cUpgradeButtonsPanel::process() {
    if (m_records && !m_screen->isLevelScreenOpen()) {
        for (cUpgradeButton* button : m_buttons) {
            // Only shown, enabled and nearly opaque buttons (alpha above 0.95) may raise the hint;
            // the others are fading or not for sale.
            if (!button->isVisible() || !button->isEnabled() || button->getAlpha() <= 0.95f)
                continue;
            cMeadowUnit* unit = button->getUnit();
            if (unit && unit->hasNextUpgrade() &&
                m_records->getResourcePoints(cGameResource::MONEY_TYPE) >= unit->getNextUpgrade().price &&
                m_screen->areUpgradesAllowed())
                m_screen->checkUpgradeHint(button->getPosition());
        }
    }
    // The tween sprite runs only during a scroll, when m_scrollState is 1 for right or 2 for left.
    if (m_scrollState != 0)
        m_tweenSprite->processTweens(frameDelta());
}

void cUpgradeButtonsPanel::resetScroll() {
    setPosition(m_homePosition);
    m_firstIndex = 0;
    for (cUpgradeButton* button : m_buttons) {
        // Each button drops its preview before losing its unit, so the screen gets the preview
        // back and the unit's skin is shown again.
        button->dropPreview();
        button->setUnit(nullptr);
        button->enable();
    }
    m_scrollLeftButton->enable();
    m_scrollRightButton->enable();
}

void cUpgradeButtonsPanel::setShown(bool shown) {
    if (shown)
        show();
    else
        hide();
}

void cUpgradeButtonsPanel::setEnabled(bool enabled) {
    if (enabled)
        enable();
    else
        disable();
}

void cUpgradeButtonsPanel::updateButtons(bool reload) {
    // An open variant spread is closed first, so the row is never rebuilt underneath it.
    if (m_selectedButton)
        closeVariants();
    if (reload)
        m_targets = m_records ? m_records->getUnitsFeature()->getUnitLevelTargets() : std::vector<tTarget>();
    const auto count = int32_t(m_targets.size());
    const auto setUsable = [](cTipFrameButton* button, bool usable) {
        if (!usable) {
            button->disable();
            return;
        }
        button->enable();
        // A fresh start takes the cursor where it rests now; a hidden button waits to be shown.
        if (button->isVisible()) {
            button->stopProcessing();
            button->startProcessing();
        }
    };
    // Left is usable past the first target; right only while targets lie beyond the row.
    setUsable(m_scrollLeftButton, m_firstIndex > 0);
    // Also disabled when the offers do not fill the row.
    setUsable(m_scrollRightButton, m_firstIndex < count - m_buttonsNumber);
    for (cUpgradeButton* button : m_buttons)
        button->hide();
    m_spareButton->hide();

    // A short list fills only part of the row: with four buttons, three targets and index 0, three
    // buttons show.
    const int32_t n = std::min(m_buttonsNumber, count - m_firstIndex);
    const int32_t group = nextGroup();
    cVector2 place = m_firstIconOffset + getPosition();
    for (int32_t i = 0; i < n; ++i) {
        const tTarget& target = m_targets[size_t(m_firstIndex + i)];
        cUpgradeButton* button = m_buttons[size_t(i)];
        button->setUnit(target.first);
        button->setPosition(place);
        button->setUpgrade(group, target.second);
        button->setVariantIndex(0);
        button->setUpgradeButton(true);
        button->show();
        place += m_iconsOffset;
    }
    if (!m_screen->isEditorMode())
        m_screen->setTutorialTipsShown(true);
}

// The spare takes the target entering the row and stands one offset outside it. All buttons, the
// spare included, slide by step, each tween counting its end in onScrollTweenFinished.
void cUpgradeButtonsPanel::startScroll(int32_t target, const cVector2& place, bool atFront, const cVector2& step) {
    const tTarget& pair = m_targets[size_t(target)];
    m_spareButton->setUnit(pair.first);
    m_spareButton->setPosition(place);
    m_spareButton->setUpgrade(nextGroup(), pair.second);
    m_spareButton->setUpgradeButton(true);
    m_spareButton->show();
    if (atFront)
        m_buttons.insert(m_buttons.begin(), m_spareButton);
    else
        m_buttons.push_back(m_spareButton);
    m_finishedTweens = 0;
    for (cUpgradeButton* button : m_buttons) {
        // The buttons stay disabled while they slide; updateButtons enables them again afterwards.
        button->disable();
        const cVector2 from = button->getPosition();
        auto* tween = new cCallbackMoveTween(button, from, from + step, m_scrollTime, EASING_LINEAR, EASE_IN_OUT, 0,
                                             true, this, 0, [this](int) { onScrollTweenFinished(); });
        tween->start(m_tweenSprite);
    }
}

void cUpgradeButtonsPanel::onScrollLeft() {
    if (m_scrollState != 0)
        return;
    // A left scroll at index 0 leaves the index at 0 and starts nothing.
    if (--m_firstIndex < 0) {
        m_firstIndex = 0;
        return;
    }
    if (m_buttons.empty())
        return;
    m_scrollState = 2;
    // E.g. index 1 going to 0: the spare takes target 0 one offset before the front button, and
    // all buttons move right by one offset.
    startScroll(m_firstIndex, m_buttons.front()->getPosition() - m_iconsOffset, true, m_iconsOffset);
}

void cUpgradeButtonsPanel::onScrollRight() {
    if (m_scrollState != 0)
        return;
    // The highest first index that still fills the row; below 0 the list is shorter than the row
    // and no scroll is possible.
    const int32_t last = int32_t(m_targets.size()) - m_buttonsNumber;
    if (last < 0) {
        m_firstIndex = 0;
        return;
    }
    if (++m_firstIndex > last) {
        m_firstIndex = last;
        return;
    }
    if (m_buttons.empty())
        return;
    m_scrollState = 1;
    // E.g. four buttons and six targets, index 0 going to 1: the spare takes target 4 one offset
    // after the last button, and all move left by one offset.
    startScroll(m_firstIndex + m_buttonsNumber - 1, m_buttons.back()->getPosition() + m_iconsOffset, false,
                cVector2() - m_iconsOffset);
}

void cUpgradeButtonsPanel::onScrollTweenFinished() {
    // Waits for every tween, one per row button plus the spare, before changing the row.
    if (++m_finishedTweens < m_buttonsNumber + 1)
        return;
    // The spare was added at the end it slid in from, so it is removed from there; updateButtons
    // then gives the row's own buttons their targets from the new first index.
    if (m_scrollState == 1)
        m_buttons.pop_back();
    else
        m_buttons.erase(m_buttons.begin());
    m_spareButton->hide();
    m_scrollState = 0;
    m_finishedTweens = 0;
    updateButtons(false);
}

void cUpgradeButtonsPanel::startShowVariantsEffect(cMeadowUnit* unit, IUpgradePreview* preview) {
    // Any earlier effect is cleared, so the queue holds only these three phases when played
    // forward and back.
    m_actionQueue->clear();
    const float height = screenHeight();
    m_selectedButton = nullptr;

    auto* down = new cActionGroup();
    for (cUpgradeButton* button : m_buttons) {
        // The button whose preview is being chosen stays in place; every other one drops.
        if (button->getPreview() == preview) {
            m_selectedButton = button;
            continue;
        }
        const cVector2 from = button->getPosition();
        // The target y mirrors the button below the bottom of the screen: with a height of 768 and
        // y 600, it goes to 936.
        down->addAction(new cActionMoveTween(button, from, cVector2(from.x, 2 * height - from.y), m_moveDownTime,
                                             EASING_QUART, EASE_IN_OUT, 0, down));
    }
    m_actionQueue->addAction(down);

    const int32_t variants = preview->getVariantCount();
    if (variants != VARIANTS || !m_selectedButton)
        throw cStringA("cUpgradeButtonsPanel::startShowVariantsEffect(): wrong number of variants: " +
                       std::to_string(variants));

    auto* left = new cActionGroup();
    // The chosen button is hidden and the three variant buttons take its place, each looking like
    // one variant.
    m_selectedButton->hide();
    const cVector2 start = m_selectedButton->getPosition();
    const cVector2 first = m_firstIconOffset + getPosition();
    for (int32_t i = 0; i < VARIANTS; ++i) {
        cUpgradeButton* button = m_variantButtons[size_t(i)];
        button->setPosition(start);
        button->show();
        button->disable();
        button->setUnit(unit);
        button->showVariantLook();
        button->setVariantIndex(i);
        button->setUpgradeButton(false);
        button->setIconLook(preview->getVariantIcon(i));
        left->addAction(new cActionMoveTween(button, start, first, m_moveLeftTime, EASING_QUART, EASE_IN_OUT, 0, left));
    }
    m_actionQueue->addAction(left);

    auto* right = new cActionGroup();
    // The first variant stays at the first slot; variant i moves on to the first slot plus i
    // offsets.
    for (int32_t i = 1; i < VARIANTS; ++i)
        right->addAction(new cActionMoveTween(m_variantButtons[size_t(i)], first, first + m_iconsOffset * float(i),
                                              m_moveRightTime, EASING_QUART, EASE_IN_OUT, 0, right));
    m_actionQueue->addAction(right);

    if (m_connected)
        m_variantsFinishedConnection.disconnect();
    // The finish callback fires at the end of both the forward and the backward play; m_returning
    // tells the two apart.
    m_variantsFinishedConnection = m_actionQueue->connectFinished([this] { onVariantsFinished(); });
    m_connected = true;
    m_actionQueue->start();
    // The scroll buttons are hidden while the variants stand in the row; closeVariants shows them
    // again.
    m_scrollLeftButton->hide();
    m_scrollRightButton->hide();
    m_returning = false;
    m_screen->setTipsEnabled(false);
}

void cUpgradeButtonsPanel::onVariantsFinished() {
    // After the backward play the others are back in the row: the spread is closed and the row
    // rebuilt from its current targets.
    if (m_returning) {
        closeVariants();
        updateButtons(false);
        return;
    }
    // The variant buttons become clickable only once they have finished spreading.
    setVariantButtonsEnabled(true);
    m_returnButton->show();
    m_screen->setTipsEnabled(true);
}

void cUpgradeButtonsPanel::onReturnClicked() {
    playVariantsBack();
}

void cUpgradeButtonsPanel::playVariantsBack() {
    m_returning = true;
    m_returnButton->hide();
    // The same queue is played in reverse, so the buttons come back the way they went.
    m_actionQueue->playBackward();
    m_screen->setTipsEnabled(false);
}

void cUpgradeButtonsPanel::closeVariants() {
    m_returnButton->hide();
    m_scrollLeftButton->show();
    m_scrollRightButton->show();
    for (cUpgradeButton* button : m_variantButtons) {
        button->hide();
        button->disable();
    }
    if (m_connected)
        m_variantsFinishedConnection.disconnect();
    // Cleared here, so the next updateButtons does not call closeVariants again.
    m_selectedButton = nullptr;
    m_connected = false;
    m_screen->setTipsEnabled(true);
}

void cUpgradeButtonsPanel::setVariantButtonsEnabled(bool enabled) {
    for (cUpgradeButton* button : m_variantButtons) {
        if (enabled)
            button->enable();
        else
            button->disable();
    }
}

void cUpgradeButtonsPanel::confirmVariant(IUpgradePreview* preview, int32_t index) {
    // -1 comes from an upgrade with fewer than two variants and is sent as variant 0.
    m_confirmDlg->setVariant(preview, index < 0 ? 0 : index);
    // The interface stays locked until onConfirmClosed.
    m_screen->lockInterface(true);
    m_confirmDlg->fadeIn();
}

void cUpgradeButtonsPanel::onConfirmClosed(IUpgradePreview* preview) {
    m_confirmDlg->fadeOut();
    m_screen->lockInterface(false);
    // With a preview, the variant buttons are enabled again; with none while the variants are
    // spread, they are disabled and folded back; otherwise the row is rebuilt.
    if (preview) {
        setVariantButtonsEnabled(true);
    } else if (m_selectedButton) {
        setVariantButtonsEnabled(false);
        playVariantsBack();
    } else {
        updateButtons(false);
    }
}

void cUpgradeButtonsPanel::fadeOutVariantsDlg() {
    m_variantsDlg->fadeOut();
}
