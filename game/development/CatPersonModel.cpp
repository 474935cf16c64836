/*
 * Keeps the cat's side of the meadow model: where on the walking graph it stands, which building
 * it heads for and which funny scene it plays. loadXML requires a graph with nodes and at least
 * two group-0 funny events, so the random draws below always have something to pick from once a
 * current group exists. A goal is a random graph node; reaching it, work() either takes the
 * building there or reports that there is nothing to do. The bird house gets the last available
 * event as its scene, so the random scene draw leaves that one out.
 */
#include "game/development/CatPersonModel.h"

#include "engine/core/String.h"
#include "game/development/UnitViewLink.h"
#include "game/model/MeadowUnit.h"
#include "game/model/RandomDraw.h"

using Engine::cStringA;

// The folder number is one above the variant: variant 0 reads
// "Meadow/View/personage/cat1/cat.xml".
std::string cCatPersonModel::fileName(int32_t variant) {
    return "Meadow/View/personage/cat" + std::to_string(variant + 1) + "/cat.xml";
}

void cCatPersonModel::loadXML(Engine::IXmlNode* element, const std::string& fileName) {
    cPersonageModel::loadXML(element, fileName);
    // Names the file in the error texts, or the element itself when the data did not come from a
    // file.
    const std::string source = fileName.empty() ? std::string("the cat's element") : fileName;
    if (m_graph->getNodeCount() == 0)
        throw cStringA("cCatPersonModel::loadXML(): the graph of " + source + " has no nodes");
    // Events of group 0 are the ones available in every group.
    int32_t everywhere = 0;
    for (const cFunnyEvent& event : m_funnyEvents)
        if (event.m_group == 0)
            ++everywhere;
    // Two group-0 events guarantee that every group's list has at least two entries, which
    // startFunnyEvent needs to have one to draw that is not the bird-house scene.
    if (everywhere < 2)
        throw cStringA("cCatPersonModel::loadXML(): " + source +
                       " needs at least two funny events of group 0, the bird-house one last");
}

int32_t cCatPersonModel::randomNode() const {
    // Without a graph the list is empty, so the draw yields -1 and callers see "no node".
    const std::vector<int32_t> indices = m_graph ? m_graph->getNodeIndices() : std::vector<int32_t>();
    const int32_t i = RandomDraw::lookIndex(int32_t(indices.size()));
    return i < 0 ? -1 : indices[size_t(i)];
}

void cCatPersonModel::reset() {
    const int32_t node = randomNode();
    if (node < 0)
        throw cStringA("cCatPersonModel::reset(): the cat's graph has no nodes");
    // The start node is picked at random, so each open places the cat somewhere else on the graph.
    m_currentPoint = node;
    m_state = PERSONAGE_IDLE;
}

bool cCatPersonModel::chooseUnitGoal() {
    // The goal is stored as the current point; the view compares each node it reaches with it to
    // know when it has arrived.
    m_lastAskedPoint = -1;
    const int32_t node = randomNode();
    if (node < 0)
        return false;
    m_currentPoint = node;
    return true;
}

bool cCatPersonModel::work(int32_t point) {
    IUnitView* view = findUnit(point);
    // A building of level 0 or less is not built yet and gives the cat no work; the view then
    // sends it back to idle.
    if (!view || view->getUnit()->getLevel() <= 0)
        return false;
    view->setWorking(true);
    m_workUnit = view;
    m_state = PERSONAGE_WORK;
    if (view->getUnit()->getId() == BIRD_HOUSE) {
        const std::vector<cFunnyEvent> available = getAvailableFunnyEvents();
        // With a single available event there is nothing besides the bird-house one to set apart,
        // and the current event is left as it was.
        if (available.size() > 1)
            m_currentFunnyEvent = available.back();
    }
    return true;
}

std::vector<cFunnyEvent> cCatPersonModel::getAvailableFunnyEvents() const {
    std::vector<cFunnyEvent> available;
    int32_t group = 0;
    // No current group means no events at all, not even those of group 0.
    if (!getCurrentGroup(group))
        return available;
    for (const cFunnyEvent& event : m_funnyEvents)
        if (event.m_group == 0 || event.m_group == group)
            available.push_back(event);
    return available;
}

bool cCatPersonModel::startFunnyEvent() {
    const std::vector<cFunnyEvent> available = getAvailableFunnyEvents();
    if (available.size() < 2)
        return false;
    // Never the last one: it plays only at the bird house.
    const int32_t i = RandomDraw::lookIndex(int32_t(available.size()) - 1);
    return takeFunnyEvent(available[size_t(i)]);
}
