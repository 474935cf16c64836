#pragma once

// What the board screen needs of the panel of vehicles waiting beside the board: the board's own
// panel implements it, and so do the tests' panels.

namespace Engine {
class cWidget;
}
class cMeadowObjectView;
class cVehicleModel;

class IVehiclePanel {
public:
    virtual ~IVehiclePanel() = default;
    // The panel's widget, a child of the board screen.
    virtual Engine::cWidget* getWidget() = 0;
    virtual void update(float dt) = 0;
    // From now on the vehicles drive on the board's clock (stepVehicles) instead of with the
    // frames: a vehicle takes pieces only once it has arrived. The board screen asks it of its
    // own panel.
    virtual void useBoardClock() {}
    virtual void stepVehicles(float) {}
    virtual void addFlyingObject(cVehicleModel* vehicle, cMeadowObjectView* view) = 0;
    // The vehicles follow the model after a change the panel did not make.
    virtual void updateVehicles() = 0;
};
