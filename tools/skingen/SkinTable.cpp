/*
 * Builds the list from which main.cpp draws the skin, tying each file name and size to a painter
 * taken from the included art headers. Nothing is painted here: a row only stores a callable,
 * which main.cpp later runs twice, once at 1x and once at 2x. Most rows are written out literally,
 * while loops and AddOverlays append the families whose names follow a pattern, all into one
 * vector that is returned by value. Rows hold the 1x name and logical size only; DenseName derives
 * the second file name when the 2x image is saved.
 */
#include "tools/skingen/SkinTable.h"

#include "tools/skingen/ControlArt.h"
#include "tools/skingen/DialogArt.h"
#include "tools/skingen/MainWindowArt.h"
#include "tools/skingen/MouseArt.h"
#include "tools/skingen/PanelArt.h"

namespace skingen {

namespace {

// Appends two rows for each marker of the view, normal before over. The view selects the markers,
// sizes and painters, while folder and letter only shape the file name, so the caller has to pass
// values that belong together.
void AddOverlays(std::vector<SkinImage>& t, MouseView view, const QString& folder,
                 const QString& letter)
{
    for (const ButtonMarker& m : Markers(view)) {
        for (bool over : {false, true}) {
            // The two-argument arg() fills %1 and %2 in one pass, then each later arg() takes the
            // lowest marker left. An image value of 3 in the Front view gives
            // Mouse/Front/F-3-normal.png and Mouse/Front/F-3-over.png.
            t.push_back({QStringLiteral("Mouse/%1/%2-%3-%4.png")
                             .arg(folder, letter)
                             .arg(m.image)
                             .arg(over ? QStringLiteral("over") : QStringLiteral("normal")),
                         view == MouseView::Back ? ViewSize(view) : OverlaySize(m),
                         OverlayPainter(view, m, over)});
        }
    }
}

}  // namespace

QString DenseName(const QString& name)
{
    // Both searches give -1 when nothing is found. A dot counts as the start of an extension only
    // after the last slash, so "a.b/c" becomes "a.b/c@2x" instead of being split inside the folder
    // name; a name with neither character also gets the suffix at its end.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return dot > slash ? name.left(dot) + QStringLiteral("@2x") + name.mid(dot)
                       : name + QStringLiteral("@2x");
}

// Each name has to be unique, because main.cpp saves every row under its name and a later
// duplicate would replace the earlier file. Sizes are logical pixels: a 130 x 16 row also yields a
// 260 x 32 image.
std::vector<SkinImage> SkinTable()
{
    std::vector<SkinImage> t;
    // Shorthand for rows with a literal name; rows with a computed name push to the vector
    // directly. Passing true for opaque makes main.cpp start from black and store no alpha, so
    // pixels the painter leaves untouched come out black rather than transparent.
    auto add = [&t](const char* name, QSize size, Painter paint, bool opaque = false) {
        t.push_back({QString::fromUtf8(name), size, std::move(paint), opaque});
    };

    // Main window: sized by its background; controls reach x = 995 (container 735 + 260, close
    // button to 994) and y = 634 (the bottom button row).
    add("main.png", kMainSize, PaintMainBackground);
    // Offset and size have to change together: 262 + 472 = 734 and 2 + 498 = 500.
    add("BK_MainMid.png", {472, 498}, MainPiece({262, 2}));     // the mouse area 262,2-734,500
    add("BK_MainLeft.png", {242, 493}, MainPiece({20, 107}));   // left column 20..262, to 600
    add("Logo.png", {242, 68}, PaintLogo);                      // at 20,32 above the first header
    add("MLogo.png", {200, 72}, PaintSmallLogo);                // at 40,525 above Config (604)
    add("ItemBK.png", {242, 20}, PaintSectionHeader);           // headers 242 x 20
    add("MacroManagementBK.png", {242, 38}, PaintMacroHeader);  // 20,132-262,170
    add("ButtonAssignment/BK_ButtonAssignment.png", {242, 170}, PaintButtonAssignment);
    add("ButtonAssignment/DropdownBox-normal.png", {130, 16}, Dropdown(false));
    add("ButtonAssignment/DropdownBox-over.png", {130, 16}, Dropdown(true));
    add("XYSensitivity/BK_XYSensSetting.png", {242, 145}, PaintSensitivityPanel);
    add("XYSensitivity/1.png", {208, 9}, HorizontalBar(false, 9), true);  // markers 208 x 9
    add("XYSensitivity/2.png", {208, 9}, HorizontalBar(true, 9), true);
    add("button-close-normal.png", {15, 15}, WindowButton(Glyph::Close, false));
    add("button-close-over.png", {15, 15}, WindowButton(Glyph::Close, true));
    add("button-min-normal.png", {15, 15}, WindowButton(Glyph::Minimise, false));
    add("button-min-over.png", {15, 15}, WindowButton(Glyph::Minimise, true));
    add("button-help-normal.png", {15, 15}, WindowButton(Glyph::Help, false));
    add("button-help-over.png", {15, 15}, WindowButton(Glyph::Help, true));
    // Reset / Cancel / Apply, 57 x 30: normal, hover, pressed, disabled.
    add("button-cancel-normal.png", {57, 30}, TextButton(ButtonState::Normal));
    add("button-cancel-over.png", {57, 30}, TextButton(ButtonState::Hover));
    // The "leave" suffix does not name one state: cancel, config and mouse use it for the pressed
    // look, but button-save-leave.png is drawn disabled.
    add("button-cancel-leave.png", {57, 30}, TextButton(ButtonState::Pressed));
    add("button-save-leave.png", {57, 30}, TextButton(ButtonState::Disabled));
    add("button-config-normal.png", {140, 30}, TextButton(ButtonState::Normal));
    add("button-config-over.png", {140, 30}, TextButton(ButtonState::Hover));
    add("button-config-leave.png", {140, 30}, TextButton(ButtonState::Pressed));
    add("button-mouse-normal.png", {62, 29}, TextButton(ButtonState::Normal));
    add("button-mouse-over.png", {62, 29}, TextButton(ButtonState::Hover));
    add("button-mouse-leave.png", {62, 29}, TextButton(ButtonState::Pressed));
    // Sixteen rows, MouseSlider1-normal.png to MouseSlider8-over.png; k goes into both the name
    // and the painter.
    for (int k = 1; k <= 8; ++k) {
        for (bool over : {false, true}) {
            t.push_back({QStringLiteral("MouseSlider%1-%2.png")
                             .arg(k)
                             .arg(over ? QStringLiteral("over") : QStringLiteral("normal")),
                         {130, 16},
                         ButtonSlot(k, over)});
        }
    }

    // Mouse views and their button overlays.
    add("Mouse/Front/MouseFront.png", ViewSize(MouseView::Front),
        MouseViewPainter(MouseView::Front));
    AddOverlays(t, MouseView::Front, QStringLiteral("Front"), QStringLiteral("F"));
    add("Mouse/Side/MouseSide.png", ViewSize(MouseView::Side), MouseViewPainter(MouseView::Side));
    AddOverlays(t, MouseView::Side, QStringLiteral("Side"), QStringLiteral("S"));
    add("Mouse/Back/MouseBack.png", ViewSize(MouseView::Back), MouseViewPainter(MouseView::Back));
    AddOverlays(t, MouseView::Back, QStringLiteral("Back"), QStringLiteral("B"));

    // Settings container: 260 wide; tall enough for every section open (about 1290 pixels).
    add("BK_MainRight.png", {260, 1400}, PaintContainerBackground);
    add("DPISetting/BK_DPISetting.png", {242, 232}, PaintDpiPanel);  // swatches to y = 225
    add("DPISetting/BK-DPIValue.png", {25, 11}, PaintDpiValueBox);
    add("DPISetting/DPIStage/0.png", {7, 170}, VerticalBar(false), true);  // bars 7 x 170
    add("DPISetting/DPIStage/82.png", {7, 170}, VerticalBar(true), true);
    add("Enable.png", {10, 9}, Lamp(true));  // toggles 10 x 9
    add("Disable.png", {10, 9}, Lamp(false));
    // Rows are 29 pixels apart and the swatch row starts 30 below the last one (136 + 30 = 166),
    // leaving 24 pixels to the bottom edge.
    add("Lighting/BK_Lighting.png", {242, 190}, LightingPanel({20, 49, 78, 107, 136}, 166));
    // One effect row fewer than the panel above, so the swatch row moves up by 29, from 166 to
    // 137.
    add("Lighting/BK_PADLighting.png", {242, 162}, LightingPanel({20, 49, 78, 107}, 137));
    // Markers cut (1, 0)-(128, 11) and show the top 8 rows.
    add("StageSlider/1.png", {128, 11}, HorizontalBar(false, 8), true);
    add("StageSlider/10.png", {128, 11}, HorizontalBar(true, 8), true);
    add("USBReportRate/BK_USBReportRate.png", {242, 133}, PaintPollingPanel);
    // The rate is both the file name and the quadrant to light, as in 500HZ.png. All four images
    // share the size of the dial box: 185 - 57 = 128 and 128 - 5 = 123.
    for (int hz : {1000, 500, 250, 125}) {
        t.push_back({QStringLiteral("USBReportRate/%1HZ.png").arg(hz),
                     {128, 123},
                     PollingDial(hz)});  // the dial box (57, 5)-(185, 128)
    }
    add("MouseAttribute/BK_MouseAttribute.png", {242, 110}, PaintSpeedPanel);
    // Codes run over the same 1..11 range as the speed segments. Lighting is cumulative, so 3.png
    // shows segments 1 to 3 lit, and no image has every segment dark.
    for (int code = 1; code <= 11; ++code) {
        t.push_back({QStringLiteral("MouseAttribute/Speed/%1.png").arg(code),
                     {142, 83},
                     SpeedDial(code)});  // the dial box (50, 20)-(192, 103)
    }
    add("MouseAttribute/BK_ScrollSpeed.png", {242, 72}, PaintScrollPanel);
    add("MouseAttribute/ScrollSpeed/Enable.png", {11, 12}, RadioOption(true));
    add("MouseAttribute/ScrollSpeed/Disable.png", {11, 12}, RadioOption(false));
    add("MouseAttribute/ScrollSpeed/ScrollLines.png", {51, 15}, PaintScrollLines);
    add("AngleSnap/BK_AngleSnap.png", {242, 55}, PaintAngleSnapPanel);

    // Profile list: 263 wide, list to y = 575, New / Delete to 598.
    add("Config/Config.png", {263, 600}, PaintProfileList);
    add("Config/New-Config.png", {12, 12}, ListIcon(true));
    add("Config/Del-Config.png", {12, 12}, ListIcon(false));

    add("splash.png", {537, 423}, PaintSplash, true);
    add("single-key.png", {320, 160}, PaintKeyCapture);

    // Macro manager: controls reach x = 478 (close button) and y = 422 (OK / Cancel).
    add("MacroManagement/MacroManagement.png", {490, 432}, PaintMacroManager);
    add("MacroManagement/Pane.png", {14, 14}, CheckBox(false));
    add("MacroManagement/PaneMakingTick.png", {14, 14}, CheckBox(true));
    add("MacroManagement/button-new-normal.png", {58, 25}, TextButton(ButtonState::Normal));
    add("MacroManagement/button-new-over.png", {58, 25}, TextButton(ButtonState::Hover));
    add("MacroManagement/button-cancel-normal.png", {54, 28}, TextButton(ButtonState::Normal));
    add("MacroManagement/button-cancel-over.png", {54, 28}, TextButton(ButtonState::Hover));
    // The width is given twice, in the size and to RecordButton, and both have to stay equal.
    add("MacroManagement/Record-normal.png", {122, 24}, RecordButton(false, 122));  // cut 122 x 24
    add("MacroManagement/Record-over.png", {122, 24}, RecordButton(true, 122));
    add("macro-button-close-normal.png", {51, 24}, CloseButton(false));
    add("macro-button-close-over.png", {51, 24}, CloseButton(true));
    // Macro assignment: mode texts reach x = 390, OK / Cancel y = 275.
    add("macro-key.png", {400, 290}, PaintMacroAssignment);
    // Same base names as the 14 x 14 pair of the macro manager; only the folder part keeps the
    // files apart.
    add("Pane.png", {16, 16}, CheckBox(false));
    add("PaneMakingTick.png", {16, 16}, CheckBox(true));

    // Bitmaps of the scroll bars and the multi-colour lighting swatch.
    add("ScrollBar.png", {117, 48}, PaintScrollSprite, true);
    add("MultiColor.png", {18, 16}, PaintMultiColour, true);

    // Not picked up by the --icons export, which matches the prefix "Icon/" with its capital
    // letter.
    add("icon.png", {256, 256}, PaintProgramIcon);  // the window and tray icon
    // main.cpp relies on the "Icon/" prefix and on the width of these rows: with --icons, the 1x
    // image of the 48 row is also saved under hicolor/48x48/apps. Each row therefore has to stay
    // square, and its name has to agree with its size.
    for (int px : {16, 24, 32, 48, 64, 128, 256}) {
        t.push_back({QStringLiteral("Icon/%1.png").arg(px), {px, px}, PaintProgramIcon});
    }
    return t;
}

}  // namespace skingen
