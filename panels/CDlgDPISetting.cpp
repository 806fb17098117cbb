#include "panels/CDlgDPISetting.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "skin/PanelKeys.h"
#include "profile/LanguageTable.h"
#include "profile/SettingsStore.h"
#include "skin/CDMarker.h"
#include "skin/SkinImages.h"

namespace brevak {

namespace {

constexpr int kStagePitch = 30;
constexpr int kValueWidth = 25;  // the value label, also the widest text that needs no squeeze
const QSize kFallbackSize(242, 232);

QRect Stage(int l, int t, int r, int b, int stage)
{
    // Right and bottom are passed as exclusive edges, while a two-point QRect includes its
    // corners, hence the - 1. BarRect(2) covers x 85 to 91 and y 3 to 172.
    return QRect(QPoint(l + kStagePitch * stage, t), QPoint(r - 1 + kStagePitch * stage, b - 1));
}

QColor StageColor(const SettingsRecord& r, int stage)
{
    return QColor(r.dpiColor[stage][0], r.dpiColor[stage][1], r.dpiColor[stage][2]);
}

// The value field: Escape leaves it without storing what was typed.
class DpiValueField final : public QLineEdit {
public:
    DpiValueField(QWidget* parent, std::function<void()> onEscape)
        : QLineEdit(parent), onEscape_(std::move(onEscape))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Handled here and accepted, so that Escape does not travel on to the panel's own key
        // handling.
        if (event->key() == Qt::Key_Escape) {
            onEscape_();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    std::function<void()> onEscape_;
};

std::optional<QColor> SystemColorChooser(const QColor& initial, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // A cancelled dialog gives an invalid colour; as nullopt it makes the caller leave the record
    // alone.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

}  // namespace

QRect CDlgDPISetting::BarRect(int stage)
{
    return Stage(25, 3, 32, 173, stage);
}
QRect CDlgDPISetting::ValueRect(int stage)
{
    return Stage(20, 182, 45, 193, stage);
}
QRect CDlgDPISetting::EditRect(int stage)
{
    return Stage(20, 179, 45, 196, stage);
}
QRect CDlgDPISetting::ToggleRect(int stage)
{
    return Stage(25, 202, 35, 211, stage);
}
QRect CDlgDPISetting::SwatchRect(int stage)
{
    return Stage(25, 215, 35, 225, stage);
}

CDlgDPISetting::CDlgDPISetting(const SettingsPanelContext& context, QWidget* parent)
    : SettingsPanel(parent),
      FocusableParts(this),
      context_(context),
      chooser_(SystemColorChooser),
      surface_(this)
{
    setObjectName(QStringLiteral("CDlgDPISetting"));
    resize(ImageSize());
    SkinImages& skins = context_.skins;
    const SkinBitmap background = skins.BitmapFromImage(u"\\skins\\DPISetting\\DPIStage\\0.png");
    const SkinBitmap fill = skins.BitmapFromImage(u"\\skins\\DPISetting\\DPIStage\\82.png");
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this);
    for (int i = 0; i < kStages; ++i) {
        const QRect bar = BarRect(i);
        bars_[i] = new CDMarkerV(bar, this, kFirstBarId + i);
        bars_[i]->SetRange(1, MaxDpiCode(DpiScale::Standard));
        // The whole bar height: a shorter cut would leave the bottom row unpainted.
        bars_[i]->SetBitmaps(0, 0, bar.width(), bar.height(), background, fill);
        connect(bars_[i], &CDMarkerBase::DMarkerChanged, this, &CDlgDPISetting::OnBarReleased);
        bars_[i]->SetShownUnit(
            [this](int code) { return DpiOfCode(scale_, static_cast<uint8_t>(code)); });

        auto* edit = new DpiValueField(this, [this] {
            DropOpenEdit();
            update();
        });
        edit->setObjectName(QStringLiteral("DpiEdit%1").arg(i + 1));
        edit->setGeometry(EditRect(i));
        edit->setMaxLength(5);
        edit->setAlignment(Qt::AlignCenter);
        edit->setValidator(digits);
        edit->setFrame(false);
        edit->setTextMargins(0, 0, 0, 0);
        edit->setStyleSheet(QStringLiteral(
            "QLineEdit { color: white; background: rgb(40, 40, 40); border: none; padding: 0; }"));
        edit->hide();
        connect(edit, &QLineEdit::returnPressed, this, [this, i] { OnReturnPressed(i); });
        edits_[i] = edit;
    }
    RetranslateUi();
    SyncBars();
}

int CDlgDPISetting::Section() const
{
    return 1;
}

QSize CDlgDPISetting::ImageSize() const
{
    const QSize size = context_.skins.MeasureImage(u"Skins\\DPISetting\\BK_DPISetting.png");
    // An invalid size or one with a zero side would collapse the panel, so it falls back to 242 by
    // 232.
    return size.isValid() && !size.isEmpty() ? size : kFallbackSize;
}

void CDlgDPISetting::RefreshFromRecord()
{
    SyncBars();
}

void CDlgDPISetting::RetranslateUi()
{
    font_ = QFont(QString::fromUtf8(InterfaceFontFamily(context_.language.LanguageCode())));
    font_.setStyleHint(QFont::SansSerif);
    font_.setPixelSize(10);
    for (QLineEdit* edit : edits_) edit->setFont(font_);
    for (int i = 0; i < kStages; ++i) {
        bars_[i]->setAccessibleName(StageText(TextId::TextAccDpiStage, i));
        edits_[i]->setAccessibleName(StageText(TextId::TextAccDpiStageValue, i));
    }
    update();
}

QString CDlgDPISetting::StageText(TextId id, int stage) const
{
    // Before the interface language is known the table has no texts; the names come again then.
    const QString text = QString::fromStdString(context_.language.Text(id));
    return text.isEmpty() ? text : text.arg(stage + 1);
}

AccessiblePart CDlgDPISetting::DescribePart(int index) const
{
    const int stage = index / 3;
    const SettingsRecord& r = context_.settings.Working();
    AccessiblePart part;
    switch (index % 3) {
        case 0:
            part.rect = ValueRect(stage);
            part.name = StageText(TextId::TextAccDpiStageValue, stage);
            part.visible = edit_.OpenStage() != stage;
            break;
        case 1:
            part.rect = ToggleRect(stage);
            part.role = QAccessible::CheckBox;
            part.name = StageText(TextId::TextAccDpiStageOn, stage);
            part.checked = r.dpiEnabled[stage] != 0;
            break;
        default:
            part.rect = SwatchRect(stage);
            part.name = StageText(TextId::TextAccDpiStageColour, stage);
            part.enabled = StageColorEditable(r, stage);
            if (part.enabled)
                part.extraAction =
                    QString::fromStdString(context_.language.Text(TextId::TextAccChooseColour));
            break;
    }
    return part;
}

void CDlgDPISetting::RunExtraAction(int index)
{
    if (index % 3 == 2) {
        CommitOpenEdit();
        ChooseStageColor(index / 3);
        update();
    }
}

void CDlgDPISetting::ChooseStageColor(int stage)
{
    SettingsRecord& r = context_.settings.Working();
    if (!StageColorEditable(r, stage))
        return;
    if (const auto chosen = chooser_(StageColor(r, stage), this)) {
        r.dpiColor[stage][0] = static_cast<uint8_t>(chosen->red());
        r.dpiColor[stage][1] = static_cast<uint8_t>(chosen->green());
        r.dpiColor[stage][2] = static_cast<uint8_t>(chosen->blue());
        context_.settings.NotifyWorkingChanged();
    }
}

void CDlgDPISetting::SelectScale(DpiScale scale)
{
    // A device change picks the scale again; what the user was typing is kept, read with the
    // scale it was typed against.
    CommitOpenEdit();
    scale_ = scale;
    // The range is changed before the values, because StageBarValue already computes them for the
    // new scale.
    for (CDMarkerV* bar : bars_) bar->SetRange(1, MaxDpiCode(scale));
    SetBarsFromRecord();
}

void CDlgDPISetting::SyncBars()
{
    // RefreshFromRecord comes through here: text typed against the earlier record content must not
    // be written over the new one.
    DropOpenEdit();
    SetBarsFromRecord();
}

void CDlgDPISetting::SetBarsFromRecord()
{
    const SettingsRecord& r = context_.settings.Working();
    for (int i = 0; i < kStages; ++i) bars_[i]->SetValue(StageBarValue(r, scale_, i));
    update();
}

void CDlgDPISetting::CommitOpenEdit()
{
    const int stage = edit_.OpenStage();
    if (stage < 0)
        return;
    const std::string text = edits_[stage]->text().toStdString();
    if (const auto code = edit_.Commit(context_.settings.Working(), scale_, text)) {
        bars_[stage]->SetValue(*code);
        context_.settings.NotifyWorkingChanged();
    }
    HideEdits();
    update();
}

void CDlgDPISetting::DropOpenEdit()
{
    edit_.Close();
    HideEdits();
}

void CDlgDPISetting::HideEdits()
{
    // The keyboard goes back to the value it was typing, rather than to wherever the window's
    // chain leads from a hidden field.
    for (int i = 0; i < kStages; ++i)
        if (edits_[i]->hasFocus())
            FocusPart(i * 3);
    for (QLineEdit* edit : edits_) edit->hide();
}

void CDlgDPISetting::OpenEdit(int stage)
{
    // Expects no other field to be open, since edit_ tracks a single stage; mousePressEvent
    // commits before it comes here. The text is selected at the end, so the first digit typed
    // replaces the old number.
    const std::string text = edit_.Open(context_.settings.Working(), scale_, stage);
    QLineEdit* edit = edits_[stage];
    edit->setText(QString::fromStdString(text));
    edit->show();
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
}

void CDlgDPISetting::OnBarReleased(int value, int controlId)
{
    const int stage = controlId - kFirstBarId;
    if (stage < 0 || stage >= kStages)
        return;
    // A value typed before the drag is kept; the drag, being later, wins on its own stage.
    CommitOpenEdit();
    ReleaseStageBar(context_.settings.Working(), scale_, stage, static_cast<uint8_t>(value));
    context_.settings.NotifyWorkingChanged();
    update(ToggleRect(stage).united(ValueRect(stage)));
}

void CDlgDPISetting::OnReturnPressed(int stage)
{
    // Return from a field that is not the open stage is ignored.
    if (edit_.OpenStage() == stage)
        CommitOpenEdit();
}

void CDlgDPISetting::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        SettingsPanel::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    CommitOpenEdit();
    SettingsRecord& r = context_.settings.Working();
    for (int i = 0; i < kStages; ++i) {
        if (ToggleRect(i).contains(p)) {
            ToggleStage(r, i);
            context_.settings.NotifyWorkingChanged();
        }
        if (SwatchRect(i).contains(p))
            ChooseStageColor(i);
        if (ValueRect(i).contains(p))
            OpenEdit(i);
    }
    if (edit_.OpenStage() < 0)
        setFocus(Qt::MouseFocusReason);
    update();
}

void CDlgDPISetting::keyPressEvent(QKeyEvent* event)
{
    if (SwallowPanelKey(event))
        return;
    SettingsPanel::keyPressEvent(event);
}

QFont CDlgDPISetting::ValueFont(const QString& text) const
{
    // Five digits at 10 pixels are wider than the label: squeeze rather than spill into the
    // neighbouring stage.
    QFont f = font_;
    // A text 30 pixels wide gets a stretch of 100 * 25 / 30 = 83 percent. The floor of 50 takes
    // over once the text is wider than 50 pixels.
    const int width = QFontMetrics(f).horizontalAdvance(text);
    if (width > kValueWidth)
        f.setStretch(std::max(50, 100 * kValueWidth / width));
    return f;
}

void CDlgDPISetting::ComposeInto(QPainter& p)
{
    SkinImages& skins = context_.skins;
    const SettingsRecord& r = context_.settings.Working();
    skins.DrawSkinImage(p, u"Skins\\DPISetting\\BK_DPISetting.png", 0, 0);
    p.setPen(Qt::white);
    for (int i = 0; i < kStages; ++i) {
        const QRect value = ValueRect(i);
        skins.DrawSkinImage(p, u"Skins\\DPISetting\\BK-DPIValue.png", value.x(), value.y());
        const QString text = QString::number(StageDpi(r, scale_, i));
        p.setFont(ValueFont(text));
        p.drawText(value, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
        const QRect toggle = ToggleRect(i);
        skins.DrawSkinImage(p, r.dpiEnabled[i] ? u"Skins\\Enable.png" : u"Skins\\Disable.png",
                            toggle.x(), toggle.y());
        p.fillRect(SwatchRect(i), StageColor(r, i));
    }
    DrawPartFocus(p);
}

void CDlgDPISetting::paintEvent(QPaintEvent*)
{
    surface_.Paint([this](QPainter& p) { ComposeInto(p); });
}

QImage CDlgDPISetting::Compose()
{
    // Uses the same drawing as paintEvent. The bars and edits are child widgets that ComposeInto
    // does not draw, so they are absent from this image. The black fill shows wherever the
    // background picture does not cover.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    ComposeInto(p);
    return image;
}

}  // namespace brevak
