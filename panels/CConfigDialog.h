// The profile list panel: the list of up to six profiles in the main window's left column, with
// New, Delete, Copy, renaming in place, and the requests to load, save, switch or initialise.
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "profile/LanguageTable.h"
#include "profile/ProfileListSession.h"
#include "skin/FocusableParts.h"
#include "skin/SkinBitmap.h"

class QListWidget;

namespace brevak {

class CBitmapBtn;
class SkinImages;

class CConfigDialog : public QWidget, public FocusableParts {
    Q_OBJECT
public:
    // Context commands, in menu order.
    enum Command {
        kDelete = 32781,
        kEdit = 32782,
        kCopy = 32783,
        kLoad = 32784,
        kSave = 32785,
        kExtra = 32786
    };
    static constexpr int kListId = 130;
    static constexpr QRect kCloseRect{240, 8, 16, 16};
    static constexpr QRect kListRect{0, 31, 263, 544};
    static constexpr QRect kNewRect{0, 575, 100, 23};
    static constexpr QRect kDeleteRect{110, 575, 120, 23};

    using MessageFn = std::function<void(const QString& text, const QString& caption)>;

    // Shows `session` (opened already), sized to `background`; texts and font from `language`
    // (borrowed). `showMessage` puts up a message box.
    CConfigDialog(std::unique_ptr<ProfileListSession> session, const LanguageTable& language,
                  SkinImages& skins, const SkinBitmap& background, MessageFn showMessage,
                  QWidget* parent);
    ~CConfigDialog() override;

    ProfileListSession& Session() { return *session_; }
    // Asked before a line is deleted, with its name; false keeps it.
    void SetConfirmDelete(std::function<bool(const QString& name)> confirm)
    {
        confirmDelete_ = std::move(confirm);
    }
    // Asked before the close button leaves for `line`; false keeps the list open.
    void SetMayClose(std::function<bool(int line)> mayClose) { mayClose_ = std::move(mayClose); }
    // A last context-menu entry that opens something of the program's (the rules window).
    void SetExtraCommand(const QString& text, std::function<void()> run)
    {
        extraText_ = text;
        extraCommand_ = std::move(run);
    }
    QListWidget* List() const { return list_; }

    void OnNew();
    void OnDelete();
    void OnCopy();
    void OnEdit();
    void OnCommand(int command);
    void OnCloseButton();
    // A click on line `row`: selects it, or starts renaming it when it is selected already.
    void OnLineClicked(int row);
    // The context menu at a global position; returns when it closed. Its command acts on
    // `row` (the line pressed, -1 for none); a menu left without a command puts the selection
    // back as it was.
    void RunContextMenu(QPoint globalPos, int row = -1);

    // The painted New and Delete buttons.
    int AccessiblePartCount() const override { return 2; }
    AccessiblePart DescribePart(int index) const override;

signals:
    // The requests of the profile action message: 0 import, 1 export (line: the selected one),
    // 2 switch to line, 3 initialise line. After 2 and 3 the panel is finished.
    void profileAction(int action, int line);
    // Delete removed the profile in use; `line` is current now and must be loaded.
    void activeProfileRemoved(int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowNames();
    void Warn(const QString& text);
    void ReportFailure();
    void BeginRename(int row);
    // Shows `row` selected in the list as in the session (-1: none).
    void ShowSelected(int row);
    QString T(TextId id) const;

    std::unique_ptr<ProfileListSession> session_;
    const LanguageTable& language_;
    SkinImages& skins_;
    SkinBitmap background_;
    MessageFn showMessage_;
    std::function<bool(int line)> mayClose_;
    QString extraText_;
    std::function<void()> extraCommand_;
    std::function<bool(const QString& name)> confirmDelete_;
    QFont font_;
    QListWidget* list_ = nullptr;
    CBitmapBtn* close_ = nullptr;
};

}  // namespace brevak
