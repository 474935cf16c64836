#pragma once

// The parts of the board made through factories (the vehicle panel, the bonus effects): the
// board's own unless a caller sets others; with none set, the board plays without them.

#include "game/level/vehicles/VehiclePanelLink.h"

#include <functional>

class cMeadowModel;
class cMeadowView;
class IBoardOwner;
class IBonusEffect;

namespace BoardParts {

using tVehiclePanelFactory = std::function<IVehiclePanel*(cMeadowView*, cMeadowModel*, IBoardOwner*)>;
// The effect widget of a bought bonus on the board; none for a type without an effect.
using tBonusEffectFactory = std::function<IBonusEffect*(cMeadowView*, cMeadowModel*, int bonusType)>;

const tVehiclePanelFactory& getVehiclePanelFactory();
void setVehiclePanelFactory(tVehiclePanelFactory factory);
const tBonusEffectFactory& getBonusEffectFactory();
void setBonusEffectFactory(tBonusEffectFactory factory);

} // namespace BoardParts
