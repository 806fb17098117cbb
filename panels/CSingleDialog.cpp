/*
 * Captures a single key for a button: key presses and releases are mapped to a native key, named
 * and shown in the field, until OK or Cancel ends the dialog. event() routes keys to CaptureKey
 * ahead of the base class, claims shortcuts and grabs the keyboard on activation, so that keys the
 * desktop or the program reacts to can be chosen too. CaptureKey also decides whether note_ is
 * set, and PaintContent draws that note in place of the prompt. keyName_ holds the result for the
 * caller.
 */
#include "panels/CSingleDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "macro/KeyTables.h"
#include "platform/Trace.h"
#include "platform/qt/KeyboardGrab.h"
#include "platform/qt/NativeKeyMap.h"
#include "profile/LanguageTable.h"

namespace brevak {

namespace {

const QRect kPromptRect(20, 40, 280, 20);
const QRect kKeyNameRect(40, 66, 240, 32);
// The two buttons sit centred in the 320-pixel width: 96 free on the left, 54 + 20 + 54 in the
// middle and 96 on the right.
const QRect kOkRect(96, 118, 54, 28);
const QRect kCancelRect(170, 118, 54, 28);
const QRect kCloseRect(296, 8, 15, 15);
// The combination note takes the prompt's place and the room above its band.
const QRect kNoteRect(14, 31, 292, 31);

bool IsModifierKey(int key)
{
    switch (key) {
        case Qt::Key_Control:
        case Qt::Key_Shift:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
            return true;
        default:
            return false;
    }
}

// "Ctrl+Shift" for the modifiers held with a key; empty when none.
QString ModifierNames(Qt::KeyboardModifiers held)
{
    // Names join in this fixed order, so Shift pressed before Ctrl still gives "Ctrl+Shift".
    QStringList names;
    if (held & Qt::ControlModifier)
        names << QStringLiteral("Ctrl");
    if (held & Qt::ShiftModifier)
        names << QStringLiteral("Shift");
    if (held & Qt::AltModifier)
        names << QStringLiteral("Alt");
    if (held & Qt::MetaModifier)
        names << QStringLiteral("Super");
    return names.join(QLatin1Char('+'));
}

// Points at string literals, which live as long as the program, so nothing here needs freeing.
struct Texts {
    const char* ok;
    const char* cancel;
    const char* prompt;
};

Texts TextsFor(const std::string& code)
{
    if (code == "CHS")
        return {"确定", "取消", "请输入一个按键"};
    if (code == "CHT")
        return {"確定", "取消", "請指派一個鍵盤按鍵"};
    if (code == "DE")
        return {"OK", "Abbrechen", "Bitte wählen Sie eine Taste aus."};
    // Any other code, the empty one included, gets English.
    return {"Ok", "Cancel", "Please assign a key"};
}

QFont FontFor(const std::string& code)
{
    const bool chinese = code == "CHS" || code == "CHT";
    QFont font(QString::fromUtf8(!chinese ? "Arial" : code == "CHT" ? "黑体" : "宋体"));
    font.setPixelSize(chinese ? 13 : 14);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace

CSingleDialog::CSingleDialog(SkinImages& skins, const std::string& languageCode, QWidget* parent,
                             SkinMessageFn showMessage)
    // Tab is a key to assign here: the painted buttons are reached through their actions.
    : CSkinDialog(skins, QStringLiteral("skins/single-key.png"), QSize(320, 160), parent,
                  Keys::Captured)
{
    setObjectName(QStringLiteral("SingleKeyDialog"));
    // showMessage may be empty; a missing background then goes unreported and the dialog is built
    // all the same.
    if (!BackgroundLoaded() && showMessage) {
        showMessage(parent, QStringLiteral("error"),
                    QStringLiteral("Single Key Dialog Load background image failed!!!"));
    }
    const Texts texts = TextsFor(languageCode);
    prompt_ = QString::fromUtf8(texts.prompt);
    oneKeyNote_ = QString::fromStdString(LanguageTable(languageCode).Text(TextId::TextKeyOneOnly));
    setAccessibleName(
        QString::fromStdString(LanguageTable(languageCode).Text(TextId::TextAccKeyDialog)));
    setAccessibleDescription(prompt_);
    SetTextFont(FontFor(languageCode));
    // The returned index is kept for OnAreaClicked to compare with.
    ok_ = AddArea({kOkRect, QStringLiteral("/MacroManagement/button-cancel-normal.png"),
                   QStringLiteral("/MacroManagement/button-cancel-over.png"),
                   QString::fromUtf8(texts.ok)});
    cancel_ = AddArea({kCancelRect, QStringLiteral("/MacroManagement/button-cancel-normal.png"),
                       QStringLiteral("/MacroManagement/button-cancel-over.png"),
                       QString::fromUtf8(texts.cancel)});
    close_ = AddArea(
        {kCloseRect,
         QStringLiteral("/button-close-normal.png"),
         QStringLiteral("/button-close-over.png"),
         {},
         QString::fromStdString(LanguageTable(languageCode).Text(TextId::TextTipDialogClose))});

    promptLabel_ = AddLabel(kPromptRect, prompt_);

    field_ = new QLabel(this);
    field_->setProperty("controlId", kKeyNameId);
    field_->setGeometry(kKeyNameRect);
    field_->setAlignment(Qt::AlignCenter);
    field_->setFont(TextFont());
    field_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Clicks on the field pass through to the dialog beneath.
    field_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The dialog keeps the focus, so every key reaches it.
    setFocusPolicy(Qt::StrongFocus);
}

// grab_ is a QPointer, which turns null when the grab is deleted, so the test also covers a native
// window that has already taken the grab with it. The grab is released here and not deleted,
// because it belongs to that window.
CSingleDialog::~CSingleDialog()
{
    if (grab_)
        grab_->Release();
}

bool CSingleDialog::KeyboardGrabbed() const
{
    return grab_ && grab_->IsGrabbed();
}

void CSingleDialog::SetKeyName(const QString& name)
{
    keyName_ = name;
    field_->setText(name);
}

void CSingleDialog::PaintContent(QPainter& painter)
{
    painter.setPen(Qt::white);
    if (!note_.isEmpty()) {
        const int wrapped = Qt::AlignCenter | Qt::TextWordWrap;
        QFont font = TextFont();
        // The dialog font is set to 13 or 14 pixels, so the note starts from 12 before FitFont
        // fits it to its rectangle.
        font.setPixelSize(std::min(font.pixelSize(), 12));
        painter.setFont(FitFont(font, kNoteRect, note_, wrapped));
        painter.drawText(kNoteRect, wrapped, note_);
        return;
    }
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.setFont(FitFont(TextFont(), kPromptRect, prompt_, flags));
    painter.setPen(Qt::white);
    painter.drawText(kPromptRect, flags, prompt_);
}

void CSingleDialog::OnAreaClicked(int index)
{
    // Cancel and the close button both end in reject().
    if (index == ok_) {
        accept();
    } else {
        reject();
    }
}

bool CSingleDialog::event(QEvent* event)
{
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claimed, so that no shortcut of the program fires while a key is being chosen.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return CaptureKey(event);
        // windowHandle() is null until the dialog has a native window. The grab object is made
        // once and taken again at each later activation.
        case QEvent::WindowActivate:
            // Desktop shortcuts are keys to assign too; the grab ends with the activation.
            if (!grab_ && windowHandle())
                grab_ = new KeyboardGrab(windowHandle());
            if (grab_)
                grab_->Grab();
            return CSkinDialog::event(event);
        default:
            return CSkinDialog::event(event);
    }
}

// Returns true on every path, so the base class gets no key events and Escape or Enter cannot
// close the dialog.
bool CSingleDialog::CaptureKey(QEvent* event)
{
    // Every key is swallowed: Escape, Enter, Tab and Space are keys to assign here, not
    // dialog keystrokes.
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<NativeKey> native = MapKeyEvent(*key);
    // A key that cannot be mapped is swallowed too, and leaves the name and the note as they were.
    if (!native) {
        return true;
    }
    const uint32_t vk = HookVirtualKey(native->virtualKey, native->extended);
    // The last value combines 0x01 for an extended key with 0x80 for a release, so letting go of
    // an extended key logs 81.
    Trace("vk code=%x,scan code=%x,key flag=%x", vk, key->nativeScanCode(),
          (native->extended ? 0x01u : 0u) | (native->released ? 0x80u : 0u));
    // For Ctrl+A, Ctrl down shows Ctrl without a note, A down shows A and sets the note, and A up
    // names A again. Ctrl up then returns early, so A stays; without that return the field would
    // end on Ctrl.
    const bool modifier = IsModifierKey(key->key());
    // Letting go of the modifiers of a combination keeps its key, which the note is about.
    if (modifier && event->type() == QEvent::KeyRelease && !note_.isEmpty())
        return true;
    const QString name = QString::fromUtf8(GetKeyStr(vk));
    SetKeyName(name);
    // Releases leave the note alone; the next press of a key without modifiers, or of a modifier
    // itself, clears it.
    if (event->type() == QEvent::KeyPress) {
        // The mouse sends one key: a combination would silently lose its modifiers.
        const QString held = modifier ? QString() : ModifierNames(key->modifiers());
        note_ = held.isEmpty() ? QString() : oneKeyNote_.arg(name, held);
        // The label carries the same text that PaintContent draws, so it has to change together
        // with note_.
        SetLabelText(promptLabel_, note_.isEmpty() ? prompt_ : note_);
        update();
    }
    return true;
}

}  // namespace brevak
