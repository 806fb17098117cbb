// What the settings column's skinned panels share: the background as the panel's surface and
// size, the white interface font, and the line that says a setting does not reach this desktop.
#pragma once

#include <QFont>
#include <QString>

#include "panels/SettingsPanel.h"
#include "profile/LanguageTable.h"
#include "skin/OffscreenSurface.h"

class QPainter;

namespace brevak {

class SkinnedPanel : public SettingsPanel {
public:
    // background: the skin image that is the panel's picture and size.
    SkinnedPanel(const SettingsPanelContext& context, QString background, QWidget* parent);

    QSize ImageSize() const override;
    void RetranslateUi() override;

protected:
    // Draws the panel over its background; called on every paint.
    virtual void PaintContent(QPainter& painter) = 0;

    void paintEvent(QPaintEvent* event) override;

    // The skinned font at a pixel size for the table's language.
    QFont InterfaceFont(int pixelSize) const;
    QString Text(TextId id) const;
    // White text in box, as the skinned windows write it; shrunk to fit the box's width.
    void DrawText(QPainter& painter, const QRect& box, int flags, const QString& text,
                  int pixelSize) const;
    // The "not available on this desktop" line, centred in box.
    void DrawUnavailableMark(QPainter& painter, const QRect& box) const;

    const SettingsPanelContext context_;

private:
    QString background_;
    QSize imageSize_;
    OffscreenSurface surface_;
};

}  // namespace brevak
