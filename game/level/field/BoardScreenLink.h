#pragma once

// What the board screen's parts (field, bonus, vehicles, results) need of the board screen: its
// looks, its piece views, its field and the steps of its level flow. The board screen implements
// it; the parts never name its class, nor the bonus panel's.

#include "engine/core/Vector2.h"
#include "engine/gui/Visual.h"
#include "game/shell/VisualStates.h"

namespace Engine {
class cPanel;
class cPyroEffect;
class cWidget;
} // namespace Engine
class cMeadowController;
class cMeadowFieldView;
class cMeadowObjectModel;
class cMeadowObjectView;
class cModelRecords;

class IBoardScreen : public IVisualStates {
public:
    // The icons over a cell: the vehicle and gold-prize marks of the editor, the trigger and its base.
    enum tCellIcon { VEHICLE_ICON, GOLD_ICON, TRIGGER_ICON, TRIGGER_BASE_ICON };

    // The parent of the parts' widgets.
    virtual Engine::cWidget* getWidget() = 0;
    // Holds a root widget of a part that deletes itself once done and runs on whatever the board
    // does meanwhile (a flying number, the cat): it goes with the board if the board goes first.
    virtual void holdPassing(Engine::cWidget* widget) = 0;
    virtual cMeadowController* getController() const = 0;
    virtual cModelRecords* getRecords() const = 0;
    virtual bool isEditorMode() const = 0;
    // None until the level's field is there.
    virtual cMeadowFieldView* getFieldView() const = 0;
    virtual cMeadowObjectView* getGameObjectView(cMeadowObjectModel* piece) = 0;
    // The look of a piece type on the board.
    virtual Engine::cVisual getLevelObjectState(int type) const = 0;
    // A new copy of a cell's crush effect; the caller owns it.
    virtual Engine::cPyroEffect* getCellCrushAnimation(int index) const = 0;
    // A new icon for a cell; the caller owns it.
    virtual Engine::cPanel* createCellIcon(tCellIcon icon) = 0;
    virtual void hideInvalidObjectViews() = 0;
    virtual void showBonusObject(cMeadowObjectModel* piece) = 0;
    virtual void shakeIdleObjects() = 0;
    virtual void updateInfoPanel() = 0;
    virtual void lockVehiclePanel(bool locked) = 0;

    // ---- Bonuses ----
    // The bonus panel's button of the bonus type; none without a panel or such a button.
    virtual Engine::cWidget* findBonusButton(int bonusType) const = 0;
    // The bonus panel's buttons follow the records and the controller's bonus effect again.
    virtual void refreshBonusButtons() = 0;
    // Whether the bonus effect the controller holds covers the (row, column) cell.
    virtual bool isBonusTarget(const Engine::cVector2& cell) const = 0;
    virtual void startMixingAnimation() = 0;
    virtual void onInstantBonusFinished() = 0;

    // ---- The level's end ----
    virtual void onEndLevelEffectFinished() = 0;
    virtual void continueFromResults() = 0;
    virtual void replayFromResults() = 0;
    // One step of the board's clock for what the screen runs of the rules (the controller's
    // timers and cascades, the vehicles): the field calls it first in each of its steps.
    virtual void stepRules(float dt) = 0;
};
