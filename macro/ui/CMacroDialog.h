// The macro-assignment dialog: one macro of the macro file's name list and one of three run
// modes for a mouse button. It reads nothing but the names it is given and writes nothing.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "skin/CSkinDialog.h"

class QLabel;
class QListWidget;

namespace brevak {

class CMacroDialog : public CSkinDialog {
    Q_OBJECT
public:
    static constexpr int kNameFieldId = 592;
    static constexpr int kListId = 593;
    static constexpr int kRunModes = 3;

    // `names`: the macro names in slot order. `languageCode` picks texts and font.
    CMacroDialog(SkinImages& skins, const std::string& languageCode, std::vector<std::string> names,
                 QWidget* parent = nullptr);

    // Before running: the button's current macro (name, slot and mode).
    void SetPreset(const QString& name, int slot, int runMode);

    // After OK: a negative slot means that no macro was chosen.
    int Slot() const { return slot_; }
    int RunMode() const { return runMode_; }
    QString ChosenName() const { return chosenName_; }

    // The drop-down list while it is open, else null.
    QListWidget* List() const { return list_; }
    QLabel* NameField() const { return nameField_; }
    // The hint shown instead of a list when the macro file has no macros.
    QString NoMacrosHint() const { return noMacros_; }

    // Where the user clicks: the drop-down, the run-mode indicators, OK, Cancel and close.
    static QRect DropDownRect() { return {42, 128, 109, 16}; }
    static QRect ModeRect(int mode) { return {220, 78 + 50 * mode, 16, 16}; }
    static QRect OkRect() { return {250, 250, 58, 25}; }
    static QRect CancelRect() { return {314, 250, 58, 25}; }
    static QRect CloseRect() { return {352, 6, 18, 18}; }

    // After the painted buttons and texts: the drop-down, then the three run modes.
    int AccessiblePartCount() const override;
    AccessiblePart DescribePart(int index) const override;
    // The drop-down's press opens the list, or closes it taking the entry selected in it, as a
    // combo box does: arrow keys and AT-SPI select without picking.
    bool PressPart(int index) override;

protected:
    void OnAreaClicked(int index) override;
    bool OnBackgroundPress(QPoint pos) override;
    void PaintContent(QPainter& painter) override;

private:
    void OpenList();
    void CloseList();
    void Pick(int row);
    void ShowChosenName();
    void SetRunMode(int mode);
    int FirstOwnPart() const { return CSkinDialog::AccessiblePartCount(); }

    std::vector<std::string> names_;
    std::string languageCode_;
    QString presetName_;
    QString chosenName_;
    int slot_ = -1;
    int runMode_ = 0;
    QString prompt_;
    QString modeTexts_[kRunModes];
    QString noMacros_;
    QLabel* nameField_ = nullptr;
    QListWidget* list_ = nullptr;
    int ok_ = -1;
    int cancel_ = -1;
    int close_ = -1;
};

}  // namespace brevak
