#pragma once

// The node of the widget tree: parent and owned children, own and inherited visible, enabled
// and absolutely-enabled flags, a lock flag and a fade value. Its cascades keep the frame
// manager's registries in step with the flags: a visible and enabled widget is in the process
// registry, an absolutely enabled one in the update registry, and a screen or dialog (an input
// layer) in view is in the input front (InputFront.h). Root widgets fade in and out.

#include "engine/core/FrameWidget.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <unordered_map>
#include <vector>

namespace Engine {

class IXmlNode;

enum eWidgetKind {
    WIDGET_KIND_PLAIN = 0,
    WIDGET_KIND_SPRITE = 1,
    WIDGET_KIND_PANEL = 2,
    WIDGET_KIND_PYRO = 5,
};

enum eFadeMode {
    FADE_NONE = 0,
    FADE_IN = 1,
    FADE_OUT = 2,
    FADE_OUT_DELETE = 3,
};

class cWidget;

// Root widgets that delete themselves once done (a number flying off, an effect that plays on)
// and so stay roots that run whatever their screen does, held for the screen they belong to:
// those still held when the holder goes go with it. A held widget that goes first leaves.
class cPassingWidgets {
public:
    cPassingWidgets() = default;
    cPassingWidgets(const cPassingWidgets&) = delete;
    cPassingWidgets& operator=(const cPassingWidgets&) = delete;
    ~cPassingWidgets();

    // Takes the widget from the holder that held it before, if any.
    void hold(cWidget* widget);
    void release(cWidget* widget);
    size_t size() const { return m_widgets.size(); }

private:
    std::vector<cWidget*> m_widgets;
};

// A widget's children in the order they joined it, not by their addresses: the cascades walk
// them in this order and so order the registries, and the heap's addresses differ from run to
// run, which made the same frames differ. Membership is looked up without touching the widget,
// which may be gone.
class cChildList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = cWidget*;
        using difference_type = std::ptrdiff_t;
        using pointer = cWidget* const*;
        using reference = cWidget* const&;
        const_iterator() = default;
        explicit const_iterator(std::map<uint64_t, cWidget*>::const_iterator at) : m_at(at) {}
        reference operator*() const { return m_at->second; }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

    private:
        std::map<uint64_t, cWidget*>::const_iterator m_at;
    };

    void insert(cWidget* child);
    size_t erase(cWidget* child);
    size_t count(const cWidget* child) const { return m_joined.count(const_cast<cWidget*>(child)); }
    bool empty() const { return m_order.empty(); }
    size_t size() const { return m_order.size(); }
    const_iterator begin() const { return const_iterator(m_order.begin()); }
    const_iterator end() const { return const_iterator(m_order.end()); }

private:
    std::map<uint64_t, cWidget*> m_order;
    std::unordered_map<cWidget*, uint64_t> m_joined;
};

class cWidget : public IFrameWidget {
public:
    using tChildren = cChildList;

    // Hidden and disabled; under a parent it takes the parent's derived flags as inherited ones.
    // It joins no registry until it is shown and enabled.
    explicit cWidget(cWidget* parent);
    // A root copy of a template: the template's own flags, lock and fade speed, no children,
    // fade value 0. It joins the process registry when enabled and the update registry when
    // absolutely enabled, whatever its visibility, but no show hook has run for it: the caller
    // places it with setParent and must show it explicitly for its onShow (draw list, input
    // callbacks of controls) to run.
    cWidget(const cWidget& other);
    cWidget& operator=(const cWidget&) = delete;
    // Deletes the children, leaves the parent, every registry and set.
    ~cWidget() override;

    int getKind() const override { return WIDGET_KIND_PLAIN; }
    void process() override {}
    void onUpdate() override {}
    // Lock reaches every descendant directly (their own overrides are not called).
    virtual void lock();
    virtual void unlock();
    virtual bool isLocked() const { return m_locked; }
    virtual void addChild(cWidget* child);
    virtual void removeChild(cWidget* child);
    // Places the replacement under this widget where the child stands in its lists (a recreated
    // particle effect takes its original's place); the child itself stays until it is deleted.
    virtual void replaceChild(cWidget* child, cWidget* replacement);
    // "Visible", "Enable", "TranparencySpeed", "AbsoluteEnable"; a missing flag is false.
    virtual void loadXML(const IXmlNode* node);
    virtual void onShow();
    virtual void onHide();
    virtual void onAlphaChanged();
    virtual void startProcessing();
    virtual void stopProcessing();
    virtual void startUpdating();
    virtual void stopUpdating();

    // Each does nothing when the widget is no longer alive.
    void show();
    void hide();
    void enable();
    void disable();
    void enableAbsolute();
    void disableAbsolute();

    bool isVisible() const override { return m_visible && m_parentVisible; }
    bool isEnabled() const { return m_enabled && m_parentEnabled; }
    bool isAbsoluteEnabled() const { return m_absoluteEnabled && m_parentAbsoluteEnabled; }
    bool isFading() const override { return m_fadeMode != FADE_NONE; }
    int getFadeMode() const { return m_fadeMode; }

    // Screens and dialogs name their kind of input layer (eInputLayer) once, when they are made.
    void setInputLayer(int kind);
    int getInputLayer() const { return m_inputLayer; }
    // Going: its fade-out runs, or it waits for its deletion. A screen or dialog that goes takes
    // no input, and what it covers takes none until it is gone.
    virtual bool isLeaving() const;

    void setParent(cWidget* parent);
    cWidget* getParent() const { return m_parent; }
    const tChildren& getChildren() const { return m_children; }

    // Fades of root widgets. On a widget with a parent they take effect at once (show, hide,
    // hide and delete later), as a child is never stepped.
    void fadeIn();
    void fadeOut();
    void fadeOutAndDelete();
    void stepFade() override;
    float getFadeValue() const { return m_alpha; }
    float getFadeSpeed() const { return m_fadeSpeed; }
    void setFadeSpeed(float speed) { m_fadeSpeed = speed; }
    // The fade value of the top-most ancestor (this widget's own for a root).
    float getRootAlpha() const;

    // Calls f on each child of a snapshot, skipping those that left meanwhile.
    template <class F> void forEachChild(F f);

    // Detaches without the show cascade: the widget is about to be deleted.
    void detachFromParent() override;

protected:
    void onParentShown();
    void onParentHidden();
    void onParentEnabled();
    void onParentDisabled();
    void onParentAbsoluteEnabled();
    void onParentAbsoluteDisabled();
    // Sets m_alpha, with onAlphaChanged when it changed.
    void setAlphaValue(float alpha);
    // An input layer tells the input front that it came into view, left it or started a fade.
    void enterFront();
    void leaveFront();
    void noteFadeStarted();

    float m_alpha = 0;
    float m_fadeSpeed = 3.3f;
    int m_fadeMode = FADE_NONE;
    tChildren m_children;
    cWidget* m_parent = nullptr;
    bool m_visible = false;
    bool m_parentVisible = true;
    bool m_enabled = false;
    bool m_parentEnabled = true;
    bool m_absoluteEnabled = false;
    bool m_parentAbsoluteEnabled = true;
    bool m_locked = false;
    int m_inputLayer = 0;

private:
    friend class cPassingWidgets;
    void setLockedTree(bool locked);

    cPassingWidgets* m_holder = nullptr;
};

// Show or hide, enable or disable, a widget that may be missing (null).
void setWidgetShown(cWidget* widget, bool shown);
void setWidgetEnabled(cWidget* widget, bool enabled);

template <class F> void cWidget::forEachChild(F f) {
    if (m_children.empty())
        return;
    std::vector<cWidget*> snapshot(m_children.begin(), m_children.end());
    for (cWidget* child : snapshot)
        if (m_children.count(child))
            f(child);
}

} // namespace Engine
