// The macro manager: the modal window in which the user creates, names, records, edits and
// deletes the macros of "record.ini". It draws itself on its skin image and shows what its
// MacroManager model answers; every edit reaches the macro file at once.
#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "macro/MacroManager.h"
#include "macro/ui/CLBEditorWnd.h"
#include "macro/ui/MacroItemList.h"
#include "profile/LanguageTable.h"
#include "profile/PanelHost.h"
#include "skin/FocusableParts.h"
#include "skin/OffscreenSurface.h"
#include "skin/SkinBitmap.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace brevak {

class CBitmapBtn;
class MacroKeyCapture;
class SkinImages;
class WindowDrag;

class CMacroProgramDialog : public QDialog,
                            public FocusableParts,
                            public ItemActionsSource {
    Q_OBJECT
public:
    using MessageFn =
        std::function<void(QWidget* owner, const QString& text, const QString& caption)>;

    // Borrows skins and ini; the object lives as long as its owner and can be opened again.
    CMacroProgramDialog(SkinImages& skins, PrivateProfile& ini, std::string macroFilePath,
                        QWidget* parent = nullptr);
    ~CMacroProgramDialog() override;

    // The user's language: texts, fonts, and the word that begins new macro names.
    void SetLanguage(const LanguageTable& language);
    // The main window's seven captions and the captions stored for every profile, for the
    // in-use test of Delete.
    void SetButtonCaptions(const ButtonCaptions& captions);
    void SetStoredCaptions(std::vector<std::string> captions);
    // How messages reach the user (a warning box unless replaced; tests record them).
    void SetMessageFn(MessageFn fn) { message_ = std::move(fn); }
    // How OK/Cancel questions reach the user (a question box unless replaced); true for OK.
    using AskFn = std::function<bool(QWidget* owner, const QString& text, const QString& caption)>;
    void SetAskFn(AskFn fn) { ask_ = std::move(fn); }
    // Writes each rename together with what must follow it (the labels naming the macro).
    void SetRenameWrites(MacroManager::RenameWrites fn) { model_.SetRenameWrites(std::move(fn)); }

    // Initialises a new opening from the macro file. False when the background image is missing
    // (the user has been told; the window must not open).
    bool Open();
    // Open, then runs modally: Accepted (OK) or Rejected.
    int Run();
    // Ends a running manager as Cancel does (shut-down, device removal); a recording and an
    // open in-place edit end with it. Nothing when it is not open.
    void EndAsCancel();

    MacroManager& Model() { return model_; }
    const MacroBuffers& Buffers() const { return model_.Buffers(); }
    MacroKeyCapture& KeyCapture() { return *capture_; }

    // The controls, for tests and the end-to-end harness.
    QListWidget* NameList() const { return names_; }
    QListWidget* EventList() const { return events_; }
    QLineEdit* LoopField() const { return loop_; }
    CBitmapBtn* RecordButton() const { return record_; }
    QString RecordCaption() const;
    CLBEditorWnd* OpenEditor() const { return editor_; }
    const WindowDrag& Drag() const { return *drag_; }
    bool IsHovering(const QRect& drawnButton) const;

    // What the drawn buttons and checks do (public like the main window's actions).
    void OnNew();
    void OnDelete();
    void OnOk();
    void OnCancel();
    void OnRecord();
    void OnRecordDelayCheck();
    void OnLoopCheck();
    void OnMenuCommand(int id);
    // Renames the name at `row` in place, as a double-click on it does (F2, the item's Rename
    // action); the row is selected first when it is not.
    void RenameName(int row);
    // The event list's context menu for its current item, opened at `globalPos` (the right
    // press; the Menu key and Shift+F10 open it at the item).
    void OpenContextMenu(const QPoint& globalPos);
    // Opens the in-place editor over the delay item at `row`, as its second click does (F2).
    void EditDelay(int row);
    // Sets the delay item at `row` to `ms` (clamped to 0..65535) as its edit would; false,
    // changing nothing, for a row that holds no delay.
    bool SetDelay(int row, double ms);
    // Opens the event list's context menu at a screen position; returns the chosen command, or
    // 0. Tests replace the menu with a chooser.
    std::function<int(const QPoint& globalPos)> runMenu;

    // The picture as the next paint draws it.
    QImage Compose();

public slots:
    // Cancel, the close button, the window manager's close: stops a recording and closes;
    // what was written to the macro file stays.
    void reject() override;

    // The painted close, OK, Cancel, New and Delete buttons and the two check boxes.
    int AccessiblePartCount() const override { return 7; }
    AccessiblePart DescribePart(int index) const override;
    bool PressPart(int index) override;

    // The lists' items: Rename on a name; the context menu on an event item and on the event
    // list; a delay item's value in ms.
    static QString RenameAction();
    QStringList ItemActions(const QListWidget* list, int row) const override;
    void DoItemAction(QListWidget* list, int row, const QString& action) override;
    QString ItemActionName(const QString& action) const override;
    std::optional<AccessibleValue> ItemValue(const QListWidget* list, int row) const override;
    void SetItemValue(QListWidget* list, int row, double value) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Draw(QPainter& painter);
    void Refresh();
    void ReportWriteError();
    void FinishEdit();
    void OnNameRow(int row);
    void OnNameDoubleClick(QListWidgetItem* item);
    bool OnListKey(QListWidget* list, const QKeyEvent& key);
    bool StartDelayEdit(int row);
    QPoint ItemMenuPosition() const;
    void OnItemClick(int row);
    void OnLoopEdited(const QString& text);
    void OnKey(const KeyEvent& event);
    void OpenEditor(QListWidget* list, int row, ListEditKind kind);
    void OnEditEnded(ListEditKind kind, const QString& text, bool commit);
    void StopRecording();
    int ShowMenu(const QPoint& globalPos);
    QString T(TextId id) const;

    SkinImages& skins_;
    MacroManager model_;
    LanguageTable language_;
    QFont font_;
    QFont loopFont_;
    SkinBitmap background_;
    OffscreenSurface surface_;
    MessageFn message_;
    AskFn ask_;
    MacroKeyCapture* capture_ = nullptr;
    QListWidget* names_ = nullptr;
    QListWidget* events_ = nullptr;
    QLineEdit* loop_ = nullptr;
    CBitmapBtn* record_ = nullptr;
    QLabel* recordCaption_ = nullptr;
    QPointer<CLBEditorWnd> editor_;
    QRect hover_;
    WindowDrag* drag_ = nullptr;
    bool refreshing_ = false;
    bool pressChangedRow_ = false;
};

}  // namespace brevak
