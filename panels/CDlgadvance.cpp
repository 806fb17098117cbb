/*
 * Builds the column of eight collapsible sections and keeps headers, panels and total height in
 * step with what is open. Toggling, collapsing, pad changes and page-height changes alter open_,
 * padPresent_ or pageHeight_ and then call Relayout, which computes the geometry anew and moves,
 * shows or hides the widgets. Sections count from 1 while the arrays count from 0, hence the
 * section - 1 in the lookups. The DPI panel gets extra care, because an edit open in it has to be
 * committed before its section closes.
 */
#include "panels/CDlgadvance.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "panels/CDlgDPISetting.h"
#include "panels/EmptySectionPanel.h"
#include "skin/PanelKeys.h"
#include "profile/LanguageTable.h"
#include "skin/CBitmapBtn.h"
#include "skin/SkinImages.h"

namespace brevak {

namespace {

// Index 0 belongs to section 1; the order has to match kSectionImages and the section numbers
// handed to the panel factories.
constexpr std::array<TextId, kColumnSections> kCaptions = {
    TextId::TextDpiSetting,  TextId::TextLighting,     TextId::TextMousepadLighting,
    TextId::TextPollingRate, TextId::TextMouseSpeed,   TextId::TextDoubleClickSpeed,
    TextId::TextScrollSpeed, TextId::TextAngleSnapping};

constexpr std::array<const char*, kColumnSections> kSectionImages = {
    "skins/DPISetting/BK_DPISetting.png",         "skins/Lighting/BK_Lighting.png",
    "skins/Lighting/BK_PADLighting.png",          "skins/USBReportRate/BK_USBReportRate.png",
    "skins/MouseAttribute/BK_MouseAttribute.png", "skins/MouseAttribute/BK_MouseAttribute.png",
    "skins/MouseAttribute/BK_ScrollSpeed.png",    "skins/AngleSnap/BK_AngleSnap.png"};

// A section whose image is missing still opens to something the user can see and close.
const QSize kFallbackPanelSize(kHeaderWidth, 100);

}  // namespace

// The caller must pass 1 to 8, as the index is used unchecked.
const char* CDlgadvance::SectionImage(int section)
{
    return kSectionImages[section - 1];
}

CDlgadvance::CDlgadvance(const SettingsPanelContext& context, QWidget* parent)
    : QWidget(parent), context_(context), surface_(this)
{
    setObjectName(QStringLiteral("CDlgadvance"));
    setFocusPolicy(Qt::ClickFocus);
    const SkinBitmap item = context_.skins.BitmapFromImage(u"\\skins\\ItemBK.png");
    for (int i = 0; i < kColumnSections; ++i) {
        const int section = i + 1;
        auto* header =
            new CBitmapBtn(QRect(0, 0, kHeaderWidth, kHeaderHeight), this, 1000 + section);
        header->setObjectName(QStringLiteral("SectionHeader%1").arg(section));
        header->SetBitmaps(0, 0, kHeaderWidth, kHeaderHeight, item, item, item, item);
        header->SetCaptionAlignment(CBitmapBtn::kAlignLeft);
        header->SetAccessKind(CBitmapBtn::AccessKind::Header);
        connect(header, &CBitmapBtn::clicked, this, [this, section] { ToggleSection(section); });
        headers_[i] = header;

        SettingsPanel* panel = MakeDpiPollingPanel(section, context_, this);
        if (!panel)
            panel = MakeLightingPointerPanel(section, context_, this);
        if (!panel) {
            QSize size = context_.skins.MeasureImage(QString::fromLatin1(kSectionImages[i]));
            if (!size.isValid() || size.isEmpty())
                size = kFallbackPanelSize;
            panel = new EmptySectionPanel(section, size, this);
        }
        panel->hide();
        panels_[i] = panel;
        // Measured once here; Relayout stacks the column from these stored sizes.
        sizes_[i] = panel->ImageSize();
    }
    // Touches every header and panel, so it has to come after the loop.
    RetranslateUi();
    Relayout();
}

CDlgDPISetting* CDlgadvance::DpiPanel() const
{
    return qobject_cast<CDlgDPISetting*>(panels_[kDpiSection - 1]);
}

void CDlgadvance::RetranslateUi()
{
    const LanguageTable& language = context_.language;
    const QString face = QString::fromUtf8(InterfaceFontFamily(language.LanguageCode()));
    for (int i = 0; i < kColumnSections; ++i) {
        // Set before the panel's accessible name, which is read back from the caption.
        headers_[i]->SetCaption(QString::fromStdString(language.Text(kCaptions[i])));
        panels_[i]->setAccessibleName(headers_[i]->Caption());
        headers_[i]->SetCaptionFont(face, 13);
        panels_[i]->RetranslateUi();
    }
}

void CDlgadvance::ToggleSection(int section)
{
    if (section < 1 || section > kColumnSections)
        return;
    // Without a pad the section must stay closed, or its flag would be set unseen and the section
    // would appear open when a pad connects.
    if (section == kPadSection && !padPresent_)
        return;
    // Hiding, moving and resizing could each paint; with updates held back, the user sees the
    // finished column at once.
    setUpdatesEnabled(false);
    if (context_.clearSelection)
        context_.clearSelection();
    const int i = section - 1;
    // An edit left open in the DPI panel is kept, not dropped, when its section closes.
    if (open_[i] && section == kDpiSection)
        if (CDlgDPISetting* dpi = DpiPanel())
            dpi->CommitOpenEdit();
    open_[i] = !open_[i];
    Relayout();
    setUpdatesEnabled(true);
    update();
}

void CDlgadvance::CollapseAll()
{
    if (CDlgDPISetting* dpi = DpiPanel())
        dpi->CommitOpenEdit();
    open_.fill(false);
    Relayout();
    update();
}

void CDlgadvance::RefreshPanels()
{
    for (SettingsPanel* panel : panels_) panel->RefreshFromRecord();
    update();
}

void CDlgadvance::SetPadPresent(bool present)
{
    padPresent_ = present;
    // Cleared so that the section comes back closed when a pad is connected again.
    if (!present)
        open_[kPadSection - 1] = false;
    Relayout();
}

void CDlgadvance::PlaceHeaders()
{
    Relayout();
    update();
}

void CDlgadvance::SetFineScale(bool fine)
{
    if (CDlgDPISetting* dpi = DpiPanel())
        dpi->SelectScale(fine ? DpiScale::Fine : DpiScale::Standard);
}

void CDlgadvance::SetPageHeight(int height)
{
    if (height == pageHeight_)
        return;
    pageHeight_ = height;
    Relayout();
}

void CDlgadvance::Relayout()
{
    // With all sections closed, the first header lies at 2 and is 20 high, and the next starts one
    // gap of 5 below it, at 27.
    geometry_ = ComputeColumn(sizes_, open_, padPresent_);
    for (int i = 0; i < kColumnSections; ++i) {
        const bool shown = !geometry_.headers[i].isEmpty();
        if (shown)
            headers_[i]->setGeometry(geometry_.headers[i]);
        headers_[i]->setVisible(shown);
        headers_[i]->SetExpanded(open_[i] && shown);
        if (open_[i] && shown) {
            panels_[i]->setGeometry(geometry_.panels[i]);
            panels_[i]->show();
        } else {
            panels_[i]->hide();
        }
    }
    // A width beyond the headers' is kept; the height is at least the page's, so a short column
    // still fills the window.
    resize(std::max(width(), kHeaderWidth), ScrollHeight());
}

void CDlgadvance::paintEvent(QPaintEvent*)
{
    surface_.Paint([this](QPainter& p) {
        // The background repeats down the whole scroll height, however tall the picture is.
        const QSize background = context_.skins.MeasureImage(kBackgroundImage);
        // Also protects the loop below, which would not end with a height of 0 because y would
        // stand still.
        if (!background.isValid() || background.height() <= 0)
            return;
        for (int y = 0; y < height(); y += background.height())
            context_.skins.DrawSkinImage(p, kBackgroundImage, 0, y);
    });
}

void CDlgadvance::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && context_.clearSelection)
        context_.clearSelection();
    QWidget::mousePressEvent(event);
}

void CDlgadvance::keyPressEvent(QKeyEvent* event)
{
    if (!SwallowPanelKey(event))
        QWidget::keyPressEvent(event);
}

}  // namespace brevak
