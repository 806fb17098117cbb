/*
 * Edits two fields of the working record: whether the wheel scrolls one screen, and the line
 * count, 1 to 100. The number field is a real child widget, while the options, arrows and captions
 * are painted and hit-tested by coordinates. Typing, arrow presses and option presses write to the
 * record and then notify the settings store. In one-screen mode the field is disabled and shows 0,
 * but the stored count is kept and returns when the lines option is chosen.
 */
#include "panels/CDlgMouseWheelSpeed.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <algorithm>

#include "device/PointerSettings.h"
#include "profile/SettingsStore.h"
#include "skin/SkinImages.h"

namespace brevak {
namespace {

constexpr int kMinLines = 1;
constexpr int kMaxLines = 100;
constexpr QRect kEditRect{QPoint(150, 15), QPoint(185, 28)};

}  // namespace

CDlgMouseWheelSpeed::CDlgMouseWheelSpeed(const SettingsPanelContext& context, QWidget* parent)
    : SkinnedPanel(context, QStringLiteral("Skins\\MouseAttribute\\BK_ScrollSpeed.png"), parent),
      FocusableParts(this),
      edit_(new QLineEdit(this))
{
    edit_->setObjectName(QStringLiteral("wheelLines"));
    edit_->setGeometry(kEditRect);
    edit_->setAlignment(Qt::AlignCenter);
    edit_->setFrame(false);
    // Three digits at most; the range rule below turns anything else into 1.
    edit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit_));
    edit_->setStyleSheet(
        QStringLiteral("QLineEdit { background: #202024; color: white;"
                       " border: 1px solid #55555c; padding: 0; }"
                       "QLineEdit:disabled { color: #8a8a90; }"));
    // textEdited reports the user's typing but not setText, so StoreCount and RefreshFromRecord
    // can rewrite the field without coming back here.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) { OnTextEdited(t); });
    connect(edit_, &QLineEdit::editingFinished, this, [this] { OnEditingFinished(); });
    RefreshFromRecord();
}

QRect CDlgMouseWheelSpeed::LinesOptionRect()
{
    return QRect(QPoint(5, 17), QPoint(15, 29));
}

QRect CDlgMouseWheelSpeed::OneScreenOptionRect()
{
    return QRect(QPoint(5, 50), QPoint(15, 61));
}

QRect CDlgMouseWheelSpeed::UpArrowRect()
{
    return QRect(QPoint(190, 15), QPoint(199, 20));
}

// The up arrow ends at y 20 and this one starts at 23; a press on the two rows between changes
// nothing.
QRect CDlgMouseWheelSpeed::DownArrowRect()
{
    return QRect(QPoint(190, 23), QPoint(199, 28));
}

SettingsRecord& CDlgMouseWheelSpeed::Record() const
{
    return context_.settings.Working();
}

bool CDlgMouseWheelSpeed::OneScreen() const
{
    // Any stored value other than 1 counts as line mode.
    return Record().scrollOneScreen == 1;
}

int CDlgMouseWheelSpeed::Count() const
{
    // Guards against a stored count out of range: 0 reads as 1 and 200 as 100. The record itself
    // is not corrected by reading.
    return std::clamp<int>(Record().wheelLines, kMinLines, kMaxLines);
}

// Expects a count already within 1 to 100, since the cast to a byte checks nothing.
void CDlgMouseWheelSpeed::StoreCount(int count)
{
    Record().wheelLines = static_cast<uint8_t>(count);
    context_.settings.NotifyWorkingChanged();
    edit_->setText(QString::number(count));
}

void CDlgMouseWheelSpeed::RefreshFromRecord()
{
    edit_->setEnabled(!OneScreen());
    // The 0 is for display only; wheelLines is not touched.
    edit_->setText(OneScreen() ? QStringLiteral("0") : QString::number(Count()));
    update();
}

// Stores on each edit, not at the end: typing 42 stores 4 and then 42. Typing 250 stores 2, then
// 25, and the last digit takes it over 100, so both record and field become 1.
void CDlgMouseWheelSpeed::OnTextEdited(const QString& text)
{
    // An emptied field is a number being retyped; it is settled when editing ends.
    if (text.isEmpty())
        return;
    bool ok = false;
    const int count = text.toInt(&ok);
    if (!ok || count < kMinLines || count > kMaxLines) {
        StoreCount(kMinLines);
        return;
    }
    // The field is left alone here, so the cursor stays put while the user types.
    Record().wheelLines = static_cast<uint8_t>(count);
    context_.settings.NotifyWorkingChanged();
}

void CDlgMouseWheelSpeed::OnEditingFinished()
{
    // Brings back the last stored count. If 12 is selected and deleted at once, 12 returns; if it
    // is removed digit by digit, the 1 left on the way was stored and returns instead.
    if (edit_->isEnabled() && edit_->text().isEmpty())
        edit_->setText(QString::number(Count()));
}

AccessiblePart CDlgMouseWheelSpeed::DescribePart(int index) const
{
    AccessiblePart part;
    part.role = index < 2 ? QAccessible::RadioButton : QAccessible::Button;
    // The two options form one radio group; the arrows are plain buttons in group 0.
    part.group = index < 2 ? 1 : 0;
    switch (index) {
        case 0:
            part.rect = LinesOptionRect();
            part.name = Text(TextId::TextNumberOfRows);
            part.checked = !OneScreen();
            break;
        case 1:
            part.rect = OneScreenOptionRect();
            part.name = Text(TextId::TextScrollOneScreen);
            part.checked = OneScreen();
            break;
        case 2:
            part.rect = UpArrowRect();
            part.name = Text(TextId::TextTipMoreLines);
            part.enabled = !OneScreen();
            break;
        default:
            part.rect = DownArrowRect();
            part.name = Text(TextId::TextTipFewerLines);
            part.enabled = !OneScreen();
            break;
    }
    return part;
}

void CDlgMouseWheelSpeed::RetranslateUi()
{
    SkinnedPanel::RetranslateUi();
    edit_->setAccessibleName(Text(TextId::TextNumberOfRows));
}

void CDlgMouseWheelSpeed::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    // Captions belong to their options, as with any radio button.
    const QRect linesCaption(QPoint(24, 14), QPoint(149, 29));
    const QRect oneScreenCaption(QPoint(24, 50), QPoint(155, 61));
    // In one-screen mode the arrows are skipped; they lie outside the option and caption areas, so
    // a press there has no effect. At 100 or 1 the count stays where it is.
    if (!OneScreen() && UpArrowRect().contains(p)) {
        StoreCount(std::min(Count() + 1, kMaxLines));
    } else if (!OneScreen() && DownArrowRect().contains(p)) {
        StoreCount(std::max(Count() - 1, kMinLines));
    } else if (LinesOptionRect().contains(p) || linesCaption.contains(p)) {
        // The record has to change before RefreshFromRecord, which reads the mode to enable the
        // field and choose its text.
        Record().scrollOneScreen = 0;
        context_.settings.NotifyWorkingChanged();
        RefreshFromRecord();
    } else if (OneScreenOptionRect().contains(p) || oneScreenCaption.contains(p)) {
        Record().scrollOneScreen = 1;
        context_.settings.NotifyWorkingChanged();
        RefreshFromRecord();
    }
    update();
}

bool CDlgMouseWheelSpeed::event(QEvent* event)
{
    // The arrows are drawn, not buttons: they say what they do themselves.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const auto& [rect, tip] : {std::pair{UpArrowRect(), TextId::TextTipMoreLines},
                                        std::pair{DownArrowRect(), TextId::TextTipFewerLines}}) {
            if (rect.contains(help->pos())) {
                // Passing the rectangle makes Qt hide the tip once the pointer leaves the arrow.
                QToolTip::showText(help->globalPos(), Text(tip), this, rect);
                return true;
            }
        }
        QToolTip::hideText();
        // An ignored tooltip event is offered to the parent widget, even though true is returned.
        event->ignore();
        return true;
    }
    return SkinnedPanel::event(event);
}

void CDlgMouseWheelSpeed::PaintContent(QPainter& p)
{
    const bool oneScreen = OneScreen();
    const auto option = [&](bool on) {
        return on ? u"Skins\\MouseAttribute\\ScrollSpeed\\Enable.png"
                  : u"Skins\\MouseAttribute\\ScrollSpeed\\Disable.png";
    };
    // These positions repeat the top left corners of LinesOptionRect and OneScreenOptionRect; move
    // them together or presses will miss the pictures.
    context_.skins.DrawSkinImage(p, option(!oneScreen), 5, 17);
    context_.skins.DrawSkinImage(p, option(oneScreen), 5, 50);
    DrawText(p, QRect(QPoint(24, 14), QPoint(145, 29)), Qt::AlignLeft | Qt::AlignVCenter,
             Text(TextId::TextNumberOfRows), 11);
    DrawText(p, QRect(QPoint(24, 50), QPoint(236, 61)), Qt::AlignLeft | Qt::AlignVCenter,
             Text(TextId::TextScrollOneScreen), 11);
    context_.skins.DrawSkinImage(p, u"Skins\\MouseAttribute\\ScrollSpeed\\ScrollLines.png", 150,
                                 15);
    // Asks about the mode now chosen, so the mark can come and go with the option. It takes y 32
    // to 46, between the two captions.
    const PointerSetting setting =
        oneScreen ? PointerSetting::OneScreen : PointerSetting::WheelLines;
    if (!context_.pointer.Supports(setting))
        DrawUnavailableMark(p, QRect(24, 32, width() - 30, 15));
    DrawPartFocus(p);
}

}  // namespace brevak
