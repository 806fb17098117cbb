/*
 * Runs the main window of a mouse configuration program: edits go into a working settings record,
 * and Apply sends that record to the connected mice and saves it. Buttons, sliders and panels
 * change the record in place and then call NotifyWorkingChanged. OnApply and StartFactoryReset
 * meet in StartUpload, which copies the record to snapshot_ and starts the worker;
 * OnUploadFinished later saves, updates the window and carries out whatever was put off meanwhile.
 * The left column is laid out from a few flags by ApplyLeftColumn. Closing hides the window to the
 * tray, and RequestQuit is the way the program ends from here, after a running upload.
 */
#include "app/CMouseConfigurationDlg.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <cstring>
#include <vector>

#include "app/AppServices.h"
#include "app/ApplyProgressOverlay.h"
#include "app/DialogSkin.h"
#include "app/HiddenWindowRelease.h"
#include "app/TrayIcon.h"
#include "app/UserGuide.h"
#include "app/WindowPanels.h"
#include "device/DeviceListener.h"
#include "device/PointerSettings.h"
#include "device/Uploader.h"
#include "macro/StoredCaptions.h"
#include "platform/Trace.h"
#include "profile/ButtonFunctions.h"
#include "skin/CBitmapBtn.h"
#include "skin/CDMarker.h"
#include "skin/CExMenu.h"
#include "skin/SkinImages.h"
#include "skin/WindowDrag.h"

namespace brevak {

using namespace layout;

namespace {

// These ids tie the entries made in OnHelp to the cases in OnHelpCommand, so they need only differ
// from each other. kHelpVersion has no case of its own: choosing the version line falls to the
// default and does nothing.
constexpr int kHelpWeb = 1001;
constexpr int kHelpUpdate = 1002;
constexpr int kHelpVersion = 1003;
constexpr int kHelpExit = 2;
constexpr const char* kVersionText = "Version:2.1";
constexpr const char* kUpdaterProgrammerTitle = "Programmer";

// Reads the bytes as UTF-8, so strings from the stores and the language table must be UTF-8 for
// captions and messages to come out right. The Latin-1 conversions elsewhere are for plain ASCII
// constants only.
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

// The profile side of a factory reset, over the window's stores.
class CMouseConfigurationDlg::ResetSteps final : public FactoryResetSteps {
public:
    // Keeps only a reference, so the services must outlive this object. The overrides merely
    // forward; BeginFactoryReset and FinishFactoryReset decide which step runs when.
    explicit ResetSteps(AppServices& s) : s_(s) {}
    void SetUseBaseFiles(bool on) override { s_.Settings().SetUseBaseFiles(on); }
    void LoadCurrentProfile() override { s_.Profiles().LoadCurrentProfile(); }
    void ApplyFactoryDefaults() override { s_.Settings().ApplyFactoryDefaults(); }
    void ReadProfileTexts() override { s_.Profiles().ReadProfileTexts(); }

private:
    AppServices& s_;
};

// The order of the body matters: sizes and icon first, then the controls, then the real panels,
// and last the listener and the event filter, which can call back into a window that must be
// complete by then.
CMouseConfigurationDlg::CMouseConfigurationDlg(AppServices& services, SkinImages& skins,
                                               WindowHooks hooks, DeviceNotifier* notifier,
                                               QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint),
      services_(services),
      skins_(skins),
      hooks_(std::move(hooks)),
      notifier_(notifier),
      panels_(std::make_unique<NullPanelsHost>()),
      resetSteps_(std::make_unique<ResetSteps>(services)),
      surface_(this)
{
    setObjectName(QStringLiteral("CMouseConfigurationDlg"));
    setWindowTitle(QString::fromLatin1(kTitle));
    // Tells Qt not to clear the background before painting, so the paint code must cover the whole
    // exposed area; a gap would show stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window is sized to its background; without the picture it keeps the controls' size
    // rather than vanishing to nothing.
    windowSize_ = skins_.MeasureImage(u"/skins/main.png");
    if (!windowSize_.isValid() || windowSize_.isEmpty())
        windowSize_ = QSize(1000, 640);
    setFixedSize(windowSize_);
    // Measured once and passed to ComputeLeftColumn on every layout. With no readable picture it
    // is 0, so the expanded button section adds no height of its own.
    const QSize section = skins_.MeasureImage(u"/skins/ButtonAssignment/BK_ButtonAssignment.png");
    buttonsSectionHeight_ = section.isValid() ? section.height() : 0;

    // The window is the worker's Qt parent and deletes it. Both lambdas look up their members when
    // a signal arrives, so connecting here is fine although overlay_ is only made in
    // BuildControls: no upload starts before that.
    worker_ = new ApplyWorker(this);
    connect(worker_, &ApplyWorker::progress, this,
            [this](int step, int total, const QString&) { overlay_->SetProgress(step, total); });
    connect(worker_, &ApplyWorker::finished, this,
            [this](int transfers, int failed) { OnUploadFinished(transfers, failed); });

    // The tray takes its icon when it is made: the icon must exist before the controls.
    setWindowIcon(TrayIcon::ProgramIcon(skins_.ResolvePath(u"Skins/icon.png")));
    services_.Profiles().SetPanelHost(this);
    // The hook reads language_ and the macro file path at each call, so captions follow the
    // language in force at that moment. It captures the window, which is why the destructor takes
    // it out again.
    services_.Profiles().SetCaptionHook([this](const SettingsRecord& r) {
        return StoredButtonCaptions(r, language_, services_.Ini(),
                                    services_.Profiles().MacroFilePath());
    });
    drag_ = new WindowDrag(this);
    BuildControls();
    // BuildControls has already asked panels_ whether the profile list is open, through
    // ApplyLeftColumn. The NullPanelsHost from the initialiser list answered that, so panels_ can
    // be called at any time and the real panels can wait until the controls exist.
    panels_ = MakeWindowPanels({*this, services_, skins_});
    // The callback calls QWidget::destroy, which frees the native window but leaves the widget
    // object, its children and its state alive. RestoreFromTray tells release_ before it shows the
    // window again.
    release_ = new HiddenWindowRelease(*this, skins_, [this] { destroy(); });
    services_.Settings().SetWorkingChangedListener([this] { OnWorkingCopyChanged(); });
    // Installed on the application, so eventFilter sees the events of every widget in the program
    // and has to pick out those of this window itself.
    qApp->installEventFilter(this);
}

// The stores are held by reference and can outlive the window. Each callback given to them in the
// constructor points at this object, so each is withdrawn here; one left behind would call into a
// destroyed window.
CMouseConfigurationDlg::~CMouseConfigurationDlg()
{
    Shutdown();
    services_.Settings().SetWorkingChangedListener({});
    qApp->removeEventFilter(this);
    services_.Profiles().SetPanelHost(nullptr);
    services_.Profiles().SetCaptionHook({});
}

// A null host is replaced by a NullPanelsHost, which keeps the rule that panels_ is never null and
// lets the other methods call it unchecked. The previous host is destroyed by the assignment.
void CMouseConfigurationDlg::SetPanelsHost(std::unique_ptr<PanelsHost> host)
{
    panels_ = host ? std::move(host) : std::make_unique<NullPanelsHost>();
}

// Pass one to four pictures, since states has four places. With three, as for the Close button,
// the loop ends at i = 3 and the fourth state repeats the first picture; with one, as for the
// headers, all four states look the same. The new button is a child of the window, which deletes
// it.
CBitmapBtn* CMouseConfigurationDlg::MakeButton(const QRect& rect, int id, const QString& name,
                                               std::initializer_list<const char*> images)
{
    auto* b = new CBitmapBtn(rect, this, id);
    b->setObjectName(name);
    SkinBitmap states[4];
    int i = 0;
    for (const char* image : images)
        states[i++] = skins_.BitmapFromImage(QString::fromLatin1(image));
    // A control given fewer pictures shows its first one in the remaining states.
    for (; i < 4; ++i) states[i] = states[0];
    b->SetBitmaps(0, 0, rect.width(), rect.height(), states[0], states[1], states[2], states[3]);
    return b;
}

// Called once, from the constructor. It makes the buttons, connects them, makes the overlay and
// the tray, and only then lets the layout and language methods loose on them, because those use
// the members without null checks.
void CMouseConfigurationDlg::BuildControls()
{
    const auto textButton = [&](const QRect& r, int id, const char* name) {
        return MakeButton(r, id, QString::fromLatin1(name),
                          {"\\skins\\button-cancel-normal.png", "\\skins\\button-cancel-over.png",
                           "\\skins\\button-cancel-leave.png", "\\skins\\button-save-leave.png"});
    };
    reset_ = textButton(kResetButton, 1, "Reset");
    cancel_ = textButton(kCancelButton, 3, "Cancel");
    apply_ = textButton(kApplyButton, 4, "Apply");
    close_ = MakeButton(kCloseButton, 5, "Close",
                        {"\\skins\\button-close-normal.png", "\\skins\\button-close-over.png",
                         "\\skins\\button-close-over.png"});
    minimise_ = MakeButton(kMinimiseButton, 6, "Minimise",
                           {"\\skins\\button-min-normal.png", "\\skins\\button-min-over.png",
                            "\\skins\\button-min-over.png"});
    help_ = MakeButton(kHelpButton, 7, "Help",
                       {"\\skins\\button-help-normal.png", "\\skins\\button-help-over.png",
                        "\\skins\\button-help-over.png"});
    config_ = MakeButton(kConfigButton, 8, "Config",
                         {"\\skins\\button-config-normal.png", "\\skins\\button-config-over.png",
                          "\\skins\\button-config-leave.png", "\\skins\\button-config-normal.png"});
    const std::initializer_list<const char*> viewImages = {
        "\\skins\\button-mouse-normal.png", "\\skins\\button-mouse-over.png",
        "\\skins\\button-mouse-leave.png", "\\skins\\button-mouse-normal.png"};
    topView_ = MakeButton(kTopViewButton, 9, "TopView", viewImages);
    sideView_ = MakeButton(kSideViewButton, 10, "SideView", viewImages);
    buttonHeader_ =
        MakeButton(kButtonHeader, 11, "ButtonAssignmentHeader", {"\\skins\\ItemBK.png"});
    macroHeader_ =
        MakeButton(kMacroHeader, 12, "MacroManagerHeader", {"\\skins\\MacroManagementBK.png"});
    axisHeader_ = MakeButton(kAxisHeader, 13, "AxisSensitivityHeader", {"\\skins\\ItemBK.png"});
    // Ids and object names count from the same index: k = 0 gives id 2001 and "Dropdown1". The
    // rest of the class uses the zero-based k, which also indexes the label strings.
    for (int k = 0; k < kButtons; ++k) {
        dropdowns_[k] = MakeButton(Dropdown(k), 2001 + k, QStringLiteral("Dropdown%1").arg(k + 1),
                                   {"\\skins\\ButtonAssignment\\DropdownBox-normal.png",
                                    "\\skins\\ButtonAssignment\\DropdownBox-over.png",
                                    "\\skins\\ButtonAssignment\\DropdownBox-over.png"});
        dropdowns_[k]->SetToggleMode(true);
        dropdowns_[k]->SetAccessKind(CBitmapBtn::AccessKind::MenuButton);
        dropdowns_[k]->SetCaptionEndMargin(kDropdownArrowWidth);
        // Hidden until ApplyLeftColumn decides; it shows them only while the section is expanded
        // and the profile list is closed.
        dropdowns_[k]->hide();
        connect(dropdowns_[k], &QAbstractButton::clicked, this, [this, k] { OnDropdown(k); });
    }
    // The view buttons show the selected view as pressed; the window, not a click, decides.
    for (CBitmapBtn* b : {topView_, sideView_}) {
        b->SetToggleMode(true);
        b->SetAccessKind(CBitmapBtn::AccessKind::Option);
    }
    for (CBitmapBtn* b : {buttonHeader_, axisHeader_})
        b->SetAccessKind(CBitmapBtn::AccessKind::Header);

    connect(reset_, &QAbstractButton::clicked, this, &CMouseConfigurationDlg::OnReset);
    connect(cancel_, &QAbstractButton::clicked, this, &CMouseConfigurationDlg::OnCancel);
    // Shift is read at the moment of the click. With it held, OnApply first forgets what the
    // devices are believed to hold, so the whole configuration is sent and not just the changes.
    connect(apply_, &QAbstractButton::clicked, this, [this] {
        const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        OnApply(shift ? ApplyScope::Full : ApplyScope::Changes);
    });
    connect(close_, &QAbstractButton::clicked, this, &CMouseConfigurationDlg::OnClose);
    connect(minimise_, &QAbstractButton::clicked, this, &CMouseConfigurationDlg::OnMinimise);
    connect(help_, &QAbstractButton::clicked, this, &CMouseConfigurationDlg::OnHelp);
    connect(config_, &QAbstractButton::clicked, this, &CMouseConfigurationDlg::OnConfig);
    connect(topView_, &QAbstractButton::clicked, this, [this] { SelectView(View::Top); });
    connect(sideView_, &QAbstractButton::clicked, this, [this] { SelectView(View::Side); });
    connect(buttonHeader_, &QAbstractButton::clicked, this,
            &CMouseConfigurationDlg::ToggleButtonSection);
    connect(axisHeader_, &QAbstractButton::clicked, this,
            &CMouseConfigurationDlg::ToggleAxisSection);
    connect(macroHeader_, &QAbstractButton::clicked, this,
            &CMouseConfigurationDlg::OnMacroManagerHeader);

    overlay_ = new ApplyProgressOverlay(this);
    tray_ = new TrayIcon(windowIcon(), Q(language_.Text(TextId::TextTitle)),
                         Q(language_.Text(TextId::TextExit)), hooks_.trayAvailable, this);
    connect(tray_, &TrayIcon::restoreRequested, this, &CMouseConfigurationDlg::RestoreFromTray);
    connect(tray_, &TrayIcon::contextRequested, this, [this] {
        if (isVisible()) {
            raise();
            activateWindow();
        }
    });
    // The tray's Exit is a user's request, so it asks about unapplied edits here; RequestQuit
    // itself asks nothing.
    connect(tray_, &TrayIcon::exitRequested, this, [this] {
        if (ConfirmUnappliedChanges())
            RequestQuit();
    });
    WireTray();

    // These calls come last because they reach everything made above: PlaceSliders orders the tab
    // chain over all buttons, ApplyLanguage also writes the tray's texts, and ApplyLeftColumn and
    // SelectView set the first visible state.
    PlaceSliders();
    ApplyLanguage();
    ApplyLeftColumn();
    SelectView(View::Top);
}

// Writes every language-dependent text again from language_, so it can be repeated after the
// language changes. A new control with a caption or tooltip needs its line here.
void CMouseConfigurationDlg::ApplyLanguage()
{
    const std::string& code = language_.LanguageCode();
    const bool chinese = code == "CHS" || code == "CHT";
    // The face depends on the language, since the Chinese texts need a font with their characters.
    // The height of 13 pixels is given again to each button below, so the two must be changed
    // together.
    captionFont_ = QFont(chinese ? QStringLiteral("黑体") : QStringLiteral("Arial"));
    captionFont_.setPixelSize(13);
    captionFont_.setWeight(QFont::Normal);
    const QString face = captionFont_.family();
    const auto caption = [&](CBitmapBtn* b, TextId id) {
        b->SetCaption(Q(language_.Text(id)));
        b->SetCaptionFont(face, 13);
    };
    caption(reset_, TextId::TextReset);
    caption(cancel_, TextId::TextCancel);
    caption(apply_, TextId::TextApply);
    apply_->setToolTip(Q(language_.Text(TextId::TextApplyFullTip)));
    caption(config_, TextId::TextConfig);
    caption(topView_, TextId::TextTopView);
    caption(sideView_, TextId::TextSideView);
    caption(buttonHeader_, TextId::TextButtonAssignment);
    caption(macroHeader_, TextId::TextMacroManager);
    caption(axisHeader_, TextId::TextAxisSensitivity);
    for (CBitmapBtn* b : {reset_, cancel_, apply_, topView_, sideView_})
        b->SetCaptionAlignment(CBitmapBtn::kAlignCentre);
    // The three picture buttons of the title row have no caption to read.
    close_->setToolTip(Q(language_.Text(TextId::TextTipClose)));
    minimise_->setToolTip(Q(language_.Text(TextId::TextTipMinimise)));
    help_->setToolTip(Q(language_.Text(TextId::TextTipHelp)));
    NameSliders();
    FitCaptions();
    // The dropdowns show the profile's button labels, not texts of the language table. Their own
    // caption is therefore set again after the font change instead of being looked up.
    for (int k = 0; k < kButtons; ++k) {
        dropdowns_[k]->SetCaptionFont(face, 13);
        SetDropdownCaption(k, dropdowns_[k]->Caption());
    }
    tray_->SetMenuFont(captionFont_);
    tray_->SetTexts({Q(language_.Text(TextId::TextTitle)), Q(language_.Text(TextId::TextTrayOpen)),
                     Q(language_.Text(TextId::TextExit)),
                     Q(language_.Text(TextId::TextNoMouseConnected)),
                     Q(language_.Text(TextId::TextAppRulesMenu))});
    // Installed may return null when no dialog skin is in use; the standard button texts are then
    // left alone.
    if (DialogSkin* skin = DialogSkin::Installed())
        skin->SetButtonTexts(
            {Q(language_.Text(TextId::TextOk)), Q(language_.Text(TextId::TextCancel)),
             Q(language_.Text(TextId::TextYes)), Q(language_.Text(TextId::TextNo))});
}

// --- left column ---

void CMouseConfigurationDlg::PlaceSliders()
{
    // Makes the sliders on the first call and remakes them whenever the layout moves them. Values
    // come from the working record, so a remade slider keeps the user's unapplied setting.
    const LeftColumn column = ComputeLeftColumn(buttonsExpanded_, buttonsSectionHeight_);
    // The markers measure values against the rectangle they were made at, so a moved section
    // gets new markers rather than moved ones.
    const auto make = [&](CDMarker*& marker, const QRect& r, int id, uint8_t value) {
        // A slider already in place is left untouched, its value included. Code that changes the
        // record must therefore call RefreshSliders and not count on this method.
        if (marker && marker->geometry() == r)
            return;
        // The pointer is taken by reference so that the member itself is replaced; deleting null
        // on the first call is harmless. A child made while its parent is visible stays hidden
        // until shown, so ApplyLeftColumn sets the visibility after calling PlaceSliders.
        delete marker;
        marker = new CDMarker(r, this, id);
        marker->setObjectName(id == kSliderIdX ? "SliderX" : "SliderY");
        marker->SetRange(kSliderMin, kSliderMax);
        marker->SetBitmaps(0, 0, kSliderWidth, kSliderHeight,
                           skins_.BitmapFromImage(u"\\skins\\XYSensitivity\\1.png"),
                           skins_.BitmapFromImage(u"\\skins\\XYSensitivity\\2.png"));
        // The value is set before the signal is connected, so giving a new slider its start value
        // cannot reach OnMarkerChanged and pass for an edit.
        marker->SetValue(value);
        connect(marker, &CDMarkerBase::DMarkerChanged, this,
                &CMouseConfigurationDlg::OnMarkerChanged);
    };
    const SettingsRecord& r = services_.Settings().Working();
    make(sliderX_, column.sliderX, kSliderIdX, r.sensitivityX);
    make(sliderY_, column.sliderY, kSliderIdY, r.sensitivityY);
    NameSliders();
    OrderTabChain();
}

void CMouseConfigurationDlg::Announce(const QString& text)
{
    // The same words twice (two reports of one stage) are still said twice.
    setAccessibleDescription(text);
    // Sent here, not left to the setter: the same words twice (two reports of one stage) are
    // said twice.
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void CMouseConfigurationDlg::OrderTabChain()
{
    // Reading order: the title row, the left column from the top, the views, the bottom row;
    // the settings column keeps its own order after them. Remade sliders join at their place.
    std::vector<QWidget*> chain = {help_, minimise_, close_, config_, buttonHeader_};
    chain.insert(chain.end(), dropdowns_.begin(), dropdowns_.end());
    chain.insert(chain.end(), {macroHeader_, axisHeader_, sliderX_, sliderY_, topView_, sideView_,
                               reset_, cancel_, apply_});
    // Each call puts one widget directly after its predecessor, so walking the pairs from the
    // front builds the whole chain. A null entry drops the two pairs it belongs to, and its
    // neighbours are then not linked by this loop.
    for (std::size_t i = 1; i < chain.size(); ++i)
        if (chain[i - 1] && chain[i])
            QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Called both when the language changes and when sliders are remade, as a new marker starts
// without a name. The checks allow a call before the sliders exist.
void CMouseConfigurationDlg::NameSliders()
{
    if (sliderX_)
        sliderX_->setAccessibleName(Q(language_.Text(TextId::TextXAxis)));
    if (sliderY_)
        sliderY_->setAccessibleName(Q(language_.Text(TextId::TextYAxis)));
}

// Turns the flags into positions and visibility, so callers change a flag and then call this
// instead of moving controls themselves. It does not touch the visibility of the section headers,
// which SetSectionHeadersVisible handles.
void CMouseConfigurationDlg::ApplyLeftColumn()
{
    const LeftColumn column = ComputeLeftColumn(buttonsExpanded_, buttonsSectionHeight_);
    const bool listOpen = panels_->IsProfileListOpen();
    macroHeader_->setGeometry(column.macroHeader);
    axisHeader_->setGeometry(column.axisHeader);
    PlaceSliders();
    for (CBitmapBtn* d : dropdowns_) d->setVisible(buttonsExpanded_ && !listOpen);
    buttonHeader_->SetExpanded(buttonsExpanded_);
    axisHeader_->SetExpanded(axisExpanded_);
    // Three things must hold: the section is expanded, the profile list is not covering the
    // column, and slidersHidden_ is clear. That last flag is set by FinishReset when it closes an
    // open list, and cleared when the user expands the section again.
    const bool sliders = axisExpanded_ && !listOpen && !slidersHidden_;
    sliderX_->setVisible(sliders);
    sliderY_->setVisible(sliders);
}

void CMouseConfigurationDlg::ToggleButtonSection()
{
    buttonsExpanded_ = !buttonsExpanded_;
    ApplyLeftColumn();
    update(kLeftColumnAfterButtons);
}

// Expanding clears slidersHidden_, since otherwise the section would open without its sliders;
// collapsing leaves the flag alone. The change must come before ApplyLeftColumn, which reads it.
void CMouseConfigurationDlg::ToggleAxisSection()
{
    axisExpanded_ = !axisExpanded_;
    if (axisExpanded_)
        slidersHidden_ = false;
    ApplyLeftColumn();
    update(kLeftColumnAfterAxis);
}

void CMouseConfigurationDlg::SetSectionHeadersVisible(bool visible)
{
    buttonHeader_->setVisible(visible);
    macroHeader_->setVisible(visible);
    axisHeader_->setVisible(visible);
}

// Needed after any change to the working record that did not come from the sliders, such as
// discarded edits, a reload or a reset.
void CMouseConfigurationDlg::RefreshSliders()
{
    const SettingsRecord& r = services_.Settings().Working();
    sliderX_->SetValue(r.sensitivityX);
    sliderY_->SetValue(r.sensitivityY);
}

void CMouseConfigurationDlg::ShowLabels()
{
    const LabelStrings& labels = services_.Profiles().Labels();
    for (int k = 0; k < kButtons; ++k) SetDropdownCaption(k, Q(labels[k]));
}

// --- selection and views ---

void CMouseConfigurationDlg::ClearButtonSelection()
{
    // Most actions begin here, so that no dropdown stays pressed and no button stays marked on the
    // mouse picture once the user has turned to something else.
    for (CBitmapBtn* d : dropdowns_) d->SetToggledOn(false);
    selected_.reset();
    update(kMouseArea);
}

// Sets both toggles from the chosen view, so clicking the view already shown leaves it pressed
// instead of switching it off. The selection is dropped because the picture it was marked on
// changes.
void CMouseConfigurationDlg::SelectView(View view)
{
    ClearButtonSelection();
    view_ = view;
    topView_->SetToggledOn(view == View::Top);
    sideView_->SetToggledOn(view == View::Side);
    update(kMouseArea);
}

// Marks the button, lets the panels run its function menu on the working record, then clears the
// mark and reports the change. The report is made even if the menu was dismissed, because the
// menu's caption alone does not tell whether the record was altered.
void CMouseConfigurationDlg::OnDropdown(int button)
{
    if (button < 0 || button >= kButtons)
        return;
    // Exactly one dropdown ends up pressed, whatever the click's own toggling did.
    for (int k = 0; k < kButtons; ++k) dropdowns_[k]->SetToggledOn(k == button);
    selected_ = button;
    update(kMouseArea);
    SettingsRecord& working = services_.Settings().Working();
    if (ClickGuardBlocks(working, button)) {
        // The last left-click button keeps its function: no menu.
        if (hooks_.showError)
            hooks_.showError(this, Q(language_.Text(TextId::TextClickGuard)),
                             Q(language_.Text(TextId::TextAttention)));
        ClearButtonSelection();
        return;
    }
    CBitmapBtn* control = dropdowns_[button];
    const std::string before = control->Caption().toStdString();
    std::string caption = before;
    // The menu is placed 5 pixels to the right of the control, level with its top. working and
    // caption are both handed over for changing: the record is edited in place, and caption comes
    // back with the new label or as it was.
    panels_->RunButtonFunctionMenu(button, control->mapToGlobal(QPoint(control->width() + 5, 0)),
                                   working, caption);
    ClearButtonSelection();
    // The caption is the button's label string: Apply writes it to the profile's text file.
    if (caption != before)
        SetDropdownCaption(button, Q(caption));
    // The menu, the key capture and the macro assignment write the record themselves.
    services_.Settings().NotifyWorkingChanged();
}

// One slot serves both sliders and tells them apart by id. The cast keeps only the low eight bits,
// so the range set in PlaceSliders must stay within 0 to 255; a value of 300 would be stored as
// 44.
void CMouseConfigurationDlg::OnMarkerChanged(int value, int controlId)
{
    SettingsRecord& r = services_.Settings().Working();
    if (controlId == kSliderIdX)
        r.sensitivityX = static_cast<uint8_t>(value);
    if (controlId == kSliderIdY)
        r.sensitivityY = static_cast<uint8_t>(value);
    services_.Settings().NotifyWorkingChanged();
}

// --- the buttons' actions ---

void CMouseConfigurationDlg::OnApply(ApplyScope scope)
{
    // One upload at a time: snapshot_, uploadKind_ and the device list belong to the running one
    // and are read again when it finishes.
    if (worker_->IsRunning())
        return;
    ClearButtonSelection();
    // Must come before the upload starts, because StartUpload copies the working record; text
    // still being typed in a field would otherwise miss this Apply.
    CommitOpenFields();
    // A damaged profile is kept until a reset or an import replaces it.
    if (services_.Profiles().CurrentRecordDamaged()) {
        TellProfileFileState();
        return;
    }
    // A false result ends the Apply before anything has been sent or saved.
    if (!BuildApplySlots())
        return;
    if (scope == ApplyScope::Full)
        services_.Memory().ForgetAll();
    // The upload goes ahead with the macro slots the profile holds.
    if (const IoResult& macros = services_.MacroFileProblem(); !macros && hooks_.showError)
        hooks_.showError(this,
                         Q(language_.Text(TextId::TextMacroFileUnreadable))
                             .arg(Q(macros.path), Q(macros.error)),
                         QString::fromLatin1(kTitle));
    StartUpload(UploadKind::Apply);
}

// Shared by Apply and reset. The caller has checked that no worker is running and has finished
// changing the working record. The result arrives later in OnUploadFinished, so what that needs is
// kept in members.
void CMouseConfigurationDlg::StartUpload(UploadKind kind)
{
    uploadKind_ = kind;
    apply_->setEnabled(false);
    // A copy, so the user may go on editing during the upload: the worker sends this state, and
    // OnUploadFinished records the same state as applied.
    snapshot_ = services_.Settings().Working();
    const UploadTargets targets = services_.Link().Targets();
    uploadDevices_.clear();
    if (targets.command10800)
        uploadDevices_ << QStringLiteral("10800");
    if (targets.command3360)
        uploadDevices_ << QStringLiteral("3360");
    if (targets.pad)
        uploadDevices_ << QStringLiteral("pad");
    const TextId caption = kind == UploadKind::Reset ? TextId::TextReset : TextId::TextApply;
    overlay_->Begin(Q(language_.Text(caption)), captionFont_);
    // The worker is started even with no device connected, because saving the profile hangs on its
    // finished signal. This flag lets the end tell "no device" from "devices present, but nothing
    // needed sending".
    uploadHadDevices_ = !uploadDevices_.isEmpty();
    worker_->Start(services_.GetUploader(), targets, snapshot_, &services_.Memory());
    emit uploadStarted();
}

// Runs when the worker is done, for Apply and reset alike. Saving comes first and its error is
// kept, so that pointer settings, reset steps and the overlay are still dealt with before the user
// is told of it.
void CMouseConfigurationDlg::OnUploadFinished(int transfers, int failedTransfers)
{
    // The device part is done; the rest is the same whatever the devices answered.
    QString saveError;
    if (IoResult r = SaveApplied(); !r)
        saveError = QStringLiteral("%1: %2").arg(Q(r.path), Q(r.error));
    services_.Settings().Applied() = snapshot_;
    ApplyPointerSettings(snapshot_, services_.Pointer());
    if (uploadKind_ == UploadKind::Reset)
        FinishReset();
    // Only a successful save counts the edits as applied. savedRecord_ is set after MarkApplied so
    // that the uploaded snapshot is what remains there, and CheckUnapplied then runs against it.
    if (saveError.isEmpty()) {
        MarkApplied();
        // Edits made while it ran are still unapplied.
        savedRecord_ = snapshot_;
        CheckUnapplied();
    }

    apply_->setEnabled(true);
    // For example, two connected mice and 0 transfers give the "nothing to send" text, while no
    // mouse and 0 transfers go through UploadOutcome like any other count.
    const bool unsent = uploadHadDevices_ && transfers == 0;
    const QString outcome = unsent ? Q(language_.Text(TextId::TextNothingToSend))
                                   : UploadOutcome(transfers, failedTransfers);
    if (unsent)
        overlay_->FinishUnsent(outcome);
    else
        overlay_->Finish(outcome, failedTransfers > 0);
    if (!saveError.isEmpty()) {
        Trace("Saving the profile failed: %s", qPrintable(saveError));
        overlay_->End();
        if (hooks_.showError)
            hooks_.showError(this, Q(language_.Text(TextId::TextSaveFailed)).arg(saveError),
                             QString::fromLatin1(kTitle));
    }
    // The values are given by position, so their order must match the fields of the type. Success
    // needs both no failed transfer and a saved profile. The profile is reported counting from 1:
    // index 0 becomes 1.
    lastUpload_ = {failedTransfers == 0 && saveError.isEmpty(),
                   saveError.isEmpty() ? outcome : outcome + ' ' + saveError,
                   uploadDevices_,
                   transfers,
                   failedTransfers,
                   services_.Settings().CurrentProfile() + 1,
                   saveError,
                   worker_->LastFailure()};
    Announce(lastUpload_.message);
    emit applyFinished(saveError);

    // Device changes put off during the upload are handled in the order they came. Each is copied
    // and removed before it is handled, since removal destroys the stored entry. Should handling
    // one start another upload, the loop stops and the rest wait for that one to finish.
    while (!deferredChanges_.empty() && !worker_->IsRunning()) {
        const auto [event, name] = deferredChanges_.front();
        deferredChanges_.pop_front();
        HandleDeviceChange(event, name);
    }
    // Completes a RequestQuit that came during the upload; it stands last so that the result has
    // been saved and announced before the program ends.
    if (quitAfterUpload_) {
        quitAfterUpload_ = false;
        emit quitRequested();
    }
}

// Discards first and then redraws sliders and panels from the restored record. MarkApplied comes
// after that, so hiding the window leaves no question open.
void CMouseConfigurationDlg::OnCancel()
{
    ClearButtonSelection();
    services_.Settings().DiscardEdits();
    RefreshSliders();
    panels_->RefreshPanels();
    // Cancel is the user's own answer: what the window holds now is nothing to ask about.
    MarkApplied();
    HideToTray();
}

// Unlike Cancel, this keeps the edits and asks about them; a refusal leaves the window open. It
// hides the window and does not end the program.
void CMouseConfigurationDlg::OnClose()
{
    ClearButtonSelection();
    if (!ConfirmUnappliedChanges())
        return;
    HideToTray();
}

void CMouseConfigurationDlg::OnMinimise()
{
    ClearButtonSelection();
    showMinimized();
}

void CMouseConfigurationDlg::OnReset()
{
    if (worker_->IsRunning())
        return;
    // Without an askOkCancel hook the answer counts as no, so nothing is reset unconfirmed by this
    // path.
    const bool ok =
        hooks_.askOkCancel && hooks_.askOkCancel(this, Q(language_.Text(TextId::TextResetQuestion)),
                                                 Q(language_.Text(TextId::TextAttention)));
    if (!ok)
        return;
    ClearButtonSelection();
    StartFactoryReset();
}

// The part of a reset that asks nothing, so a caller wanting confirmation must get it first. It
// returns false, with nothing changed, while an upload runs; true means only that the upload has
// started, and FinishReset does the second half when it ends.
bool CMouseConfigurationDlg::StartFactoryReset()
{
    if (worker_->IsRunning())
        return false;
    // The reset sends everything, as the first Apply of a connection does.
    services_.Memory().ForgetAll();
    // Changes the working record, so it has to precede StartUpload, which copies that record.
    BeginFactoryReset(services_.Settings().Working(), *resetSteps_);
    services_.Settings().NotifyWorkingChanged();
    StartUpload(UploadKind::Reset);
    return true;
}

// Takes the stored profile as the new truth. The reload must come first, because the active
// profile, the applied copy and everything redrawn below are taken from what it loaded. Unapplied
// edits are not asked about here.
void CMouseConfigurationDlg::ReloadProfile()
{
    SettingsStore& settings = services_.Settings();
    services_.Profiles().Reload();
    // A line made current elsewhere is the active one now: the list's switch compares with it.
    settings.SetLastSwitchedProfile(settings.CurrentProfile());
    settings.CommitAppliedCopy();
    RefreshSliders();
    ShowLabels();
    panels_->RefreshPanels();
    update();
    MarkApplied();
}

// The profile list is part of the window and neither modal nor a popup to Qt, so it is asked about
// separately.
bool CMouseConfigurationDlg::DialogOpen() const
{
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
           panels_->IsProfileListOpen();
}

void CMouseConfigurationDlg::FinishReset()
{
    // Runs the steps left over from BeginFactoryReset before anything is redrawn, since sliders,
    // labels and panels below read the stores those steps change.
    FinishFactoryReset(*resetSteps_);
    buttonsExpanded_ = false;
    axisExpanded_ = false;
    ApplyLeftColumn();
    RefreshSliders();
    panels_->CollapseAll();
    panels_->RefreshPanels();
    SelectView(View::Top);
    // The list hid the headers when it opened, so closing it here must bring them back. The column
    // is laid out again because the earlier call still counted the list as open.
    if (panels_->IsProfileListOpen()) {
        panels_->CloseProfileList();
        SetSectionHeadersVisible(true);
        slidersHidden_ = true;
        ApplyLeftColumn();
    }
    RefreshSliders();
    ShowLabels();
    // A failure is only traced: the reset itself is complete and the labels are already on screen.
    if (IoResult r = services_.Profiles().WriteButtonLabels(); !r)
        Trace("Writing the button labels failed: %s", r.error.c_str());
    update();
}

// The menu is built anew each time, so its entries follow what is installed and whether a tray
// exists at that moment. A dismissed menu returns null and no command runs.
void CMouseConfigurationDlg::OnHelp()
{
    raise();
    activateWindow();
    CExMenu menu(&captionFont_, this);
    const QString folder = ProgramFolder();
    // The guide that came with the program, and the updater only where one is installed.
    if (!UserGuidePath(folder).isEmpty())
        menu.AppendItem(kHelpWeb, Q(language_.Text(TextId::TextHelpGuide)));
    if (FirmwareUpdater::Installed(folder))
        menu.AppendItem(kHelpUpdate, Q(language_.Text(TextId::TextUpdate)));
    menu.AppendItem(kHelpVersion, QString::fromLatin1(kVersionText));
    // Without a tray there is no tray menu to end the program from.
    if (!tray_->TrayAvailable())
        menu.AppendItem(kHelpExit, Q(language_.Text(TextId::TextExit)));
    // The menu's fixed width of 100 would cut a longer web address.
    menu.SetItemWidth(std::max(100, menu.ItemWidth()));
    if (QAction* chosen = menu.exec(QCursor::pos()))
        OnHelpCommand(CExMenu::IdOf(chosen));
}

void CMouseConfigurationDlg::OnHelpCommand(int id)
{
    switch (id) {
        case kHelpWeb: {
            // Looked up again and not carried over from the menu, so a guide that has vanished in
            // between just ends the command.
            const QString guide = UserGuidePath(ProgramFolder());
            if (guide.isEmpty() || !hooks_.openUrl)
                break;
            // Without a browser the user still learns where the guide is.
            // The answer may come while the program ends.
            hooks_.openUrl(QUrl::fromLocalFile(guide), [window = QPointer(this), guide] {
                Trace("No browser opened the user guide %s", qPrintable(guide));
                if (window && !window->shutDown_)
                    window->ShowMessage(
                        Q(window->language_.Text(TextId::TextGuideNoBrowser)).arg(guide),
                        QString::fromLatin1(kTitle));
            });
            break;
        }
        case kHelpUpdate:
            // An updater window that is already open is left alone and no second one is started.
            if (hooks_.windowExists &&
                hooks_.windowExists(QString::fromLatin1(kUpdaterProgrammerTitle)))
                break;
            StartFirmwareUpdaters(false);
            break;
        case kHelpExit:
            if (ConfirmUnappliedChanges())
                RequestQuit();
            break;
        default:
            break;
    }
}

// Passes on which mice are connected, reports each updater that failed to start, then ends the
// program if at least one did start. With quitWhenNoneStarted the program ends even if none did;
// the Help menu passes false, so there a failure leaves the window in use.
void CMouseConfigurationDlg::StartFirmwareUpdaters(bool quitWhenNoneStarted)
{
    const DeviceLink& link = services_.Link();
    const FirmwareUpdater updater(ProgramFolder(), hooks_.startUpdater);
    const UpdaterStart started = updater.Start(link.IsConnected(MouseVariant::Mouse10800),
                                               link.IsConnected(MouseVariant::Mouse3360));
    // The updater rewrites the mouse behind our back.
    if (!started.started.isEmpty())
        services_.Memory().ForgetAll();
    // failed and failed3360 run in parallel: entry k of the second says which mouse the path at k
    // belongs to.
    for (int k = 0; k < started.failed.size(); ++k) {
        // The updater by the mouse it is for; the path says where it was looked for.
        const TextId device =
            started.failed3360.value(k) ? TextId::TextDevice3360 : TextId::TextDevice10800;
        if (hooks_.showError)
            hooks_.showError(this,
                             Q(language_.Text(TextId::TextUpdaterFailed))
                                 .arg(Q(language_.Text(device)), started.failed[k]),
                             QString::fromLatin1(kTitle));
    }
    if (!started.started.isEmpty() || quitWhenNoneStarted)
        RequestQuit();
}

QString CMouseConfigurationDlg::ProgramFolder() const
{
    return hooks_.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                          : hooks_.programFolder;
}

void CMouseConfigurationDlg::OnConfig()
{
    // Changes to the window wait until the list is really open: headers, sliders and dropdowns are
    // then hidden beneath it, and ShowMainPanels brings them back.
    ClearButtonSelection();
    if (panels_->IsProfileListOpen())
        return;
    // The list covers the fields: leaving one for it stores what was typed, as a click would.
    CommitOpenFields();
    panels_->OpenProfileList(services_.Settings().LastSwitchedProfile());
    // A list that could not be opened leaves the column as it is.
    if (!panels_->IsProfileListOpen())
        return;
    SetSectionHeadersVisible(false);
    sliderX_->hide();
    sliderY_->hide();
    for (CBitmapBtn* d : dropdowns_) d->hide();
}

// The macro manager gets the captions now on the dropdowns and the working record itself, so its
// changes are unapplied edits like any other and are reported afterwards.
void CMouseConfigurationDlg::OnMacroManagerHeader()
{
    ClearButtonSelection();
    panels_->RunMacroManager(Captions(), services_.Settings().Working());
    services_.Settings().NotifyWorkingChanged();
}

void CMouseConfigurationDlg::RequestQuit()
{
    // Asked already where a user asked; a script's or a signal's end asks no one.
    quitting_ = true;
    // The quit is put off, not dropped: OnUploadFinished emits quitRequested once the upload is
    // done. quitting_ is already set by then, so a close event in between is accepted and cannot
    // hold up the end.
    if (worker_->IsRunning()) {
        quitAfterUpload_ = true;
        return;
    }
    emit quitRequested();
}

// --- hidden, shown ---

void CMouseConfigurationDlg::HideToTray()
{
    hide();
}

// Returns an empty string once the window is shown, or the text from AnnounceNoMouse when no mouse
// is connected and it is not.
QString CMouseConfigurationDlg::RestoreFromTray()
{
    // Told before the window is shown, along with the pictures its first frame needs, so that they
    // can be ready when painting starts.
    release_->RestoreRequested(FirstFramePictures());
    if (!AnyMouseConnected())
        return AnnounceNoMouse();
    // A shown window, or one holding edits (hidden by an unplug), is never reloaded over them.
    if (!worker_->IsRunning() && !isVisible() && !HasUnappliedChanges()) {
        services_.Profiles().Reload();
        MarkApplied();
        setFixedSize(windowSize_);
        move(0, 0);
        // Centres the window in the area free of taskbars. On a free area of 1920 by 1040 at the
        // origin the centre is (959, 519); a window of 1000 by 640 has its own at (499, 319), so
        // it moves to (460, 200). With no screen it stays at the origin.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        RefreshSliders();
        ShowLabels();
        buttonsExpanded_ = false;
        axisExpanded_ = false;
        ApplyLeftColumn();
        update(kLeftColumnAfterAxis);
        panels_->CollapseAll();
        panels_->RefreshPanels();
    }
    // Restores a minimised window too; on Wayland the compositor has the last word.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    return {};
}

bool CMouseConfigurationDlg::AnyMouseConnected() const
{
    return services_.Link().AnyMouseConnected();
}

// --- PanelHost ---

void CMouseConfigurationDlg::RefreshPanels()
{
    // The profile store reaches the window through this and the next few methods, having been
    // given it by SetPanelHost in the constructor.
    RefreshSliders();
    panels_->RefreshPanels();
}

void CMouseConfigurationDlg::CloseProfileList()
{
    panels_->CloseProfileList();
}

// Undoes what OnConfig hid. The list must be closed beforehand: ApplyLeftColumn keeps dropdowns
// and sliders hidden as long as it is open.
void CMouseConfigurationDlg::ShowMainPanels()
{
    SetSectionHeadersVisible(true);
    ApplyLeftColumn();
}

void CMouseConfigurationDlg::SetCaptions(const LabelStrings& labels)
{
    for (int k = 0; k < kButtons; ++k) SetDropdownCaption(k, Q(labels[k]));
}

ButtonCaptions CMouseConfigurationDlg::Captions() const
{
    // The dropdown captions serve as the window's copy of the button labels, so this includes
    // label changes not yet applied.
    ButtonCaptions c;
    for (int k = 0; k < kButtons; ++k) c[k] = dropdowns_[k]->Caption().toStdString();
    return c;
}

// --- window events ---

void CMouseConfigurationDlg::reject()
{
    // Escape and the dialog's cancel never end the program; the tray's Exit does.
}

void CMouseConfigurationDlg::closeEvent(QCloseEvent* event)
{
    // The window manager's close is the Close button: hide to the tray. While the program
    // ends, a close that is ignored would cancel the end.
    if (quitting_) {
        HideToTray();
        event->accept();
        return;
    }
    // Ignoring the event keeps Qt from closing the window; OnClose then hides it, or leaves it
    // open if the user declines. After shutdown the close is ignored without a question.
    event->ignore();
    if (!shutDown_)
        OnClose();
}

// The window has no frame, so pressing its bare background is what starts a drag. It also drops
// the button selection, as a click beside a control should.
void CMouseConfigurationDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    ClearButtonSelection();
    drag_->Press(*event);
}

bool CMouseConfigurationDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Swallows Enter, Escape, Space and F1 for widgets of this window, so that Space cannot press
    // a focused button and Enter cannot trigger one. Separate dialogs have another window() and
    // keep these keys.
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        // A text field in the window ends its edit with Enter and leaves it with Escape; what
        // it does not take goes on to its owner, which keeps it from the dialog.
        if (w && w->window() == this && !qobject_cast<QLineEdit*>(w)) {
            // The cast is sound because the three event types let through above are all delivered
            // as QKeyEvent; adding another type there would need the same to hold.
            switch (static_cast<QKeyEvent*>(event)->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_Escape:
                case Qt::Key_Space:
                case Qt::Key_F1:
                    return true;
                default:
                    break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace brevak
