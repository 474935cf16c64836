// The level editor's second half: the vehicles of the level, the money and has-bonus edits, the
// validation of the level and the writing of the levels file, and the play test.

#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/gui/CheckBox.h"
#include "engine/gui/TextButton.h"
#include "engine/platform/MessageBox.h"
#include "game/level/editor/EditorVehicleView.h"
#include "game/level/editor/MeadowEditorView.h"
#include "game/level/editor/TextEdit.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/vehicles/VehicleView.h"
#include "game/model/LevelChecker.h"
#include "game/model/LevelInfo.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowModel.h"
#include "game/model/ModelGrid.h"
#include "game/model/VehicleModel.h"
#include "game/model/VehiclesFeature.h"
#include "game/shell/LevelScreenLink.h"

#include <locale>
#include <sstream>

using namespace Engine;

namespace {

// The vehicle-cell message, in UTF-8 for the platform's message box.
const char* const VEHICLE_CELLS_MESSAGE =
    "\xD0\xA7\xD0\xB8\xD1\x81\xD0\xBB\xD0\xBE \xD0\xBA\xD0\xBB\xD0\xB5\xD1\x82\xD0\xBE\xD0\xBA \xD1\x81 "
    "\xD0\xBC\xD0\xB0\xD1\x88\xD0\xB8\xD0\xBD\xD0\xBA\xD0\xB0\xD0\xBC\xD0\xB8 \xD0\xBD\xD0\xB5 "
    "\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBD\xD0\xBE \xD1\x87\xD0\xB8\xD1\x81\xD0\xBB\xD1\x83 "
    "\xD0\xBC\xD0\xB0\xD1\x88\xD0\xB8\xD0\xBD\xD0\xBE\xD0\xBA \xD0\xBD\xD0\xB0 "
    "\xD1\x83\xD1\x80\xD0\xBE\xD0\xB2\xD0\xBD\xD0\xB5";

} // namespace

// Parses the text's leading integer under the classic "C" locale, so the user's locale never
// changes how digits are read. Empty text, text with no leading digits, or a value out of int
// range all read as 0. For example, "250 coins" gives 250 and "abc" gives 0.
int cMeadowEditorView::readNumber(const std::wstring& text) {
    std::istringstream in(wideToNarrow(text));
    in.imbue(std::locale::classic());
    int value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

// Makes one editor view per vehicle of the records. The first view sits at m_lastVehiclePos +
// m_vehiclesDistance * (n - 1), and each later one steps back by the distance, so the last vehicle
// lands on m_lastVehiclePos. For example, with 3 vehicles and a distance of (0,100), the views sit
// at last+(0,200), last+(0,100) and last.
void cMeadowEditorView::createVehicleView() {
    const auto& vehicles = getRecords()->getVehiclesFeature()->getVehicles();
    const float n = float(vehicles.size());
    cVector2 pos = m_lastVehiclePos + m_vehiclesDistance * (n - 1.0f);
    for (const auto& vehicle : vehicles) {
        auto* view = new cEditorVehicleView(this, vehicle.get(), true);
        view->setPosition(pos);
        // The view is sized to its selection frame, so the whole frame takes clicks.
        view->setSize(view->getSelectionSize());
        pos -= m_vehiclesDistance;
        view->update();
        view->enable();
        view->show();
        view->setClickCallback(cEditorVehicleView::clickHook);
        // Each view registered here is unregistered in clearVehicleViews before it goes.
        view->listenToRightPress(true);
        m_vehicleViews.push_back(view);
    }
    // New views have no frame shown, so no selection carries over.
    m_selectedVehicleView = nullptr;
}

// Hides each view and unregisters its right press before handing it to deleteWidgetLater. A
// removed view then gets no more right presses while its deletion is pending.
void cMeadowEditorView::clearVehicleViews() {
    for (cEditorVehicleView* view : m_vehicleViews) {
        view->hide();
        view->listenToRightPress(false);
        deleteWidgetLater(view);
    }
    m_vehicleViews.clear();
    m_selectedVehicleView = nullptr;
}

// Rebuilds every view, and so drops the selection, only when the number of vehicles differs from
// the number of views. Otherwise it just refreshes each view's texts.
void cMeadowEditorView::updateVehicles() {
    if (getRecords()->getVehiclesFeature()->getVehicles().size() != m_vehicleViews.size()) {
        clearVehicleViews();
        createVehicleView();
    }
    for (cEditorVehicleView* view : m_vehicleViews)
        view->update();
}

// Shows only this view's frame. Shift adds 1 slot and Ctrl adds 10; a right press makes these -1
// and -10. With both keys held, a click adds 11.
void cMeadowEditorView::selectVehicleView(cEditorVehicleView* view, bool shift, bool ctrl, bool right) {
    for (cEditorVehicleView* each : m_vehicleViews)
        each->showSelection(false);
    m_selectedVehicleView = view;
    view->showSelection(true);
    cVehicleModel* vehicle = view->getVehicle();
    if (shift)
        getController()->addVehicleSlot(vehicle, right ? -1 : 1);
    if (ctrl)
        getController()->addVehicleSlot(vehicle, right ? -10 : 10);
    // A slot change may have rebuilt the views; the vehicle's money is read again.
    m_moneyEdit->setText(wstringFromInt(vehicle->getMoney()));
    // The money edit and the bonus box are reloaded from the vehicle, so they always show the
    // selection.
    m_hasBonusCheckBox->setChecked(vehicle->hasBonus());
}

// Gives a board vehicle view a callback that finds this editor's view of the same vehicle and
// selects it as a right press. A vehicle with no editor view is ignored.
void cMeadowEditorView::handRightClickTo(cVehicleView* view) {
    view->setEditorRightClick([this](cVehicleModel* vehicle, bool shift, bool ctrl) {
        for (cEditorVehicleView* own : m_vehicleViews)
            if (own->getVehicle() == vehicle) {
                selectVehicleView(own, shift, ctrl, true);
                return;
            }
    });
}

// With nothing selected the edit is ignored. Text that does not parse sets the money to 0.
void cMeadowEditorView::onMoneyChanged() {
    if (!m_selectedVehicleView)
        return;
    m_selectedVehicleView->getVehicle()->setMoney(readNumber(m_moneyEdit->getText()));
    updateVehicles();
}

void cMeadowEditorView::onHasBonusChanged(bool checked) {
    if (!m_selectedVehicleView)
        return;
    m_selectedVehicleView->getVehicle()->setHasBonus(checked);
    updateVehicles();
}

// Only the controller is asked here; no views are made in this method.
void cMeadowEditorView::incVehicles() {
    getController()->addVehicle();
}

// Removes the selected vehicle, or the last view's vehicle when none is selected.
void cMeadowEditorView::decVehicles() {
    if (m_vehicleViews.empty())
        return;
    cEditorVehicleView* view = m_selectedVehicleView ? m_selectedVehicleView : m_vehicleViews.back();
    getController()->removeVehicle(view->getVehicle());
}

// Passes only when the grid's vehicle-cell count equals the number of vehicles. Otherwise it fills
// message for the caller to show.
bool cMeadowEditorView::checkVehicleCells(std::string& message) {
    if (getGrid()->countVehicleCells() == int32_t(getRecords()->getVehiclesFeature()->getVehicles().size()))
        return true;
    message = VEHICLE_CELLS_MESSAGE;
    return false;
}

void cMeadowEditorView::showMessage(const std::string& text, const std::string& caption) {
    Platform::showMessageBox(text, caption, Platform::MessageBoxIcon::WARNING);
}

// Checks run in order and stop at the first failure: first the vehicle cells, then the bonus
// amount (1 or 2, with the edit reset to "1" on a wrong value). After that, every vehicle's money
// is computed before the level info is updated, so the checked and written record holds the
// computed money.
bool cMeadowEditorView::validateLevel() {
    std::string message;
    if (!checkVehicleCells(message)) {
        showMessage(message, "Validation error");
        return false;
    }
    const int amount = readNumber(m_bonusesAmountEdit->getText());
    if (amount != 1 && amount != 2) {
        showMessage("Set 1 or 2 bonuses amount", "Wrong amount of bonuses");
        m_bonusesAmountEdit->setText(L"1");
        return false;
    }
    cMeadowModel* model = getModel();
    model->setLevelBonusesAmount(amount);
    for (cEditorVehicleView* view : m_vehicleViews)
        view->getVehicle()->computeMoney(model->getVehicleMoneyParam());
    updateVehicles();
    // A level that breaks the board's rules is never written; the checker says what is wrong.
    std::vector<std::string> problems;
    try {
        model->updateLevelInfo(model->getCurrentLevel());
        if (const cLevelInfo* record = model->getCurrentLevelInfo())
            problems = cLevelChecker::checkLayout(*record);
    } catch (const cStringA& text) {
        problems.push_back(text.c_str());
    }
    if (!problems.empty()) {
        std::string text;
        for (const std::string& problem : problems)
            text += (text.empty() ? "" : "\n") + problem;
        showMessage(text, "Validation error");
        return false;
    }
    model->writeLevelsXml();
    return true;
}

// The result is not used; failures are reported only through the message boxes.
void cMeadowEditorView::save() {
    validateLevel();
}

// The test starts whether or not validation passed. The level number and owner are read before
// close(), which tears down the screen. The owner is then told the level ended and asked to start
// the same level.
void cMeadowEditorView::playTest() {
    validateLevel();
    setInputLocked(true);
    const int level = getRecords()->getCurrentLevel();
    IEditorOwner* owner = m_editorOwner;
    close();
    if (owner) {
        owner->onLevelCompleted(this);
        owner->startLevel(level);
    }
}
