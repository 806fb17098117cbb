// The program's own look for the standard dialogs it opens (message boxes, the colour chooser,
// input boxes): the skin's dark panel and red accents instead of the desktop's light grey, and
// the standard buttons named in the program's language. Button order and keys stay the desktop's.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace brevak {

struct DialogButtonTexts {
    QString ok;
    QString cancel;
    QString yes;
    QString no;
};

class DialogSkin : public QObject {
    Q_OBJECT
public:
    // Watches the application for the dialogs as they are first shown.
    explicit DialogSkin(QObject* parent = nullptr);
    ~DialogSkin() override;

    // Empty texts keep Qt's own.
    void SetButtonTexts(const DialogButtonTexts& texts) { texts_ = texts; }
    // Gives `dialog` the skin now (for a dialog that is grabbed without being shown).
    void Apply(QWidget* dialog) const;

    static QString StyleSheet();
    // The instance installed on the application, if any.
    static DialogSkin* Installed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogButtonTexts texts_;
};

}  // namespace brevak
