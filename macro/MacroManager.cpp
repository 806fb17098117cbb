/*
 * Keeps the name list and the selected macro's items in memory and carries changes on to the macro
 * file. Open reads the names, and SelectName replaces items_ and the loop state with the chosen
 * macro's section, so anything unsaved has to be written before that load. Item edits change
 * items_ first and then go through one of the write helpers, whose failures Note collects for
 * TakeWriteError. Ok encodes from the file, not from memory. selected_, selectedItem_ and
 * editIndex_ are list indexes with -1 for none, and currentName_ has to follow selected_.
 */
#include "macro/MacroManager.h"

#include "macro/MacroItem.h"
#include "macro/MacroSlotButtons.h"
#include "platform/Trace.h"

namespace brevak {
namespace {

// Tries against left-over sections of the file before a name unique in the list is taken
// anyway: each try reads the file once.
constexpr int kSectionTries = 64;

bool Contains(const std::vector<std::string>& names, std::string_view name)
{
    for (const std::string& n : names) {
        if (SameMacroName(n, name))
            return true;
    }
    return false;
}

std::string_view ButtonName(MouseButton button)
{
    switch (button) {
        case MouseButton::Left:
            return "L-Button";
        case MouseButton::Middle:
            return "M-Button";
        case MouseButton::Right:
            return "R-Button";
    }
    return "L-Button";
}

}  // namespace

MacroManager::MacroManager(PrivateProfile& ini, std::string macroFilePath, std::string macroWord)
    : ini_(ini), file_(ini, std::move(macroFilePath)), macroWord_(std::move(macroWord))
{
}

void MacroManager::SetButtonCaptions(const std::array<std::string, kButtonCaptionCount>& captions)
{
    captions_ = captions;
}

void MacroManager::Open()
{
    recorder_ = MacroRecorder{};
    recordDelay_ = false;
    loopCheck_ = false;
    loopFieldEnabled_ = false;
    selected_ = -1;
    currentName_.clear();
    items_.clear();
    selectedItem_ = -1;
    lastDelayClick_ = -1;
    editIndex_ = -1;
    loopText_.clear();
    renames_.clear();
    names_ = file_.Exists() ? file_.ReadNames() : std::vector<std::string>{};
    if (!names_.empty())
        SelectName(0);
}

void MacroManager::SelectName(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= names_.size())
        return;
    // The recording is written from the recorder's copy before LoadSelected reads the file; when
    // the same macro is selected again, that read then returns the new steps.
    if (recorder_.Stop()) {
        loopFieldEnabled_ = loopCheck_;
        WriteRecordingCopy();
    }
    selected_ = index;
    currentName_ = names_[static_cast<std::size_t>(index)];
    LoadSelected();
}

void MacroManager::LoadSelected()
{
    const MacroSection section = file_.ReadMacro(currentName_);
    items_ = section.items;
    selectedItem_ = -1;
    lastDelayClick_ = -1;
    const int flag = ParseLeadingInt(section.delayFlagText);
    if (flag == 0 || flag == 1)
        recordDelay_ = flag == 1;
    // A section that does not exist yet, as after New with an unused name, has an empty loop text.
    // It loads as 1, and as the empty text differs from "1" the write below creates the section.
    const int loop = LoopCountOf(section.loopText);
    loopText_ = std::to_string(loop);
    buffers_.SetLoopCount(static_cast<std::size_t>(selected_), loop);
    // The field's change writes the value back; only a value that differs needs the write.
    if (section.loopText != std::to_string(loop))
        Note(file_.WriteLoopCount(currentName_, loop));
    // The file has no key for the check, so it is derived from the count: above 1 means ticked.
    loopCheck_ = loop > 1;
    loopFieldEnabled_ = loopCheck_;
}

std::string MacroManager::SetLoopText(const std::string& text)
{
    int loop = ParseLeadingInt(text);
    if (loop < 1 || loop > kMaxLoopCount) {
        loop = 1;
        loopText_ = "1";
    } else {
        loopText_ = text;
    }
    if (selected_ >= 0) {
        // With the check off, typing "5" shows 5 in the field but sends 1 to the buffer and the
        // file.
        const int stored = loopCheck_ ? loop : 1;
        buffers_.SetLoopCount(static_cast<std::size_t>(selected_), stored);
        Note(file_.WriteLoopCount(currentName_, stored));
    }
    return loopText_;
}

std::string MacroManager::GenerateName()
{
    // The number continues from the last name: "Macro_7" is followed by 8, whatever the list's
    // length. A last name without an underscore gives the length plus one. long long keeps the + 1
    // from overflowing at the largest int.
    long long number = static_cast<long long>(names_.size()) + 1;
    if (!names_.empty()) {
        const std::string& last = names_.back();
        if (const auto underscore = last.find('_'); underscore != std::string::npos)
            number = static_cast<long long>(ParseLeadingInt(last.substr(underscore + 1))) + 1;
    }
    // Two macros of one name would share one section of the file; a left-over section of a
    // name would hand its items to the new macro.
    for (int tries = 0;; ++tries, ++number) {
        std::string name = macroWord_ + "_" + std::to_string(number);
        if (Contains(names_, name) || !IsStorableMacroName(name))
            continue;
        if (tries < kSectionTries && file_.HasMacroSection(name))
            continue;
        return name;
    }
}

NewMacroResult MacroManager::New()
{
    StopRecording();
    WriteSelected();
    if (names_.size() >= kMaxMacros)
        return NewMacroResult::LimitReached;
    // WriteNames is called directly below because WriteSelected writes nothing while the file has
    // no name list, which is the state before the first macro.
    names_.push_back(GenerateName());
    // Written now, so that a new macro survives leaving with Cancel.
    Note(file_.WriteNames(names_));
    items_.clear();
    loopText_ = "1";
    SelectName(static_cast<int>(names_.size()) - 1);
    return NewMacroResult::Created;
}

DeleteMacroResult MacroManager::Delete()
{
    StopRecording();
    if (selected_ < 0)
        return {};
    const std::string name = names_[static_cast<std::size_t>(selected_)];
    // A button of any profile may name it; deleting would move later macros under their
    // buttons, and this one's buttons would run nothing.
    // The captions still carry the names it had before renames of this opening.
    std::vector<std::string> names{name};
    // Newest first, so that a chain is followed back to its start: after renames from A to B and
    // from B to C, deleting C adds B and then A. Oldest first, the step from A to B would be
    // passed over before B is in the list.
    for (auto rename = renames_.rbegin(); rename != renames_.rend(); ++rename) {
        if (Contains(names, rename->second))
            names.push_back(rename->first);
    }
    const std::vector<std::string> window(captions_.begin(), captions_.end());
    for (const std::string& n : names) {
        if (CaptionsNameMacro(window, n) || CaptionsNameMacro(storedCaptions_, n)) {
            Trace("Macro %s is in use by a button; not deleted", name.c_str());
            return {DeleteMacroResult::InUse, -1};
        }
    }
    const int removed = selected_;
    names_.erase(names_.begin() + removed);
    items_.clear();
    selectedItem_ = -1;
    // The list goes first: if only the second write fails, an unlisted section is left over rather
    // than a listed name without its steps.
    Note(file_.WriteNames(names_));
    Note(file_.DeleteMacro(name));
    selected_ = -1;
    currentName_.clear();
    if (names_.empty()) {
        loopText_.clear();
        loopFieldEnabled_ = false;
    } else {
        // The index now belongs to the macro that followed: deleting 1 of 0..3 selects the former
        // 2, and deleting 3 selects the new last one, 2.
        SelectName(std::min(removed, static_cast<int>(names_.size()) - 1));
    }
    return {DeleteMacroResult::Deleted, removed};
}

bool MacroManager::BeginRename(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= names_.size())
        return false;
    // EndRename writes back the selected macro, so the one being renamed has to be selected and
    // loaded first.
    if (index != selected_)
        SelectName(index);
    // The section stays until the edit has written it under its new name: a kill while the
    // editor is open must not leave the macro without its steps.
    editIndex_ = index;
    return true;
}

ListEditResult MacroManager::EndRename(std::string_view text, bool commit)
{
    const std::string before =
        editIndex_ >= 0 && static_cast<std::size_t>(editIndex_) < names_.size()
            ? names_[static_cast<std::size_t>(editIndex_)]
            : std::string();
    const ListEditResult result =
        EndListEdit(ListEditKind::MacroName, names_, editIndex_, text, commit);
    bool renamed = false;
    if (result.outcome == ListEditOutcome::Replaced) {
        const std::string& after = names_[static_cast<std::size_t>(editIndex_)];
        renamed = after != before;
        if (renamed)
            renames_.emplace_back(before, after);
        // SelectedMacro takes its name from currentName_; left at the old name, the write back
        // would put the items into the old section.
        if (editIndex_ == selected_)
            currentName_ = after;
    }
    const std::string after =
        renamed ? names_[static_cast<std::size_t>(editIndex_)] : std::string();
    editIndex_ = -1;
    // Takes the ini as a parameter and opens the same path through it, so that renameWrites_ can
    // direct these writes to an ini of its own. They also run when the name was refused or the
    // edit cancelled, then straight on ini_.
    const auto writes = [this, renamed, &before](PrivateProfile& ini) {
        MacroFile file(ini, file_.Path());
        WriteBackTo(file);
        // The old section goes only once the new one is written.
        if (renamed && file.Exists())
            Note(file.DeleteMacro(before));
    };
    if (renamed && renameWrites_)
        Note(renameWrites_(before, after, writes));
    else
        writes(ini_);
    return result;
}

bool MacroManager::ClickItem(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        return false;
    selectedItem_ = index;
    if (!IsDelayItem(items_[static_cast<std::size_t>(index)]))
        return false;
    if (index != lastDelayClick_) {
        lastDelayClick_ = index;
        return false;
    }
    WriteSelected();
    editIndex_ = index;
    return true;
}

ListEditResult MacroManager::EndDelayEdit(std::string_view text, bool commit)
{
    const ListEditResult result =
        EndListEdit(ListEditKind::Delay, items_, editIndex_, text, commit);
    if (result.selected >= 0)
        selectedItem_ = result.selected;
    editIndex_ = -1;
    WriteBack();
    return result;
}

bool MacroManager::BeginContextMenu()
{
    StopRecording();
    return selected_ >= 0;
}

bool MacroManager::InsertClick(MouseButton button)
{
    if (selected_ < 0)
        return false;
    const std::string_view name = ButtonName(button);
    if (items_.empty()) {
        items_ = {PressItem(name), ReleaseItem(name)};
        selectedItem_ = -1;
    } else if (selectedItem_ < 0) {
        return false;
    } else {
        const auto s = static_cast<std::size_t>(selectedItem_);
        const bool onDelay = IsDelayItem(items_[s]);
        // The pair goes in behind the selected item. With item 3 selected it lands at 4 and 5; the
        // selection moves to the release at 5, or to the press at 4 when item 3 is a delay.
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(s) + 1,
                      {PressItem(name), ReleaseItem(name)});
        selectedItem_ += onDelay ? 1 : 2;
    }
    lastDelayClick_ = -1;
    WriteSelected();
    return true;
}

bool MacroManager::InsertDelay()
{
    // The delay goes in front of the selected event, because an encoded event takes its delay from
    // the item before it. Item 0 is refused, as no event precedes it.
    if (selected_ < 0 || selectedItem_ < 1)
        return false;
    const auto s = static_cast<std::size_t>(selectedItem_);
    // Only the item directly before an event counts in the encoding, so two delays in a row are
    // refused.
    if (IsDelayItem(items_[s]) || IsDelayItem(items_[s - 1]))
        return false;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(s), DelayItem(kDefaultDelayMs));
    selectedItem_ += 1;
    lastDelayClick_ = -1;
    WriteSelected();
    return true;
}

bool MacroManager::DeleteItem()
{
    if (selected_ < 0 || selectedItem_ < 0)
        return false;
    items_.erase(items_.begin() + selectedItem_);
    selectedItem_ = -1;
    lastDelayClick_ = -1;
    // Once the last item is gone this deletes the macro's section, as WriteSelected does not keep
    // empty ones; the name stays listed.
    WriteSelected();
    return true;
}

void MacroManager::ToggleLoopCheck()
{
    StopRecording();
    loopCheck_ = !loopCheck_;
    loopFieldEnabled_ = loopCheck_;
    if (selected_ < 0)
        return;
    // Unticked runs the macro once; the field keeps its count for when it is ticked again.
    const int stored = loopCheck_ ? LoopCountOf(loopText_) : 1;
    buffers_.SetLoopCount(static_cast<std::size_t>(selected_), stored);
    Note(file_.WriteLoopCount(currentName_, stored));
}

std::string MacroManager::StoredLoopText() const
{
    return loopCheck_ ? loopText_ : std::string("1");
}

RecordButtonResult MacroManager::PressRecord(bool captureInstalled)
{
    if (Recording()) {
        StopRecording();
        return RecordButtonResult::Stopped;
    }
    if (selected_ < 0)
        return RecordButtonResult::NoMacro;
    // A failed capture leaves the list alone: emptying it first would let the next write
    // delete the macro's items.
    if (!captureInstalled)
        return RecordButtonResult::CaptureFailed;
    recorder_.Start(currentName_, recordDelay_, StoredLoopText());
    items_.clear();
    selectedItem_ = -1;
    lastDelayClick_ = -1;
    loopFieldEnabled_ = loopCheck_;
    return RecordButtonResult::Started;
}

KeyVerdict MacroManager::OnKey(const KeyEvent& event)
{
    const RecordStep step = recorder_.OnKey(event, recordDelay_);
    if (!step.items.empty()) {
        items_.insert(items_.end(), step.items.begin(), step.items.end());
        selectedItem_ = static_cast<int>(items_.size()) - 1;
    }
    // The recorder has ended by itself here, so a later StopRecording finds nothing running and
    // would not write; the items have to be saved now.
    if (step.limitReached) {
        loopFieldEnabled_ = loopCheck_;
        WriteSelected();
    }
    return step.verdict;
}

void MacroManager::StopRecording()
{
    if (!recorder_.Stop())
        return;
    loopFieldEnabled_ = loopCheck_;
    WriteSelected();
}

bool MacroManager::Ok()
{
    // Encode reads the file again, so the selected macro's items must be written first to reach
    // the buffers.
    StopRecording();
    WriteSelected();
    return buffers_.Encode(file_);
}

std::optional<IoResult> MacroManager::TakeWriteError()
{
    std::optional<IoResult> error;
    error.swap(writeError_);
    return error;
}

Macro MacroManager::SelectedMacro() const
{
    return Macro{currentName_, recordDelay_, StoredLoopText(), items_};
}

void MacroManager::WriteSelected()
{
    const Macro macro = SelectedMacro();
    Note(OnWriteMacroToIni(file_, names_, selected_ >= 0 ? &macro : nullptr));
}

void MacroManager::WriteBack()
{
    WriteBackTo(file_);
}

void MacroManager::WriteBackTo(MacroFile& file)
{
    if (!file.Exists())
        return;
    Note(file.WriteNames(names_));
    // Passing true keeps the section of a macro without items, unlike WriteSelected. A failed
    // write of the name list does not stop this one either.
    if (selected_ >= 0)
        Note(file.WriteMacro(SelectedMacro(), true));
}

void MacroManager::WriteRecordingCopy()
{
    if (!file_.Exists())
        return;
    Note(file_.WriteNames(names_));
    Note(file_.WriteMacro(recorder_.Copy(), true));
}

void MacroManager::Note(const IoResult& result)
{
    if (!result) {
        Trace("Macro file %s: %s", file_.Path().c_str(), result.error.c_str());
        // Later failures are traced but not kept until the first has been taken.
        if (!writeError_)
            writeError_ = result;
    }
}

}  // namespace brevak
