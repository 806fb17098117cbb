// The key-capture dialog of the button functions: shows the name of the last key pressed or
// released while it is the active window, and returns it on OK.
#pragma once

#include <QPointer>
#include <QString>
#include <string>

#include "skin/CSkinDialog.h"

class QLabel;

namespace brevak {

class KeyboardGrab;

class CSingleDialog : public CSkinDialog {
    Q_OBJECT
public:
    static constexpr int kKeyNameId = 502;

    // `languageCode` picks the texts and the font. A background that cannot be loaded is
    // reported through `showMessage`; the dialog then still captures keys.
    CSingleDialog(SkinImages& skins, const std::string& languageCode, QWidget* parent = nullptr,
                  SkinMessageFn showMessage = DesktopMessageBox());
    ~CSingleDialog() override;

    QString KeyName() const { return keyName_; }
    void SetKeyName(const QString& name);
    // The key-name field (the visible child that shows KeyName()).
    QLabel* KeyNameField() const { return field_; }

    QString PromptText() const { return prompt_; }
    // Shown in the prompt's place after a key pressed with modifiers: the mouse takes the key
    // alone, and combinations are a macro's work. Empty otherwise.
    QString NoteText() const { return note_; }

    // True while the dialog holds the whole keyboard (X11, on screen and active).
    bool KeyboardGrabbed() const;

protected:
    bool event(QEvent* event) override;
    void OnAreaClicked(int index) override;
    void PaintContent(QPainter& painter) override;

private:
    bool CaptureKey(QEvent* event);

    QString keyName_;
    QString prompt_;
    QString oneKeyNote_;
    QString note_;
    QLabel* field_ = nullptr;
    QPointer<KeyboardGrab> grab_;  // belongs to the dialog's native window
    int ok_ = -1;
    int cancel_ = -1;
    int close_ = -1;
    int promptLabel_ = -1;
};

}  // namespace brevak
