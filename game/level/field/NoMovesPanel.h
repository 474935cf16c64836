#pragma once

// The panel that drops in when the board has no possible move, announces it on arrival, waits,
// leaves and deletes itself; the tutorial's tips wait until it has gone. It only shows: the board
// screen mixes the board on its own clock once the drop time has passed. A root widget; the board
// screen holds it (IBoardScreen::holdPassing), so that it goes with the board when that goes first.

#include "engine/core/Vector2.h"
#include "engine/gui/Panel.h"

#include <boost/signals2/connection.hpp>

namespace Engine {
class cMultilineText;
}
class cActionQueue;

class cNoMovesPanel : public Engine::cPanel {
public:
    // Reads "Meadow/View/NoMovesPanel.xml" and stands at "src_pos".
    cNoMovesPanel();
    ~cNoMovesPanel() override;

    void loadXML(const Engine::IXmlNode* node) override;
    // Drop in, wait, leave.
    virtual void start();
    // How long the drop in takes ("move_down_time").
    float getDropTime() const { return m_moveDownTime; }

    Engine::cMultilineText* getInfoText() const { return m_infoText; }
    cActionQueue* getQueue() const { return m_queue; }
    const Engine::cVector2& getSourcePosition() const { return m_srcPos; }
    const Engine::cVector2& getDestination() const { return m_dstPos; }
    const Engine::cVector2& getExitPosition() const { return m_dstPos2; }

private:
    void onFirstGroupFinished();
    void onQueueFinished();
    // Tips wait while the panel shows: one would cover it.
    void holdTips(bool hold);

    Engine::cMultilineText* m_infoText;
    Engine::cVector2 m_srcPos;
    Engine::cVector2 m_dstPos;
    Engine::cVector2 m_dstPos2;
    float m_moveDownTime2 = 0;
    cActionQueue* m_queue;
    float m_moveDownTime = 0;
    float m_waitTime = 0;
    boost::signals2::connection m_queueFinishedConnection;
    boost::signals2::connection m_firstGroupConnection;
    bool m_holdingTips = false;
};
