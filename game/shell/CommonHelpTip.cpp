/*
 * Builds the tutorial's basic tip as a root widget on the dialog input layer. The tip holds a
 * panel, and the panel holds the text and the OK button. The layout is loaded into those three
 * widgets, and the text look read from it is kept so that setTextLook can fall back to it. A tip
 * leaves either through OK (fade out, then delete) or through close (hide, then a deferred
 * delete); both report to the tutorial manager when one exists.
 */
#include "game/shell/CommonHelpTip.h"

#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/MultilineText.h"
#include "engine/gui/Panel.h"
#include "engine/gui/TextButton.h"
#include "game/shell/TutorialManager.h"

using namespace Engine;

cCommonHelpTip::cCommonHelpTip()
    : cWidget(nullptr), m_image(new cPanel(this)), m_text(new cMultilineText(m_image)),
      m_okButton(new cTextButton(m_image)) {
    setInputLayer(INPUT_LAYER_DIALOG);
    // The callback is static and receives only the button, whose parent is the panel rather than
    // the tip, so onOkClicked has to search upward for the tip.
    m_okButton->setClickCallback(onOkClicked);
}

cCommonHelpTip::~cCommonHelpTip() = default;

void cCommonHelpTip::loadXML(const IXmlNode* node) {
    cWidget::loadXML(node);
    IXmlNode* image = nullptr;
    // Without an "Image" node nothing else is read, and the remembered text look keeps its
    // defaults of 1 and 40.
    if (!node->findNode("Image", image))
        return;
    m_image->loadXML(image);
    IXmlNode* element = nullptr;
    if (image->findNode("Text", element))
        m_text->loadXML(element);
    element = nullptr;
    if (image->findNode("OkButton", element))
        m_okButton->loadXML(element);
    // These values, as they stand after loading, become the fallback that setTextLook uses for a
    // -1 argument.
    m_textMultiplier = m_text->getMultiplier();
    m_textInterlinear = m_text->getInterlinear();
}

void cCommonHelpTip::loadFile(const std::string& path) {
    loadLayoutFile(*this, path);
}

void cCommonHelpTip::loadLayout() {
    loadFile("Meadow/View/Tutorial/CommonHelpTip.xml");
}

void cCommonHelpTip::place() {
    m_image->setPosition(m_position);
}

void cCommonHelpTip::setTextLook(float multiplier, float interlinear) {
    // The -1 test is an exact comparison. For example, setTextLook(-1, 30) restores the layout's
    // multiplier and sets the spacing to 30.
    m_text->setMultiplier(multiplier == -1 ? m_textMultiplier : multiplier);
    m_text->setInterlinear(interlinear == -1 ? m_textInterlinear : interlinear);
}

void cCommonHelpTip::setText(const std::wstring& text) {
    m_text->setText(text, true);
}

void cCommonHelpTip::showTip(const std::wstring& text) {
    setText(text);
    place();
    hide();
    fadeIn();
}

void cCommonHelpTip::onOk() {
    if (isClosing())
        return;
    // Deleted once faded: a tip only hidden would stay behind for good.
    fadeOutAndDelete();
    if (cTutorialManager* tutorial = cTutorialManager::getInstance())
        tutorial->onTipClosed(this, true);
}

void cCommonHelpTip::close() {
    // A close on a tip that is fading out or already deleted does nothing.
    if (isClosing() || !isWidgetAlive(this))
        return;
    hide();
    if (cTutorialManager* tutorial = cTutorialManager::getInstance())
        tutorial->onTipClosed(this, true);
    // The delete is deferred, so the tip is still valid inside onTipClosed and for the caller
    // after close returns.
    deleteWidgetLater(this);
}

void cCommonHelpTip::onOkClicked(cButton* button) {
    // Stops at the nearest ancestor that is a cCommonHelpTip or derives from it; if there is none,
    // the click does nothing.
    for (cWidget* widget = button->getParent(); widget; widget = widget->getParent())
        if (auto* tip = dynamic_cast<cCommonHelpTip*>(widget)) {
            tip->onOk();
            return;
        }
}
