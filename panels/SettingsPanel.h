// One panel of the settings column: the column places, shows and hides it, and asks it to
// re-read the record; the panel edits the working copy and nothing else.
#pragma once

#include <QSize>
#include <QWidget>
#include <functional>


namespace brevak {

class LanguageTable;
class PointerSettingsBackend;
class SettingsStore;
class SkinImages;

// What a panel may borrow; all of it outlives the panel.
struct SettingsPanelContext {
    SettingsStore& settings;        // the panel edits settings.Working() in place
    const LanguageTable& language;  // the window's table; its texts change with the profile
    SkinImages& skins;
    PointerSettingsBackend& pointer;       // to say which settings this desktop cannot take
    std::function<void()> clearSelection;  // the window's request 2036
};

class SettingsPanel : public QWidget {
public:
    explicit SettingsPanel(QWidget* parent) : QWidget(parent) {}

    // Section of the column, 1..8 in the column's order.
    virtual int Section() const = 0;
    // The open section's size: the pixel size of the panel's background image (a sane size when
    // the image is missing).
    virtual QSize ImageSize() const = 0;
    // Re-reads the working copy (profile switch, load, reset, Cancel) and repaints.
    virtual void RefreshFromRecord() = 0;
    // The interface language changed: captions and fonts again.
    virtual void RetranslateUi() {}

protected:
    // A panel that takes the focus draws its focus mark.
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
};

// The panels of sections 1 (DPI) and 4 (polling rate); null for the other sections.
SettingsPanel* MakeDpiPollingPanel(int section, const SettingsPanelContext& context,
                                   QWidget* parent);
// The panels of sections 2, 3 (lighting) and 5..8 (pointer settings); null for the others.
SettingsPanel* MakeLightingPointerPanel(int section, const SettingsPanelContext& context,
                                        QWidget* parent);

}  // namespace brevak
