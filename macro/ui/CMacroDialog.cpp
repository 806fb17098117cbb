/*
 * Lets the user take one entry from a list of names and one of three run modes, and keeps the
 * choice as slot_, chosenName_ and runMode_ for the caller to read. Buttons are registered with
 * the base dialog and come back through OnAreaClicked(), while the drop-down band and the mode
 * indicators are hit-tested in OnBackgroundPress() and drawn in PaintContent(). The list widget
 * exists just while it is open, so a null list_ is the closed state that mouse, OK and
 * accessibility code test. A new choice goes through Pick(), which also puts the run mode back to
 * 0. SetPreset() has to come before the dialog runs, as its name also decides which entry the list
 * opens on.
 */
#include "macro/ui/CMacroDialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include "profile/LanguageTable.h"
#include "skin/SkinImages.h"

namespace brevak {

namespace {

const QRect kNameFieldRect(42, 128, 94, 16);
const QRect kListRect(42, 146, 109, 140);
const QRect kPromptRect(12, 96, 169, 32);
const QRect kHintRect(16, 150, 172, 88);  // inside the left group box, where the list would be

// The whole row band beside the indicator: the German texts need three lines.
QRect ModeTextRect(int mode)
{
    // The 50-pixel pitch must stay that of ModeRect(). For mode 1 this band covers y 116 to 156
    // and the 16-pixel indicator starts at 128, so both have their middle at 136.
    return {240, 66 + 50 * mode, 148, 40};
}

struct Texts {
    const char* ok;
    const char* cancel;
    const char* modes[CMacroDialog::kRunModes];
    const char* prompt;
};

Texts TextsFor(const std::string& code)
{
    if (code == "EN")
        return {"OK",
                "Cancel",
                {"Macro runs one-time after pressing the button.",
                 "Macro runs endless loop until any button is pressed. ",
                 "Macro runs endless loop until button is released. "},
                "Please select a macro!"};
    if (code == "DE")
        return {"OK",
                "Abbrechen",
                {"Makro bei Tastendruck einmalig ausführen.",
                 "Makro endlos ausführen, bis erneuter Tastendruck erfolgt.",
                 "Makro bei dauerhaft gedrückter Taste endlos ausführen."},
                "Bitte wählen Sie ein Makro aus!"};
    if (code == "CHS")
        return {"确定",
                "取消",
                {"重复指定次数或按任意键结束", "重复直到按任意键结束", "重复直到该按键松开结束"},
                "请从列表框选择一个宏"};
    if (code == "CHT")
        return {"確定",
                "取消",
                {"按下按鍵後可重覆執行", "重覆執行至再次按下任一鍵", "重覆執行至放開此鍵"},
                "請先選擇巨集"};
    // Codes are compared exactly and with case, so "en" ends here as well as an unknown language.
    return {"", "", {"", "", ""}, ""};
}

QFont FontFor(const std::string& code)
{
    // The length goes with the pointer, so the family name need not end in a zero byte.
    QFont font(QString::fromUtf8(InterfaceFontFamily(code).data(),
                                 static_cast<int>(InterfaceFontFamily(code).size())));
    // A size in pixels, not points, keeps the text in proportion to the fixed pixel rectangles
    // whatever the screen's resolution.
    font.setPixelSize(13);
    return font;
}

}  // namespace

CMacroDialog::CMacroDialog(SkinImages& skins, const std::string& languageCode,
                           std::vector<std::string> names, QWidget* parent)
    : CSkinDialog(skins, QStringLiteral("/macro-key.png"), QSize(400, 290), parent),
      names_(std::move(names)),
      languageCode_(languageCode)
{
    setObjectName(QStringLiteral("MacroDialog"));
    // Set before the name field is made below, which takes its font from TextFont().
    SetTextFont(FontFor(languageCode));
    const Texts texts = TextsFor(languageCode);
    prompt_ = QString::fromUtf8(texts.prompt);
    for (int k = 0; k < kRunModes; ++k) modeTexts_[k] = QString::fromUtf8(texts.modes[k]);
    noMacros_ = QString::fromStdString(LanguageTable(languageCode).Text(TextId::TextNoMacros));
    const QString newNormal = QStringLiteral("/MacroManagement/button-new-normal.png");
    const QString newOver = QStringLiteral("/MacroManagement/button-new-over.png");
    // The indexes AddArea() returns are kept because OnAreaClicked() tells the buttons apart by
    // them.
    ok_ = AddArea({OkRect(), newNormal, newOver, QString::fromUtf8(texts.ok)});
    cancel_ = AddArea({CancelRect(), newNormal, newOver, QString::fromUtf8(texts.cancel)});
    close_ = AddArea(
        {CloseRect(),
         QStringLiteral("/button-close-normal.png"),
         QStringLiteral("/button-close-over.png"),
         {},
         QString::fromStdString(LanguageTable(languageCode).Text(TextId::TextTipDialogClose))});

    AddLabel(kPromptRect, prompt_);
    // The same condition decides in PaintContent() whether the hint is drawn and in OpenList()
    // whether a list may open.
    if (names_.empty())
        AddLabel(kHintRect, noMacros_);
    setAccessibleName(
        QString::fromStdString(LanguageTable(languageCode).Text(TextId::TextAccMacroDialog)));

    nameField_ = new QLabel(this);
    nameField_->setProperty("controlId", kNameFieldId);
    nameField_->setGeometry(kNameFieldRect);
    nameField_->setFont(TextFont());
    nameField_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // The field lies inside DropDownRect(); a click on the name has to pass through it to the
    // dialog, or it would not open the list.
    nameField_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The name is stored twice: chosenName_ follows later picks, while presetName_ stays as the text
// OpenList() searches for. A mode outside 0 to 2, such as 3 or -1, becomes 0; the slot is taken as
// given, and a negative one means no macro.
void CMacroDialog::SetPreset(const QString& name, int slot, int runMode)
{
    presetName_ = name;
    chosenName_ = name;
    slot_ = slot;
    runMode_ = runMode >= 0 && runMode < kRunModes ? runMode : 0;
    ShowChosenName();
    update();
}

void CMacroDialog::ShowChosenName()
{
    // Long names are cut with an ellipsis; the tooltip keeps them whole.
    const QFontMetrics metrics(nameField_->font());
    nameField_->setText(metrics.elidedText(chosenName_, Qt::ElideRight, kNameFieldRect.width()));
    nameField_->setToolTip(chosenName_);
}

void CMacroDialog::OnAreaClicked(int index)
{
    // What the open list shows selected (arrow keys select without picking) is what OK takes;
    // the entry that was picked already keeps its run mode.
    if (index == ok_ && list_) {
        // A row can be current without being selected, so both are asked before it counts as a
        // choice.
        const int row = list_->currentRow();
        const bool selected = row >= 0 && list_->item(row)->isSelected();
        // Slot and name are both compared. If the preset says slot 2 but row 2 now carries another
        // name, the row is a new choice and Pick() resets the run mode.
        if (selected && (row != slot_ || list_->item(row)->text() != chosenName_))
            Pick(row);
    }
    // Pick() may have closed the list already; a second call finds list_ null and returns.
    CloseList();
    if (index == ok_) {
        accept();
    } else {
        // Cancel and close both come here. The fields are not rolled back, so the caller must look
        // at the dialog's result before reading Slot() or RunMode().
        reject();
    }
}

bool CMacroDialog::OnBackgroundPress(QPoint pos)
{
    if (DropDownRect().contains(pos)) {
        if (list_) {
            CloseList();
        } else {
            OpenList();
        }
        return true;
    }
    // A press outside the drop-down closes the list before the modes are tested, so a single click
    // on an indicator both closes the list and sets the mode.
    CloseList();
    for (int k = 0; k < kRunModes; ++k) {
        if (ModeRect(k).contains(pos)) {
            SetRunMode(k);
            return true;
        }
    }
    return false;
}

void CMacroDialog::SetRunMode(int mode)
{
    if (mode == runMode_)
        return;
    const int before = runMode_;
    // Changed before the two notifications, because DescribePart() works out the checked state
    // from runMode_ and a client may ask at once. Going from mode 0 to mode 2 reports own parts 1
    // and 3; own part 0 is the drop-down.
    runMode_ = mode;
    update();
    NotifyPartChanged(this, FirstOwnPart() + 1 + before, QAccessible::StateChanged);
    NotifyPartChanged(this, FirstOwnPart() + 1 + mode, QAccessible::StateChanged);
}

int CMacroDialog::AccessiblePartCount() const
{
    return FirstOwnPart() + 1 + kRunModes;
}

AccessiblePart CMacroDialog::DescribePart(int index) const
{
    // Parts below FirstOwnPart() belong to the base class. From there on, 0 is the drop-down and 1
    // to 3 are run modes 0 to 2; PressPart() and SetRunMode() count the same way.
    const int own = index - FirstOwnPart();
    if (own < 0)
        return CSkinDialog::DescribePart(index);
    AccessiblePart part;
    if (own == 0) {
        part.rect = DropDownRect();
        part.role = QAccessible::ComboBox;
        part.name = chosenName_.isEmpty() ? prompt_ : chosenName_;
        part.enabled = !names_.empty();
        return part;
    }
    const int mode = own - 1;
    part.rect = ModeRect(mode);
    part.role = QAccessible::RadioButton;
    // Two of the English texts end in a space, which has no place in a spoken name.
    part.name = modeTexts_[mode].trimmed();
    part.checked = mode == runMode_;
    part.group = 1;
    return part;
}

bool CMacroDialog::PressPart(int index)
{
    const int own = index - FirstOwnPart();
    if (own < 0)
        return CSkinDialog::PressPart(index);
    if (own > 0) {
        CloseList();
        SetRunMode(own - 1);
    } else if (!list_) {
        OpenList();
    } else {
        // Unlike OK, this takes the selected row even when it is the one chosen already, so the
        // mode returns to 0. Without a selected row the list just closes and the choice stays.
        const int row = list_->currentRow();
        if (row >= 0 && list_->item(row)->isSelected())
            Pick(row);
        CloseList();
        NotifyPartChanged(this, index, QAccessible::NameChanged);
    }
    return true;
}

void CMacroDialog::OpenList()
{
    if (names_.empty()) {
        return;  // the hint says where macros come from; an empty list would say nothing
    }
    list_ = new QListWidget(this);
    list_->setProperty("controlId", kListId);
    list_->setGeometry(kListRect);
    list_->setFont(TextFont());
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    list_->setStyleSheet(QStringLiteral(
        "QListWidget { color: white; background: rgb(30, 24, 26); border: 1px solid rgb(111, 41, "
        "41); } QListWidget::item:selected { background: rgb(143, 32, 32); }"));
    // Items are added in the order of names_ and are not sorted, so a list row is also the index
    // into names_ and the slot that Pick() stores.
    for (const std::string& name : names_) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), list_);
        item->setToolTip(item->text());
    }
    // An exact match first: with the list box's prefix search alone, "A" would select "AB".
    // Otherwise the prefix search: from the second entry on, then the first.
    int found = -1;
    const int count = list_->count();
    // An empty preset is kept out of both searches: every text starts with an empty string, so the
    // prefix search would select an entry nobody chose.
    for (int k = 0; k < count && found < 0 && !presetName_.isEmpty(); ++k) {
        if (list_->item(k)->text().compare(presetName_, Qt::CaseInsensitive) == 0)
            found = k;
    }
    // The modulo puts the first entry last. With entries AC, AB and X and the preset A, step 1
    // looks at row 1 and takes AB although AC stands above it; row 0 would come at step 3.
    for (int step = 1; step <= count && found < 0 && !presetName_.isEmpty(); ++step) {
        const int k = step % count;
        if (list_->item(k)->text().startsWith(presetName_, Qt::CaseInsensitive))
            found = k;
    }
    if (found >= 0) {
        list_->setCurrentRow(found);
        list_->scrollToItem(list_->item(found));
    }
    // Picking is a click on an entry (the current one too) or a double click.
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Pick(list_->row(item)); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Pick(list_->row(item)); });
    list_->show();
    // With the focus in the list, the arrow keys work as soon as it opens.
    list_->setFocus();
}

void CMacroDialog::CloseList()
{
    if (!list_) {
        return;
    }
    list_->hide();
    // Pick() calls this from inside the list's own signals, so deleting the list here would
    // destroy the sender while it is still emitting. Clearing list_ at once makes the dialog count
    // as closed before the widget is gone.
    list_->deleteLater();
    list_ = nullptr;
}

void CMacroDialog::Pick(int row)
{
    if (row < 0 || row >= static_cast<int>(names_.size())) {
        return;
    }
    chosenName_ = QString::fromStdString(names_[row]);
    slot_ = row;
    // A newly taken macro starts in the first run mode, so a mode has to be set after the macro,
    // not before it.
    runMode_ = 0;
    ShowChosenName();
    CloseList();
    update();
}

void CMacroDialog::PaintContent(QPainter& painter)
{
    painter.setPen(Qt::white);
    const int wrapped = Qt::AlignCenter | Qt::TextWordWrap;
    // The painter keeps its last font, so each text sets its own before it is drawn. The flags
    // given to FitFont() must be those given to drawText(), or the text would be measured with one
    // wrapping and drawn with another.
    painter.setFont(FitFont(TextFont(), kPromptRect, prompt_, wrapped));
    painter.drawText(kPromptRect, wrapped, prompt_);
    for (int k = 0; k < kRunModes; ++k) {
        const QRect box = ModeRect(k);
        Skins().DrawSkinImage(
            painter,
            k == runMode_ ? QStringView(u"/PaneMakingTick.png") : QStringView(u"/Pane.png"),
            box.x(), box.y());
        const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap;
        painter.setFont(FitFont(TextFont(), ModeTextRect(k), modeTexts_[k], flags));
        painter.drawText(ModeTextRect(k), flags, modeTexts_[k]);
    }
    if (names_.empty()) {
        painter.setFont(FitFont(TextFont(), kHintRect, noMacros_, wrapped));
        painter.drawText(kHintRect, wrapped, noMacros_);
    }
}

}  // namespace brevak
