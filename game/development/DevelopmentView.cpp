/*
 * Runs the development map screen: the meadow model and its controller, a view for each building,
 * the heroine and the cat, the upgrade panel, the money label and the buttons. The constructor
 * builds the fixed widgets and loadXML reads their layout; open() then creates the model,
 * characters and building views in an order each step depends on, and close() tears them down
 * again, saving progress and the heroine's node on the way out. process() runs each frame and,
 * while a model exists, spawns butterflies and offers the next-level hint. The show-all button
 * slides the whole interface off screen and any input slides it back. Tips, previews, dust and the
 * cat are made on request from the building views and the controller through the screen interfaces
 * this class implements.
 */
#include "game/development/DevelopmentView.h"

#include "engine/core/Constants.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/FrameButton.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/Label.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/Panel.h"
#include "engine/gui/TextButton.h"
#include "engine/media/GraphicsDevice.h"
#include "engine/media/InputSystem.h"
#include "engine/media/SoundChannel.h"
#include "game/development/Butterfly.h"
#include "game/development/CatPersonModel.h"
#include "game/development/CatPersonView.h"
#include "game/development/GameObjectTip.h"
#include "game/development/Graph.h"
#include "game/development/LugTip.h"
#include "game/development/MapNeighbours.h"
#include "game/development/PersonageModel.h"
#include "game/development/PersonageView.h"
#include "game/development/UnitPreview.h"
#include "game/development/UnitView.h"
#include "game/development/UpgradeButtonsPanel.h"
#include "game/development/UpgradeVariant.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowModel.h"
#include "game/model/MeadowUnit.h"
#include "game/model/ModelXml.h"
#include "game/model/Signal.h"
#include "game/model/UnitsFeature.h"
#include "game/shell/ActionGroup.h"
#include "game/shell/ActionQueue.h"
#include "game/shell/Easing.h"
#include "game/shell/GameSounds.h"
#include "game/shell/LevelScreenLink.h"
#include "game/shell/ParticleEmitter.h"
#include "game/shell/ParticleSprite.h"
#include "game/shell/PictureSequence.h"
#include "game/shell/RandomFloat.h"
#include "game/shell/Tip.h"
#include "game/shell/TipManager.h"
#include "game/shell/YesNoFrame.h"

using Engine::cVector2;

namespace {

// Ids of the buildings this screen checks by number: the cat's factory and the one that lets
// butterflies fly.
enum eUnitId {
    BUTTERFLY_FACTORY = 23,
    CATS_FACTORY = 24,
};

// One factory for every instance of the screen, set and read through the static pair below.
ILevelScreenFactory* g_levelScreenFactory = nullptr;

// Loads a child widget from its node only when both exist; a missing node leaves the widget as the
// constructor built it.
template <class Widget> void loadChild(const Engine::IXmlNode* node, const char* name, Widget* widget) {
    Engine::IXmlNode* child = nullptr;
    if (widget && node->findNode(name, child) && child)
        widget->loadXML(child);
}

} // namespace

// The dust emitter and the slide queue have no widget parent, so the destructor deletes them
// itself; the other widgets are children of the screen.
cDevelopmentView::cDevelopmentView(Engine::cWidget* parent, bool editorMode)
    : cGroupFader(parent), m_mainMenuButton(new Engine::cTextButton(this)),
      m_nextLevelButton(new Engine::cTextButton(this)), m_moneyText(new Engine::cLabel(this)),
      m_frame(new Engine::cPanel(this)), m_levelButtonProto(new Engine::cTextButton(this)), m_editorMode(editorMode),
      m_unitDustEffect(new cParticleEmitter(nullptr)), m_showAllButton(new Engine::cFrameButton(this)),
      m_slideQueue(new cActionQueue(nullptr)) {
    setInputLayer(Engine::INPUT_LAYER_SCREEN);
    loadLayoutFile(*this, LAYOUT);
    // The upgrade panel is created after the layout is loaded; m_upgradePanel is the same object
    // seen through its panel interface.
    m_upgradeButtons = new cUpgradeButtonsPanel(this);
    m_upgradeButtons->hide();
    m_upgradePanel = m_upgradeButtons;
    if (Engine::cConstants* constants = Engine::getConstants()) {
        bool tips = m_tipsEnabled;
        // The constant only overrides the default when the configuration holds it.
        if (constants->getValue(L"game", L"show_tips", tips))
            m_tipsEnabled = tips;
    }
    // The screen stays hidden and idle until open() runs.
    hide();
}

cDevelopmentView::~cDevelopmentView() {
    // The tutorial stops asking this screen for its model before anything is torn down.
    releaseTutorial();
    // The panel's buttons hand their previews back to this screen: it goes while the screen is
    // whole, not with the children.
    if (m_upgradeButtons && Engine::isWidgetAlive(m_upgradeButtons)) {
        // With no model open the panel holds no variants or scroll state to undo.
        if (m_model) {
            m_upgradeButtons->closeVariants();
            m_upgradeButtons->resetScroll();
        }
        delete m_upgradeButtons;
    }
    m_upgradeButtons = nullptr;
    m_upgradePanel = nullptr;
    m_releasedPreviews.clear();
    m_previews.clear();
    destroyPimbrel();
    destroyCat();
    // The butterflies go with the screen as its children: the program's count must follow.
    s_butterflyCount -= int(m_butterflies.size());
    m_butterflies.clear();
    // Deleting the music object ends the channel before the save.
    delete m_music;
    m_music = nullptr;
    try {
        saveGame(m_levelRunning);
    } catch (...) {
        // A failed write at shut-down is already in the error log; nothing may leave a destructor.
    }
    // A level still open when the program ends (its window closed) is closed with the map: the
    // screen goes to the deferred deletion, as when the player leaves it for the main menu.
    if (m_levelScreen) {
        // The controller drops its level view before the level screen closes.
        if (m_controller)
            m_controller->setLevelView(nullptr);
        m_levelScreen->close();
        m_levelScreen = nullptr;
    }
    if (m_savedLevelPrompt)
        Engine::deleteWidgetLater(m_savedLevelPrompt);
    // The callbacks are cut before the queue and the model they point into are deleted; the
    // controller goes before the model it was built on.
    m_slideFinishedConnection.disconnect();
    m_moneyConnection.disconnect();
    delete m_slideQueue;
    delete m_unitDustEffect;
    delete m_controller;
    delete m_model;
}

void cDevelopmentView::setLevelScreenFactory(ILevelScreenFactory* factory) {
    // Static: the factory outlives any one screen and is shared by all of them.
    g_levelScreenFactory = factory;
}

ILevelScreenFactory* cDevelopmentView::getLevelScreenFactory() {
    return g_levelScreenFactory;
}

void cDevelopmentView::loadXML(const Engine::IXmlNode* node) {
    cGroupFader::loadXML(node);
    readShowHideTimes(node);
    Engine::IXmlNode* message = nullptr;
    if (node->findNode("PlaySavedLevelMessage", message) && message)
        m_savedLevelMessage = message->asWString();
    Engine::parseVector2(m_levelButtonsOrigin, node->getAttribute(L"initial_lvl_btn_pos"));
    Engine::parseVector2(m_levelButtonsOffset, node->getAttribute(L"lvl_btns_offset"));
    Engine::parseInt(m_levelButtonsInRow, node->getAttribute(L"lvl_btns_in_row"));
    Engine::parseFloat(m_nextUpgradeAlpha, node->getAttribute(L"next_upgrade_alpha"));
    Engine::parseFloat(m_butterflyPossibility, node->getAttribute(L"butterfly_possibility"));
    Engine::parseInt(m_butterflyMaximum, node->getAttribute(L"butterfly_maximum"));
    Engine::parseFloat(m_clicksBufferTime, node->getAttribute(L"clicks_buffer_time"));
    Engine::parseInt(m_maxClicksNumber, node->getAttribute(L"max_clicks_number"));
    Engine::parseFloat(m_variantAlpha, node->getAttribute(L"variant_alpha"));
    Engine::parseFloat(m_hideInterfaceTime, node->getAttribute(L"hide_interface_time"));

    Engine::IXmlNode* waves = nullptr;
    if (node->findNode("Waves", waves) && waves) {
        const std::vector<Engine::IXmlNode*> children = ModelXml::children(waves);
        // One picture sequence per child of Waves, each a child widget of the screen.
        m_waves.assign(children.size(), nullptr);
        for (size_t i = 0; i < children.size(); ++i) {
            m_waves[i] = new cPictureSequence(this);
            m_waves[i]->loadXML(children[i]);
        }
    }
    Engine::IXmlNode* movables = nullptr;
    if (node->findNode("MovableInterfaces", movables) && movables) {
        const std::vector<Engine::IXmlNode*> children = ModelXml::children(movables);
        // These panels are slid up or down by hideInterface depending on which half of the screen
        // they sit in.
        m_movableInterfaces.assign(children.size(), nullptr);
        for (size_t i = 0; i < children.size(); ++i) {
            m_movableInterfaces[i] = new Engine::cPanel(this);
            m_movableInterfaces[i]->loadXML(children[i]);
        }
    }
    loadChild(node, "Frame", m_frame);
    loadChild(node, "MoneyText", m_moneyText);
    loadChild(node, "MainMenuButton", m_mainMenuButton);
    loadChild(node, "NextLevelButton", m_nextLevelButton);
    loadChild(node, "ShowAllButton", m_showAllButton);
    // These buttons stay disabled until open() and unlockInterface decide what is allowed.
    m_mainMenuButton->disable();
    m_nextLevelButton->disable();
    m_showAllButton->disable();
    if (m_editorMode)
        loadChild(node, "LevelButtonProto", m_levelButtonProto);
    m_levelButtonProto->hide();
    loadChild(node, "UnitDustEffect", m_unitDustEffect);

    // Cleared first, so loading the layout again replaces the looks rather than adding to them.
    m_visualStates.clear();
    Engine::IXmlNode* states = nullptr;
    if (node->findNode("States", states) && states)
        for (Engine::IXmlNode* child : ModelXml::children(states)) {
            Engine::cVisual look;
            look.loadXML(child);
            m_visualStates[ModelXml::readWord(child, L"id")] = look;
        }
}

const Engine::cVisual& cDevelopmentView::getVisualState(const std::string& id) const {
    auto it = m_visualStates.find(id);
    // A missing look is a data error and stops the caller with an exception.
    if (it == m_visualStates.end())
        throw Engine::cStringA("cDevelopmentView::getVisualState(): visual state for a given id was not found: id = " +
                               id);
    return it->second;
}

const Engine::cSprite* cDevelopmentView::getShownTip() const {
    cTipManager* tips = cTipManager::getInstance();
    // No tip manager means no tip shown.
    return tips ? tips->getShownTip() : nullptr;
}

// ---- Opening and closing ----

void cDevelopmentView::open() {
    // A fresh model on every open; close() deletes it.
    m_model = new cMeadowModel();
    m_model->setEditorMode(m_editorMode);
    // The connection is kept so close() and the destructor can cut it before the model is deleted.
    m_moneyConnection = m_model->m_resourceChangedSignal.connect([this](int32_t type) {
        if (type == cGameResource::MONEY_TYPE)
            updateMoneyText();
    });
    // The money as it stands; the records' signal keeps the label current from here on.
    updateMoneyText();
    // The heroine is created before the buildings, so createUnits can register each building's
    // point with her model.
    createPimbrel();
    m_pimbrelModel->reset();
    // destroyCat clears this pointer on close, so a second open without a close throws here.
    if (m_catModel)
        throw Engine::cStringA("cDevelopmentView::open(): cat is already created");
    createCatModel();
    createUnits();
    if (m_unitViews.empty())
        throw Engine::cStringA("cDevelopmentView::open(): units list is empty");
    // Progress is loaded once the building views exist, and the controller is built on the loaded
    // model.
    m_model->loadProgressFromProfile();
    m_controller = new cMeadowController(m_model, this, m_editorMode);
    if (m_editorMode) {
        createLevelButtons();
        m_nextLevelButton->disable();
    } else {
        m_nextLevelButton->setClickCallback(onNextLevelButton);
    }
    showTopControls();
    startMusic();
    // The node stored by storePimbrelNode at the last close, or node 0 on the first open.
    placePimbrel(Engine::gIntProps.count("PimbrelNode") ? Engine::gIntProps["PimbrelNode"] : 0);
    if (m_upgradePanel) {
        m_upgradePanel->setRecords(m_model);
        m_upgradePanel->resetScrolling();
        m_upgradePanel->updateButtons(true);
        // The panel shows only while something is left to upgrade and never in the editor.
        m_upgradePanel->setShown(!m_model->getUnitsFeature()->isFullyUpgraded() && !m_editorMode);
    }
    // The tutorial of the player who is current now: it asks this map for its model and its lock.
    if (cTutorialManager* tutorial = cTutorialManager::getInstance())
        tutorial->setOwner(this);
    enable();
}

void cDevelopmentView::releaseTutorial() {
    // Only a tutorial owned by this screen is cleared; one handed to another screen is left alone.
    if (cTutorialManager* tutorial = cTutorialManager::getInstance())
        if (tutorial->getOwner() == this)
            tutorial->setOwner(nullptr);
}

void cDevelopmentView::placePimbrel(int32_t node) {
    if (!m_pimbrelModel)
        return;
    // The view takes its position from the model's point, so the point is set first.
    m_pimbrelModel->setCurrentPoint(node);
    m_pimbrelView->placeAtCurrentPoint();
    m_pimbrelView->enable();
    m_pimbrelView->show();
}

void cDevelopmentView::storePimbrelNode() {
    if (!m_pimbrelModel || !m_pimbrelView)
        return;
    int32_t node = m_pimbrelModel->getCurrentPoint();
    // While she walks her point is where she is going: she comes back at the node nearest to her.
    if (m_pimbrelView->isMoving()) {
        const cVector2& at = m_pimbrelView->getPosition();
        if (cGraphNode* nearest = m_pimbrelModel->getGraph()->getClosestNode(at.x, at.y))
            node = nearest->getIndex();
    }
    // Read back by open() to place the heroine where she was left.
    Engine::gIntProps["PimbrelNode"] = node;
}

void cDevelopmentView::createPimbrel() {
    // A second heroine would leave the first one's widgets behind, so creating twice throws.
    if (m_pimbrelModel)
        throw Engine::cStringA("cDevelopmentView::createPimbrel(): pimbrel is already created");
    m_pimbrelModel = new cPersonageModel();
    m_pimbrelView = new cPersonageView(this, this, m_pimbrelModel);
    loadLayoutFile(*m_pimbrelView, "Meadow/View/Pimbrel.xml");
    m_pimbrelView->enable();
    m_pimbrelView->show();
}

void cDevelopmentView::destroyPimbrel() {
    if (m_pimbrelView) {
        m_pimbrelView->hide();
        m_pimbrelView->disable();
        // The view is queued for deferred deletion while the model is deleted at once.
        Engine::deleteWidgetLater(m_pimbrelView);
    }
    delete m_pimbrelModel;
    m_pimbrelView = nullptr;
    m_pimbrelModel = nullptr;
}

void cDevelopmentView::createCatModel() {
    m_catModel = new cCatPersonModel();
}

// Both pointers are cleared, so the next level's end and the next open find no cat.
void cDevelopmentView::destroyCat() {
    if (m_catView)
        Engine::deleteWidgetLater(m_catView);
    delete m_catModel;
    m_catView = nullptr;
    m_catModel = nullptr;
}

void cDevelopmentView::createUnits() {
    cUnitsFeature* units = m_model->getUnitsFeature();
    if (!m_unitViews.empty() && !m_editorMode)
        throw Engine::cStringA("cDevelopmentView::createUnits(): vector of units view is not empty");
    // Views are indexed by unit id, so ids must run from 0 to the unit count less one, each once:
    // with 30 units, ids 0 to 29.
    m_unitViews.assign(size_t(units->getUnitCount()), nullptr);
    for (int32_t i = 0; i < units->getUnitCount(); ++i) {
        cMeadowUnit* unit = units->getUnit(i);
        const int32_t id = unit->getId();
        // An id out of range or already taken throws before a second view is made for it.
        if (id < 0 || id >= int32_t(m_unitViews.size()) || m_unitViews[size_t(id)])
            throw Engine::cStringA("cDevelopmentView::createUnits(): duplicated unit id: " + std::to_string(id));
        auto* view = new cUnitView(this, unit);
        m_unitViews[size_t(id)] = view;
        // Each building becomes a point the heroine can walk to and work at.
        if (m_pimbrelModel)
            m_pimbrelModel->addUnitPoint(view->getPoint(), view);
    }
}

cUnitView* cDevelopmentView::getUnitView(cMeadowUnit* unit) const {
    if (!unit)
        throw Engine::cStringA("cDevelopmentView::getUnitView(): model unit is 0");
    const int32_t id = unit->getId();
    // A null unit, an id outside the list or an empty slot all throw.
    if (id < 0 || id >= int32_t(m_unitViews.size()) || !m_unitViews[size_t(id)])
        throw Engine::cStringA("cDevelopmentView::getUnitView(): list of units views hasn't view with id = " +
                               std::to_string(id));
    return m_unitViews[size_t(id)];
}

void cDevelopmentView::setUnitSkinShown(cMeadowUnit* unit, bool shown) {
    // While a level runs the building views are gone: there is no look to show or hide.
    if (m_unitViews.empty())
        return;
    cUpgradeVariant* variant = getUnitView(unit)->getCurrentVariant();
    // A building without a current variant shows nothing.
    if (variant)
        variant->setShown(shown, 1.0f);
}

const Engine::cVisual& cDevelopmentView::getUpgradeIcon(cMeadowUnit* unit, int32_t index) const {
    return getUnitView(unit)->getUpgradeIcon(index);
}

IUpgradePreview* cDevelopmentView::createPreview(std::unique_ptr<cMeadowUnit> copy) {
    // The list owns the preview; callers get a plain pointer valid until releasePreview.
    m_previews.push_back(std::make_unique<cUnitPreview>(this, std::move(copy)));
    return m_previews.back().get();
}

// The dialogs may still read the preview in this frame: it goes on the next one.
void cDevelopmentView::releasePreview(IUpgradePreview* preview) {
    for (auto it = m_previews.begin(); it != m_previews.end(); ++it)
        if (it->get() == preview) {
            (*it)->release();
            // The preview moves to the released list, which process() clears at the start of the
            // next frame.
            m_releasedPreviews.push_back(std::move(*it));
            m_previews.erase(it);
            return;
        }
}

// A second call for the same factory (its level restored after an upgrade) keeps the cat it made.
bool cDevelopmentView::createCatView(cMeadowUnit* unit) {
    // Only the cats factory makes a cat, only while a cat model exists and only once.
    if (!unit || unit->getId() != CATS_FACTORY || !m_catModel || m_catView)
        return false;
    m_catView = new cCatPersonView(this, this, m_catModel, unit->getVariant());
    m_catView->disable();
    m_catView->hide();
    // The cat may walk to every building, not just its factory.
    for (cUnitView* view : m_unitViews)
        if (view)
            m_catModel->addUnitPoint(view->getPoint(), view);
    // The cat starts at a random node of its graph, with every building point already added.
    m_catModel->reset();
    m_catView->placeAtCurrentPoint();
    m_catView->enable();
    m_catView->show();
    return true;
}

void cDevelopmentView::removeUnitViews() {
    // Views are queued for deferred deletion and the list is emptied at once, so later look-ups
    // find no views.
    for (cUnitView* view : m_unitViews)
        if (view)
            Engine::deleteWidgetLater(view);
    m_unitViews.clear();
    // Pictures only these views used can go once they are gone.
    if (Engine::cResourceManager* resources = Engine::getResourceManager())
        resources->purgeUnused();
}

void cDevelopmentView::setUnitViewsEnabled(bool enabled) {
    for (cUnitView* view : m_unitViews)
        Engine::setWidgetEnabled(view, enabled);
}

void cDevelopmentView::close() {
    // The level flag is cleared first, so later steps act as on the map.
    setLevelRunning(false);
    if (m_upgradePanel) {
        m_upgradePanel->closeVariants();
        // The buttons let go of the buildings and their previews before the model goes.
        m_upgradePanel->resetScrolling();
        m_upgradePanel->setShown(false);
    }
    destroyCat();
    // The heroine's place is stored while she still exists.
    if (m_levelScreen) {
        // A level still open is saved with the map before it is closed.
        saveGame(true);
        closeLevel();
    } else if (!m_editorMode && Engine::getProfileManager() && hasReadProgress()) {
        // Progress goes to the profile only outside the editor and only when it was read in the
        // first place.
        m_model->saveProgressToProfile(m_savedLevelPrompt != nullptr || keepsSave());
        if (m_pimbrelModel)
            m_pimbrelModel->storePoint();
        storePimbrelNode();
        Engine::getProfileManager()->save();
    }
    closePrompt();
    releaseTutorial();
    destroyPimbrel();
    removeUnitViews();
    removeButterflies();
    disable();
    hide();
    // The controller goes before the model it works on, and the money callback is cut before the
    // model is deleted.
    delete m_controller;
    m_moneyConnection.disconnect();
    delete m_model;
    m_controller = nullptr;
    m_model = nullptr;
    m_levelScreen = nullptr;
    m_boardOnScreen = false;
    // The static callbacks would otherwise reach the screen while it is closed.
    m_mainMenuButton->setClickCallback(nullptr);
    m_showAllButton->setClickCallback(nullptr);
    m_nextLevelButton->setClickCallback(nullptr);
    delete m_music;
    m_music = nullptr;
    if (Engine::cResourceManager* resources = Engine::getResourceManager())
        resources->purgeUnused();
}

void cDevelopmentView::setButtonsEnabled(bool enabled) {
    Engine::setWidgetEnabled(m_mainMenuButton, enabled);
    Engine::setWidgetEnabled(m_showAllButton, enabled);
    if (m_upgradePanel)
        m_upgradePanel->setEnabled(enabled);
    setUnitViewsEnabled(enabled);
}

void cDevelopmentView::lockInterface(bool locked) {
    if (locked) {
        // Locking also covers the next-level button; unlocking leaves that button to
        // unlockInterface.
        m_nextLevelButton->disable();
        setButtonsEnabled(false);
        return;
    }
    unlockInterface();
}

void cDevelopmentView::unlockInterface() {
    // The next-level button answers only outside the editor and only while no level is open.
    if (m_editorMode)
        m_nextLevelButton->disable();
    else if (!m_levelScreen)
        m_nextLevelButton->enable();
    setButtonsEnabled(true);
}

void cDevelopmentView::lockInput(bool locked) {
    // While a level is open its screen handles input and the map's enabled state is left
    // untouched.
    if (m_levelScreen)
        return;
    Engine::setWidgetEnabled(this, !locked);
}

void cDevelopmentView::setLevelButtonsEnabled(bool enabled) {
    for (Engine::cTextButton* button : m_levelButtons)
        Engine::setWidgetEnabled(button, enabled);
}

void cDevelopmentView::startMusic() {
    // The old channel is deleted first; without a sound service the screen stays silent with no
    // music object.
    delete m_music;
    m_music = nullptr;
    if (cGameSounds* sounds = cGameSounds::getInstance())
        m_music = sounds->playMusic("game_music");
}

void cDevelopmentView::resumeMusic() {
    // Resumes the paused channel, or starts one when there is none.
    if (m_music)
        m_music->resume();
    else
        startMusic();
}

// ---- Layout: money, level buttons, slide, dust, butterflies ----

void cDevelopmentView::showTopControls() {
    // The money and the menu buttons are hidden while a level runs.
    const bool shown = !m_levelRunning;
    Engine::setWidgetShown(m_moneyText, shown);
    Engine::setWidgetShown(m_mainMenuButton, shown);
    Engine::setWidgetShown(m_showAllButton, shown);
}

void cDevelopmentView::updateMoneyText() {
    if (m_model)
        m_moneyText->setText(Engine::wstringFromInt(m_model->getResourcePoints(cGameResource::MONEY_TYPE)));
}

void cDevelopmentView::createLevelButtons() {
    // Buttons of an earlier open would stay drawn under the new ones.
    for (Engine::cTextButton* button : m_levelButtons)
        if (button)
            Engine::deleteWidgetLater(button);
    // Without a model no buttons are made.
    m_levelButtons.assign(size_t(m_model ? m_model->getLevelCount() : 0), nullptr);
    cVector2 p = m_levelButtonsOrigin;
    int32_t column = 0;
    for (size_t i = 0; i < m_levelButtons.size(); ++i) {
        // Each button is a copy of the hidden prototype, given the screen as parent and shown.
        auto* button = new Engine::cTextButton(*m_levelButtonProto);
        button->setParent(this);
        button->setPosition(p);
        p.x += m_levelButtonsOffset.x;
        button->setText(Engine::narrowToWide(std::to_string(i)));
        button->setClickCallback(onLevelButtonClicked);
        button->enable();
        button->show();
        // The level index travels on the button and onLevelButtonClicked reads it back.
        button->setUserData(int32_t(i));
        m_levelButtons[i] = button;
        // Rows wrap after m_levelButtonsInRow buttons: with origin (10, 20), offset (50, 40) and
        // three per row, buttons 0 to 2 sit at y 20 and x 10, 60, 110, and button 3 starts the
        // next row at (10, 60). With a row length of 0 or less the count never matches and every
        // button stays on one row.
        if (++column == m_levelButtonsInRow) {
            column = 0;
            p.x = m_levelButtonsOrigin.x;
            p.y += m_levelButtonsOffset.y;
        }
    }
}

void cDevelopmentView::onLevelButtonClicked(Engine::cButton* button) {
    // The static callback reaches the screen through its single instance.
    if (cDevelopmentView* view = getInstance())
        view->openLevel(button->getUserData());
}

void cDevelopmentView::onShowAllClicked(Engine::cButton*) {
    if (cDevelopmentView* view = getInstance())
        view->hideInterface();
}

void cDevelopmentView::hideInterface() {
    // The show-all button takes no click during the slide; onSlideFinished gives it back once the
    // interface has returned.
    m_showAllButton->setClickCallback(nullptr);
    if (!m_interfaceActivated) {
        // The first slide after the tutorial lock unlocks the rest of the interface.
        m_interfaceActivated = true;
        unlockInterface();
    }
    m_slideQueue->clear();
    // Without a graphics device a fixed height is assumed.
    const float h = Engine::getGraphicsDevice() ? float(Engine::getGraphicsDevice()->getScreenHeight()) : 768.0f;
    auto* group = new cActionGroup();
    auto slide = [&](Engine::cSprite* widget, bool up) {
        if (!widget)
            return;
        const cVector2 at = widget->getPosition();
        // Each widget moves to its mirror image across the top edge or across the bottom edge:
        // with a height of 768, a button at y 40 goes to -40 and one at y 700 goes to 836.
        const cVector2 to(at.x, up ? -at.y : 2 * h - at.y);
        group->addAction(
            new cActionMoveTween(widget, at, to, m_hideInterfaceTime, EASING_QUART, EASE_IN_OUT, 0, group));
    };
    slide(m_mainMenuButton, true);
    slide(m_showAllButton, true);
    slide(m_moneyText, true);
    slide(m_nextLevelButton, false);
    if (m_upgradePanel)
        slide(m_upgradePanel->getSlidingWidget(), false);
    for (Engine::cPanel* panel : m_movableInterfaces)
        if (panel)
            slide(panel, panel->getPosition().y < h / 2);
    m_slideQueue->addAction(group);
    m_interfaceReturning = false;
    m_slideFinishedConnection.disconnect();
    // Any earlier connection was cut just above, so the queue calls onSlideFinished only once.
    m_slideFinishedConnection = m_slideQueue->connectFinished([this] { onSlideFinished(); });
    m_slideQueue->start();
    m_interfaceHidden = true;
}

void cDevelopmentView::onSlideFinished() {
    // After the return slide the callback is released and the show-all button answers again.
    if (m_interfaceReturning) {
        m_slideFinishedConnection.disconnect();
        m_showAllButton->setClickCallback(onShowAllClicked);
        return;
    }
    // After the outward slide any input brings the interface back.
    m_anyInputHook.addKey(Engine::INPUT_ANY, onAnyInputEvent, this);
}

void cDevelopmentView::onAnyInputEvent(void* user) {
    static_cast<cDevelopmentView*>(user)->onAnyInput();
}

void cDevelopmentView::onAnyInput() {
    m_interfaceReturning = true;
    // The hook is removed at once, so only the first input starts the return.
    m_anyInputHook.removeAll();
    m_slideQueue->playBackward();
    m_interfaceHidden = false;
}

void cDevelopmentView::showShowAllTip() {
    cTutorialManager* tutorial = cTutorialManager::getInstance();
    // Only when the tutorial actually shows this tip is the interface locked.
    if (!tutorial || !tutorial->checkAndShow(25, cTutorialManager::TIP_ACTION, m_showAllButton, nullptr,
                                             m_showAllButton->getPosition(), false))
        return;
    // Only the show-all button answers until the player has slid the interface out once.
    m_interfaceActivated = false;
    lockInterface(true);
    m_showAllButton->enable();
}

cTip* cDevelopmentView::createBuildingTip(Engine::cWidget* variant, cMeadowUnit* unit) {
    // The tip is a child of the variant widget it describes.
    auto* tip = new cGameObjectTip(variant);
    tip->setUnit(unit);
    return tip;
}

cTip* cDevelopmentView::createUpgradeTip(Engine::cWidget* owner) {
    return new cLugTip(owner);
}

void cDevelopmentView::prepareUpgradeTip(cTip* tip, cMeadowUnit* unit, float lugX, int32_t level) {
    auto* lugTip = dynamic_cast<cLugTip*>(tip);
    // Tips of any other type are left as they are.
    if (!lugTip)
        return;
    lugTip->setUnit(unit);
    // Only the x moves to the button; the lug keeps its height.
    lugTip->setLugPosition(Engine::cVector2(lugX, lugTip->getLugPosition().y));
    lugTip->setUpgradeIndex(level);
    // The body and the lug take their places for this button before the tip shows.
    lugTip->placeAt(Engine::cVector2(lugX, lugTip->getLugPosition().y));
}

void cDevelopmentView::setTutorialTipsShown(bool shown) {
    if (cTutorialManager* tutorial = cTutorialManager::getInstance())
        tutorial->setTutorialEnabled(shown);
}

void cDevelopmentView::checkUpgradeHint(const cVector2& position) {
    if (cTutorialManager* tutorial = cTutorialManager::getInstance())
        tutorial->checkAndShow(2, cTutorialManager::TIP_ARROW, nullptr, nullptr, position, false);
}

void cDevelopmentView::startUnitDust(const cVector2& position, float depth, float width, float heightOffset) {
    auto* dust = new cParticleEmitter(*m_unitDustEffect);
    const float period = m_unitDustEffect->getPeriod();
    // Emission scales with width: a period of 0.5 and a width of 200 give 1 / 0.5 × 200 / 100 = 4.
    if (period > 0 && width > 0)
        dust->setFrequency(1.0f / period * width / 100.0f);
    dust->setWidth(width);
    dust->setHeightOffset(heightOffset);
    dust->getPrototype()->setDepth(depth);
    // The copy is a child of the screen and no pointer to it is kept.
    dust->setParent(this);
    dust->setOrigin(position);
    // A width of 200 allows 200 / 8 + 4 = 29 particles.
    dust->setMaxCount(int32_t(width / 8) + 4);
    dust->setEmitting(true);
    dust->show();
    dust->enable();
}

void cDevelopmentView::process() {
    // Previews released during the last frame are deleted only now.
    m_releasedPreviews.clear();
    cGroupFader::process();
    if (!m_model)
        return;
    checkNextLevelHint();
    cUnitsFeature* units = m_model->getUnitsFeature();
    // The unit count must exceed the factory's id before it is queried; the butterfly count is
    // shared by every screen, so the maximum holds across all of them, and each frame has the
    // given chance.
    if (units && units->getUnitCount() > BUTTERFLY_FACTORY && units->isUnitUpgraded(BUTTERFLY_FACTORY) &&
        s_butterflyCount < m_butterflyMaximum && randomFloat(0, 1) < m_butterflyPossibility) {
        m_butterflies.push_back(new cButterfly(this));
        ++s_butterflyCount;
    }
}

void cDevelopmentView::checkNextLevelHint() {
    cTutorialManager* tutorial = cTutorialManager::getInstance();
    // The hint points at the next-level button: not while it takes no click (a switch still
    // fading in, a question open).
    if (!tutorial || m_levelScreen || (m_upgradePanel && m_upgradePanel->isScrolling()) || m_slideQueue->isRunning() ||
        m_unitUpgrading || m_interfaceHidden || !m_nextLevelButton->isEnabled())
        return;
    // The tutorial decides itself whether this hint is still due.
    tutorial->checkAndShow(0, cTutorialManager::TIP_ARROW, m_nextLevelButton, nullptr, cVector2(0, 0), false);
}

void cDevelopmentView::removeButterflies() {
    for (cButterfly* butterfly : m_butterflies) {
        butterfly->hide();
        Engine::deleteWidgetLater(butterfly);
        // The shared count drops once for each butterfly removed.
        --s_butterflyCount;
    }
    m_butterflies.clear();
}

void cDevelopmentView::removeButterfly(cButterfly* butterfly) {
    // A butterfly this screen does not hold is ignored and the count is left unchanged.
    for (auto it = m_butterflies.begin(); it != m_butterflies.end(); ++it)
        if (*it == butterfly) {
            m_butterflies.erase(it);
            --s_butterflyCount;
            Engine::deleteWidgetLater(butterfly);
            return;
        }
}

cModelRecords* cDevelopmentView::getRecords() const {
    // The model serves as the records; null while the map is closed.
    return m_model;
}

bool cDevelopmentView::hasReadProgress() const {
    // False while no model exists.
    return m_model && m_model->hasReadProgress();
}
