// The macro manager's model: the name list, the selected macro's items, the loop count, the two
// options, recording and every editing rule. The window shows what this answers and forwards
// clicks, keys and editor results; every change reaches the macro file at once.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "macro/ListEditRules.h"
#include "macro/MacroEncoder.h"
#include "macro/MacroFile.h"
#include "macro/MacroRecorder.h"
#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"

namespace brevak {

inline constexpr std::size_t kButtonCaptionCount = 7;

enum class MouseButton { Left, Middle, Right };

enum class NewMacroResult { Created, LimitReached };

struct DeleteMacroResult {
    enum Status { Deleted, NoSelection, InUse } status = NoSelection;
    int removedSlot = -1;  // the slot that went away; later macros moved one slot down
};

enum class RecordButtonResult {
    Started,
    Stopped,
    NoMacro,        // nothing selected: nothing changes
    CaptureFailed,  // the keyboard could not be captured: nothing changes
};

// One manager per window; the window runs on one thread.
class MacroManager {
public:
    // Borrows ini. `macroWord` begins new names ("Macro" in English).
    MacroManager(PrivateProfile& ini, std::string macroFilePath, std::string macroWord = "Macro");

    void SetMacroWord(std::string word) { macroWord_ = std::move(word); }
    const std::string& Path() const { return file_.Path(); }
    // The main window's seven button captions, for the in-use test of Delete.
    void SetButtonCaptions(const std::array<std::string, kButtonCaptionCount>& captions);
    // The captions stored for every profile: Delete refuses a macro that any of them names too.
    void SetStoredCaptions(std::vector<std::string> captions)
    {
        storedCaptions_ = std::move(captions);
    }
    // How a rename reaches the files: `writes` (the macro file's part) is run on an ini of
    // its choosing, and what it adds (the labels naming the macro) lands in the same
    // all-or-nothing step. Unset: straight to the file.
    using RenameWrites =
        std::function<IoResult(const std::string& from, const std::string& to,
                               const std::function<void(PrivateProfile& ini)>& writes)>;
    void SetRenameWrites(RenameWrites fn) { renameWrites_ = std::move(fn); }
    // Every accepted rename since Open, as (old name, new name) in order.
    const std::vector<std::pair<std::string, std::string>>& Renames() const { return renames_; }

    // Opening: options off, recorder reset, names read from the file, the first one selected.
    void Open();

    const std::vector<std::string>& Names() const { return names_; }
    int SelectedName() const { return selected_; }
    const std::vector<std::string>& Items() const { return items_; }
    int SelectedItem() const { return selectedItem_; }
    const std::string& LoopText() const { return loopText_; }
    bool LoopFieldEnabled() const { return loopFieldEnabled_; }
    bool LoopCheck() const { return loopCheck_; }
    bool RecordDelay() const { return recordDelay_; }
    bool Recording() const { return recorder_.Recording(); }
    const MacroRecorder& Recorder() const { return recorder_; }
    const MacroBuffers& Buffers() const { return buffers_; }

    // Selection change in the name list (a running recording is stopped and written first).
    void SelectName(int index);
    // The loop-count field's text changed. Returns the text the field must show: "1" for a
    // value outside 1..65535 or no digits. The value goes to the macro file at once (1 while
    // the loop check is off).
    std::string SetLoopText(const std::string& text);

    NewMacroResult New();
    DeleteMacroResult Delete();

    // Double-click on a name: the section is set aside and the editor opens; false when the
    // index is outside the list (no editor).
    bool BeginRename(int index);
    // The editor ended (any outcome): the name list and the section are written back, under
    // the new name or, when refused or cancelled, the old one.
    ListEditResult EndRename(std::string_view text, bool commit);

    // Selection change or double-click in the event list. True when the in-place delay editor
    // must open over the item: a delay item clicked a second time in a row.
    bool ClickItem(int index);
    ListEditResult EndDelayEdit(std::string_view text, bool commit);

    // Right-button press over the event list: stops a recording; true when the menu may open.
    bool BeginContextMenu();
    // The menu's commands; false when the selection allows nothing (nothing changes).
    bool InsertClick(MouseButton button);
    bool InsertDelay();
    bool DeleteItem();

    void ToggleRecordDelay() { recordDelay_ = !recordDelay_; }
    // Flips the loop check; the file then holds the field's count when ticked, else 1.
    void ToggleLoopCheck();

    bool CanStartRecording() const { return !Recording() && selected_ >= 0; }
    // The record button. The window captures the keyboard first when CanStartRecording() and
    // passes whether that worked; it releases the capture when Recording() turns false.
    RecordButtonResult PressRecord(bool captureInstalled);
    // A key event during capture. After it the recording may have ended (the 63rd event).
    KeyVerdict OnKey(const KeyEvent& event);
    // Stops a recording and writes it; nothing when none runs.
    void StopRecording();

    // OK: stop, write, encode every macro into the buffers (OnBnMacroSave). False when there is
    // no macro file (buffers unchanged).
    bool Ok();
    void Cancel() { StopRecording(); }

    // The first write failure since the last call, for the window to tell the user.
    std::optional<IoResult> TakeWriteError();

private:
    Macro SelectedMacro() const;
    // "MacroLoopTimes" as the mouse must run it: the field's count while the check is ticked.
    std::string StoredLoopText() const;
    void WriteSelected();       // OnWriteMacroToIni
    void WriteBack();           // after a rename or delay edit
    void WriteBackTo(MacroFile& file);  // the same through another ini
    void WriteRecordingCopy();  // a recording ended by a selection change
    void LoadSelected();
    void Note(const IoResult& result);
    std::string GenerateName();

    PrivateProfile& ini_;
    MacroFile file_;
    RenameWrites renameWrites_;
    std::string macroWord_;
    std::array<std::string, kButtonCaptionCount> captions_;
    std::vector<std::string> storedCaptions_;
    std::vector<std::pair<std::string, std::string>> renames_;
    std::vector<std::string> names_;
    int selected_ = -1;
    std::string currentName_;
    std::vector<std::string> items_;
    int selectedItem_ = -1;
    int lastDelayClick_ = -1;
    int editIndex_ = -1;
    std::string loopText_;
    bool loopCheck_ = false;
    bool loopFieldEnabled_ = false;
    bool recordDelay_ = false;
    MacroRecorder recorder_;
    MacroBuffers buffers_;
    std::optional<IoResult> writeError_;
};

}  // namespace brevak
