/*
 * Edits macros in a modal, frameless window: macro names in one list, the selected macro's events
 * in another, with painted buttons, a loop field and a record button beside them. The state lives
 * in model_; handlers change it and then mostly call Refresh(), which copies it into the controls
 * while refreshing_ keeps the resulting signals from being taken for user input. Names and delays
 * are retyped in a separate editor that reports its end through the event queue, so commands such
 * as New, Delete, Record and OK call FinishEdit() first. Keys come from capture_ through OnKey().
 * Refresh() finishes by looking for a failed write, which reloads the model and tells the user.
 */
#include "macro/ui/CMacroProgramDialog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "macro/MacroItem.h"
#include "macro/ui/CLBEditorWnd.h"
#include "macro/ui/MacroKeyCapture.h"
#include "macro/ui/MacroManagerLayout.h"
#include "platform/Trace.h"
#include "skin/CBitmapBtn.h"
#include "skin/CExMenu.h"
#include "skin/CSkinScrollWnd.h"
#include "skin/SkinImages.h"
#include "skin/WindowDrag.h"

namespace brevak {

using namespace macro_layout;

namespace {

constexpr const char* kBackground = "/MacroManagement/MacroManagement.png";
constexpr const char* kScrollSprite = "ScrollBar.png";
const QColor kListText(109, 109, 109);
const QColor kLoopText(34, 24, 21);
const QColor kSelection(143, 32, 32);
constexpr int kRecordImageWidth = 122;
constexpr int kRecordImageHeight = 24;
constexpr int kTextHeight = 13;
constexpr int kSmallestTextHeight = 9;
constexpr int kLabelIndent = 6;  // clear of the red tick at the left of each label band
// The record button's caption: right of its left edge and clear of the lamp at its right end.
constexpr QRect kRecordCaption(5, 0, 99, 24);
// Refresh() gives up on a single line below this size and wraps the caption instead.
constexpr int kRecordCaptionFloor = 10;
constexpr int kDelayStepMs = 10;  // a delay's step for a client's increase and decrease

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Rebuilds a list only when its texts changed; a list that grew at its end (a recording) only
// gets the new items.
void SyncList(QListWidget* list, const std::vector<std::string>& items, int current)
{
    // Counts how many texts at the start agree. With A, B shown and A, B, C wanted, same reaches
    // 2, equal to count, and just C is added. With A, B, C shown and A, C wanted it stops at 1,
    // and the list is rebuilt. Clearing and selecting emit row changes, so callers must hold
    // refreshing_ set.
    const int count = list->count();
    int same = 0;
    while (same < count && same < static_cast<int>(items.size()) &&
           list->item(same)->text() == Q(items[static_cast<std::size_t>(same)]))
        ++same;
    if (same < count) {
        list->clear();
        same = 0;
    }
    const QFontMetrics metrics(list->font());
    for (std::size_t i = static_cast<std::size_t>(same); i < items.size(); ++i) {
        auto* item = new QListWidgetItem(Q(items[i]), list);
        // A name or key cut short in the narrow list is read whole in its tooltip.
        if (metrics.horizontalAdvance(item->text()) > list->viewport()->width() - 4)
            item->setToolTip(item->text());
    }
    // An index outside the list, such as -1, means no selection. Qt keeps the current item and the
    // selection apart, so both are dropped.
    if (current >= 0 && current < list->count()) {
        list->setCurrentRow(current);
        list->scrollToItem(list->item(current));
    } else {
        list->setCurrentItem(nullptr);
        list->clearSelection();
    }
}

// The largest size, from the font's own down, at which `text` fits `rect`: the long German and
// Chinese words must not be cut off in the fixed rectangles of the layout.
QFont FitFont(QFont font, const QRect& rect, int flags, const QString& text)
{
    // From a 13-pixel font the sizes 13, 12, 11 and 10 are tried. The loop ends before setting
    // kSmallestTextHeight itself, so 10 comes back when nothing fits, and the caller is not told;
    // Refresh() therefore measures its caption again.
    for (int px = font.pixelSize(); px > kSmallestTextHeight; --px) {
        font.setPixelSize(px);
        const QRect needed = QFontMetrics(font).boundingRect(rect, flags, text);
        if (needed.width() <= rect.width() && needed.height() <= rect.height())
            break;
    }
    return font;
}

void StyleList(QListWidget* list)
{
    list->setFrameShape(QFrame::NoFrame);
    // Clicks give the focus, tabbing does not: a list that gains the focus by other means
    // makes its first row current, which would select a macro nobody chose.
    list->setFocusPolicy(Qt::StrongFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An item's end says press or release: a long key name gives up its middle instead.
    list->setTextElideMode(Qt::ElideMiddle);
    // The lists lie on the picture that the dialog paints, so neither the viewport nor the base
    // colour may cover it.
    list->viewport()->setAutoFillBackground(false);
    QPalette palette = list->palette();
    // The inactive group gets the same colours, so the selected row looks the same when the window
    // is not the active one.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Text, kListText);
        palette.setColor(group, QPalette::Highlight, kSelection);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    list->setPalette(palette);
}

}  // namespace

CMacroProgramDialog::CMacroProgramDialog(SkinImages& skins, PrivateProfile& ini,
                                         std::string macroFilePath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      FocusableParts(this),
      skins_(skins),
      model_(ini, std::move(macroFilePath)),
      surface_(this)
{
    setObjectName(QStringLiteral("CMacroProgramDialog"));
    setModal(true);
    // Without tracking, move events would come just while a button is held, and mouseMoveEvent()
    // could not highlight the painted buttons.
    setMouseTracking(true);
    // The callbacks take the text before the caption, the reverse of QMessageBox.
    message_ = [](QWidget* owner, const QString& text, const QString& caption) {
        QMessageBox::warning(owner, caption, text);
    };
    ask_ = [](QWidget* owner, const QString& text, const QString& caption) {
        // Cancel is the default button, so pressing Enter without reading does not confirm;
        // anything but Ok counts as no.
        return QMessageBox::question(owner, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Ok;
    };
    drag_ = new WindowDrag(this);
    capture_ = new MacroKeyCapture(this);
    capture_->SetSink([this](const KeyEvent& event) { OnKey(event); });
    // The controls must exist first: SetLanguage() sets their fonts and ends in Refresh(), which
    // writes to each of them.
    BuildControls();
    SetLanguage(LanguageTable("EN"));
}

CMacroProgramDialog::~CMacroProgramDialog()
{
    // The recording is written like any other stop.
    model_.StopRecording();
}

void CMacroProgramDialog::BuildControls()
{
    names_ = new MacroItemList(*this, this);
    names_->setObjectName(QStringLiteral("NameList"));
    names_->setGeometry(kNameList);
    events_ = new MacroItemList(*this, this);
    events_->setObjectName(QStringLiteral("EventList"));
    events_->setGeometry(kEventList);
    const SkinBitmap sprite = skins_.BitmapFromImage(QString::fromLatin1(kScrollSprite));
    for (QListWidget* list : {names_, events_}) {
        StyleList(list);
        CSkinScrollWnd::Attach(list, sprite);
    }
    // Qt delivers a list's mouse presses to its viewport and its keys to the list itself, so both
    // are filtered, and eventFilter() tells them apart by the watched object.
    events_->viewport()->installEventFilter(this);
    names_->installEventFilter(this);
    events_->installEventFilter(this);

    loop_ = new QLineEdit(this);
    loop_->setObjectName(QStringLiteral("LoopField"));
    loop_->setGeometry(kLoopField);
    loop_->setFrame(false);
    loop_->setAlignment(Qt::AlignCenter);
    // Five characters that must be digits leave 99999 as the largest number that can be typed. The
    // pattern also accepts an empty field, which SetLoopText() then has to handle.
    loop_->setMaxLength(5);
    loop_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), loop_));
    QPalette palette = loop_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, kLoopText);
    loop_->setPalette(palette);

    record_ = new CBitmapBtn(kRecordButton, this, 0);
    record_->setObjectName(QStringLiteral("RecordButton"));
    const SkinBitmap normal = skins_.BitmapFromImage(u"\\skins/MacroManagement/Record-normal.png");
    const SkinBitmap over = skins_.BitmapFromImage(u"\\skins/MacroManagement/Record-over.png");
    record_->SetBitmaps(0, 0, kRecordImageWidth, kRecordImageHeight, normal, over, over, normal);
    record_->SetToggleMode(true);
    record_->SetAccessKind(CBitmapBtn::AccessKind::Toggle);
    recordCaption_ = new QLabel(record_);
    recordCaption_->setObjectName(QStringLiteral("RecordCaption"));
    recordCaption_->setGeometry(kRecordCaption);
    recordCaption_->setWordWrap(true);
    recordCaption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label covers most of the button, whose clicks would otherwise end in the label.
    recordCaption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette captionPalette = recordCaption_->palette();
    captionPalette.setColor(QPalette::WindowText, Qt::white);
    recordCaption_->setPalette(captionPalette);

    connect(names_, &QListWidget::currentRowChanged, this, &CMacroProgramDialog::OnNameRow);
    connect(names_, &QListWidget::itemDoubleClicked, this, &CMacroProgramDialog::OnNameDoubleClick);
    // A left press first clears pressChangedRow_ in eventFilter(). If the press moves the current
    // row, this handler runs first, sets the flag and counts the click; itemPressed then follows
    // and must not count it a second time.
    connect(events_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (refreshing_)
            return;
        pressChangedRow_ = true;
        OnItemClick(row);
    });
    // A click on the item that is selected already changes no row, yet counts as a click.
    connect(events_, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        // itemPressed comes for any mouse button, so the left one is asked for explicitly.
        if (!pressChangedRow_ && (QApplication::mouseButtons() & Qt::LeftButton))
            OnItemClick(events_->row(item));
    });
    // The second press of a double-click arrives as a double-click event and not as another press,
    // so it is counted here; for a delay item this can be the second click that opens the edit.
    connect(events_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnItemClick(events_->row(item)); });
    // textEdited follows typing and not setText(), so Refresh() and OnLoopEdited() can write to
    // the field without coming back here.
    connect(loop_, &QLineEdit::textEdited, this, &CMacroProgramDialog::OnLoopEdited);
    connect(record_, &CBitmapBtn::clicked, this, &CMacroProgramDialog::OnRecord);
}

void CMacroProgramDialog::SetLanguage(const LanguageTable& language)
{
    // Stored first, because T() reads its texts from language_.
    language_ = language;
    const std::string_view family = InterfaceFontFamily(language.LanguageCode());
    font_ = QFont(QString::fromUtf8(family.data(), static_cast<int>(family.size())));
    font_.setPixelSize(kTextHeight);
    loopFont_ = QFont(QStringLiteral("Arial"));
    loopFont_.setPixelSize(12);
    names_->setFont(font_);
    // Key names and delays are Latin text in every language; the Chinese face is too wide for
    // "Right Shift   Dn" in this list.
    QFont latin(QStringLiteral("Arial"));
    latin.setPixelSize(kTextHeight);
    events_->setFont(latin);
    loop_->setFont(loopFont_);
    const std::string& word = language.Text(TextId::TextMacroWord);
    // The model gets a usable word even when the language has no entry for it.
    model_.SetMacroWord(word.empty() ? std::string("Macro") : word);
    setWindowTitle(T(TextId::TextMacroTitle));
    names_->setAccessibleName(T(TextId::TextMacroSelect));
    events_->setAccessibleName(T(TextId::TextMacroSequence));
    loop_->setAccessibleName(T(TextId::TextMacroLoops));
    Refresh();
}

namespace {

// The painted parts in their part order, with what their click does. A check box's part takes
// in its caption, which its click reaches too: the focus mark frames both, and Tab reaches the
// options' column from the top.
struct PaintedPart {
    QRect rect;
    TextId name;
    void (CMacroProgramDialog::*press)();
};
// The position in this table is the part's index. DescribePart() takes 5 and 6 for the check
// boxes, so a new entry placed before them means changing the numbers there too.
const PaintedPart kPaintedParts[] = {
    {kClose, TextId::TextTipDialogClose, &CMacroProgramDialog::OnCancel},
    {kOk, TextId::TextMacroOk, &CMacroProgramDialog::OnOk},
    {kCancel, TextId::TextMacroCancel, &CMacroProgramDialog::OnCancel},
    {kNew, TextId::TextMacroNew, &CMacroProgramDialog::OnNew},
    {kDelete, TextId::TextMacroDelete, &CMacroProgramDialog::OnDelete},
    {kRecordDelayCheck.united(kRecordDelayText), TextId::TextMacroRecordDelay,
     &CMacroProgramDialog::OnRecordDelayCheck},
    {kLoopCheck.united(kLoopsLabel), TextId::TextMacroLoops, &CMacroProgramDialog::OnLoopCheck}};

}  // namespace

AccessiblePart CMacroProgramDialog::DescribePart(int index) const
{
    // The index is not checked here or in PressPart(); it must lie between 0 and 6.
    const PaintedPart& painted = kPaintedParts[index];
    AccessiblePart part;
    part.rect = painted.rect;
    part.name = T(painted.name);
    if (index >= 5) {
        part.role = QAccessible::CheckBox;
        part.checked = index == 5 ? model_.RecordDelay() : model_.LoopCheck();
    }
    return part;
}

bool CMacroProgramDialog::PressPart(int index)
{
    (this->*kPaintedParts[index].press)();
    return true;
}

void CMacroProgramDialog::SetButtonCaptions(const ButtonCaptions& captions)
{
    std::array<std::string, kButtonCaptionCount> copy;
    // The length comes from the source alone, so ButtonCaptions must not hold more than
    // kButtonCaptionCount entries.
    std::copy(captions.begin(), captions.end(), copy.begin());
    model_.SetButtonCaptions(copy);
}

void CMacroProgramDialog::SetStoredCaptions(std::vector<std::string> captions)
{
    model_.SetStoredCaptions(std::move(captions));
}

QString CMacroProgramDialog::T(TextId id) const
{
    return Q(language_.Text(id));
}

bool CMacroProgramDialog::Open()
{
    background_ = skins_.BitmapFromImage(QString::fromLatin1(kBackground));
    if (background_.isNull()) {
        // Without its picture the window would be blank and could not be closed.
        message_(parentWidget(), QStringLiteral("error"),
                 QStringLiteral("Macro Manager Dialog Load background image failed!!!"));
        return false;
    }
    setFixedSize(background_.size());
    // The window can be opened again after it was closed, so a highlight or drag left from the
    // last time is dropped before the model is loaded anew.
    hover_ = {};
    drag_->Cancel();
    model_.Open();
    Refresh();
    return true;
}

int CMacroProgramDialog::Run()
{
    // A failed Open() gives the same result as Cancel, so the caller has one case to treat:
    // nothing was confirmed.
    if (!Open())
        return Rejected;
    return exec();
}

void CMacroProgramDialog::EndAsCancel()
{
    // Does nothing on a hidden window; otherwise it takes the same path as the Cancel button,
    // including the end of a running edit and of the model's session.
    if (isVisible())
        reject();
}

// --- what the controls do ---

void CMacroProgramDialog::OnNew()
{
    FinishEdit();
    if (model_.New() == NewMacroResult::LimitReached) {
        // The message box blocks while this window stays in view, so the lists are brought up to
        // date before it opens.
        Refresh();
        message_(this, T(TextId::TextMacroLimit), T(TextId::TextMacroLimitCaption));
        return;
    }
    Refresh();
}

void CMacroProgramDialog::OnDelete()
{
    // A pending rename must reach the model before the name is read, or the question below would
    // show the old one.
    FinishEdit();
    const int selected = model_.SelectedName();
    // The question is put when a macro is selected. Without a valid selection the model is still
    // asked to delete, and its status decides what follows.
    if (selected >= 0 && selected < static_cast<int>(model_.Names().size()) &&
        !ask_(this, T(TextId::TextMacroDeleteQuestion).arg(Q(model_.Names()[selected])),
              T(TextId::TextMacroTitle)))
        return;
    const DeleteMacroResult result = model_.Delete();
    Refresh();
    if (result.status == DeleteMacroResult::InUse)
        message_(this, T(TextId::TextMacroInUse), T(TextId::TextMacroTitle));
}

void CMacroProgramDialog::OnOk()
{
    FinishEdit();
    model_.Ok();
    // Refresh() reports a failed write, so it runs while the window is still open and can own the
    // message.
    Refresh();
    accept();
}

void CMacroProgramDialog::OnCancel()
{
    reject();
}

void CMacroProgramDialog::reject()
{
    // The Cancel and close buttons, EndAsCancel() and a close from the window manager, which
    // QDialog turns into reject(), all meet here. The edit is finished with commit set even on
    // this path, so that the model has no edit open when Cancel() runs.
    FinishEdit();
    model_.Cancel();
    Refresh();
    QDialog::reject();
}

void CMacroProgramDialog::OnRecord()
{
    FinishEdit();
    // Keys typed into the window are always ours; the platform's grab only adds the desktop's
    // shortcuts, so recording does not depend on it.
    model_.PressRecord(true);
    // The same button starts and stops, so the model is asked which it was. A started recording
    // takes the focus to the window itself; left in the loop field, it would send the typed digits
    // there.
    if (model_.Recording())
        setFocus(Qt::OtherFocusReason);
    Refresh();
}

void CMacroProgramDialog::OnRecordDelayCheck()
{
    model_.ToggleRecordDelay();
    // Just the painted tick depends on this setting, so a repaint is enough.
    update();
}

void CMacroProgramDialog::OnLoopCheck()
{
    model_.ToggleLoopCheck();
    // The loop check can also change the loop field's text and whether it is enabled, which a
    // repaint alone would not show.
    Refresh();
}

void CMacroProgramDialog::OnMenuCommand(int id)
{
    switch (id) {
        case kMenuDelete:
            model_.DeleteItem();
            break;
        case kMenuInsertLeft:
            model_.InsertClick(MouseButton::Left);
            break;
        case kMenuInsertMiddle:
            model_.InsertClick(MouseButton::Middle);
            break;
        case kMenuInsertRight:
            model_.InsertClick(MouseButton::Right);
            break;
        case kMenuInsertDelay:
            model_.InsertDelay();
            break;
        default:
            // Id 0, which ShowMenu() returns when the menu is closed without a choice, ends here
            // and changes nothing.
            return;
    }
    Refresh();
}

void CMacroProgramDialog::StopRecording()
{
    // Called on every loss of activation and on hiding, so it leaves the controls alone unless a
    // recording is really running.
    if (!model_.Recording())
        return;
    model_.StopRecording();
    Refresh();
}

void CMacroProgramDialog::OnKey(const KeyEvent& event)
{
    model_.OnKey(event);
    // While recording, SyncList() finds the old texts unchanged and just appends, so refreshing on
    // each key does not rebuild the list.
    Refresh();
}

void CMacroProgramDialog::OnNameRow(int row)
{
    // SyncList() moves the current row itself, and clearing a list reports row -1. Without these
    // tests, showing the model would call back into it and start another Refresh().
    if (refreshing_ || row < 0)
        return;
    model_.SelectName(row);
    Refresh();
}

void CMacroProgramDialog::OnNameDoubleClick(QListWidgetItem* item)
{
    RenameName(names_->row(item));
}

void CMacroProgramDialog::RenameName(int row)
{
    if (row < 0 || row >= names_->count())
        return;
    // An earlier edit is closed before this one begins, since the model must have ended it before
    // BeginRename().
    FinishEdit();
    // Through the list, as the press before a double-click selects.
    names_->setCurrentRow(row);
    // Typing the name must not be recorded.
    model_.StopRecording();
    if (!model_.BeginRename(row)) {
        Refresh();
        return;
    }
    // The editor takes its place and its first text from the list item, so the list has to match
    // the model before the editor opens.
    Refresh();
    OpenEditor(names_, row, ListEditKind::MacroName);
}

// True means the model has a delay edit open, which the caller must see ended through
// EndDelayEdit(): SetDelay() does so directly, EditDelay() through the editor. The row is checked
// before anything is touched, so a wrong row leaves a running edit and a recording as they are. If
// the first ClickItem() opens the edit, the second is not made.
bool CMacroProgramDialog::StartDelayEdit(int row)
{
    const std::vector<std::string>& items = model_.Items();
    if (row < 0 || row >= static_cast<int>(items.size()) ||
        !IsDelayItem(items[static_cast<std::size_t>(row)]))
        return false;
    FinishEdit();
    model_.StopRecording();
    // The pointer's way in: a delay item chosen twice in a row opens its edit.
    if (!model_.ClickItem(row) && !model_.ClickItem(row)) {
        Refresh();
        return false;
    }
    return true;
}

void CMacroProgramDialog::EditDelay(int row)
{
    if (!StartDelayEdit(row))
        return;
    Refresh();
    OpenEditor(events_, row, ListEditKind::Delay);
}

bool CMacroProgramDialog::SetDelay(int row, double ms)
{
    // An infinite value or NaN is refused before StartDelayEdit(), so that no edit is left open
    // and nothing meaningless is rounded.
    if (!std::isfinite(ms) || !StartDelayEdit(row))
        return false;
    // Halves are rounded away from zero and the result is held in range: 12.5 becomes 13, -5
    // becomes 0, and the upper end is kMaxDelayMs.
    const long long clamped = std::clamp(std::llround(ms), 0LL, static_cast<long long>(kMaxDelayMs));
    // No editor is opened; the model gets the number as text, just as if it had been typed and
    // confirmed.
    model_.EndDelayEdit(std::to_string(clamped), true);
    Refresh();
    // Sent after the model and the list hold the new delay, so a client that reads the value in
    // answer gets the new one.
    NotifyPartChanged(events_, row, QAccessible::ValueChanged);
    return true;
}

void CMacroProgramDialog::OnItemClick(int row)
{
    if (refreshing_ || row < 0)
        return;
    if (!model_.ClickItem(row)) {
        Refresh();
        return;
    }
    // The digits typed into the editor must not be recorded as events of the macro.
    model_.StopRecording();
    Refresh();
    OpenEditor(events_, row, ListEditKind::Delay);
}

void CMacroProgramDialog::OnLoopEdited(const QString& text)
{
    // The model may answer with a text other than the one typed. The field is written just when
    // the two differ, because setText() would move the cursor to the end after each key.
    const QString shown = Q(model_.SetLoopText(text.toStdString()));
    if (shown != text)
        loop_->setText(shown);
    ReportWriteError();
}

void CMacroProgramDialog::OpenEditor(QListWidget* list, int row, ListEditKind kind)
{
    FinishEdit();
    auto* editor = new CLBEditorWnd(list, kind);
    // Connected before the edit opens. The item index and the list result are ignored:
    // OnEditEnded() gives the typed text to the model, and Refresh() then makes the list show what
    // the model made of it.
    connect(editor, &CLBEditorWnd::EditEnded, this,
            [this, kind](int, ListEditResult, const QString& text, bool commit) {
                OnEditEnded(kind, text, commit);
            });
    // When BeginEdit() fails, the editor has already arranged its own deletion and will announce
    // nothing, so it is not remembered.
    if (editor->BeginEdit(row, kind == ListEditKind::Delay))
        editor_ = editor;
}

// Runs on Escape as well, with commit false, because the model opened an edit of its own and must
// be told of its end either way.
void CMacroProgramDialog::OnEditEnded(ListEditKind kind, const QString& text, bool commit)
{
    if (kind == ListEditKind::MacroName) {
        model_.EndRename(text.toStdString(), commit);
    } else
        model_.EndDelayEdit(text.toStdString(), commit);
    Refresh();
}

void CMacroProgramDialog::FinishEdit()
{
    if (!editor_)
        return;
    // A rename set the macro's section aside: it must be written back before anything else
    // touches the file, and before the window goes.
    editor_->EndEdit(true);
    // EndEdit() only queues its announcement. Delivering it here makes OnEditEnded(), and the
    // Refresh() in it, run before this method returns, so callers go on with a model that knows
    // the result. It also covers an edit that has ended already but is not yet announced. The
    // editor's deletion is another kind of event and waits for the event loop.
    QCoreApplication::sendPostedEvents(editor_, QEvent::MetaCall);
}

int CMacroProgramDialog::ShowMenu(const QPoint& globalPos)
{
    // A set runMenu takes the place of the real menu; it must return one of the menu ids, or 0 for
    // no choice.
    if (runMenu)
        return runMenu(globalPos);
    CExMenu menu(&font_, this);
    menu.AppendItem(kMenuDelete, T(TextId::TextMacroDelete));
    menu.AppendItem(kMenuInsertLeft, T(TextId::TextMacroInsertLeft));
    menu.AppendItem(kMenuInsertMiddle, T(TextId::TextMacroInsertMiddle));
    menu.AppendItem(kMenuInsertRight, T(TextId::TextMacroInsertRight));
    menu.AppendItem(kMenuInsertDelay, T(TextId::TextMacroInsertDelay));
    const QAction* chosen = menu.exec(globalPos);
    return chosen ? CExMenu::IdOf(chosen) : 0;
}

// --- showing the model ---

void CMacroProgramDialog::Refresh()
{
    // Held while the controls are written, so that their row-change signals are not taken for
    // clicks.
    refreshing_ = true;
    SyncList(names_, model_.Names(), model_.SelectedName());
    SyncList(events_, model_.Items(), model_.SelectedItem());
    // Written just on a difference, so that a refresh in the middle of typing does not move the
    // cursor.
    if (loop_->text() != Q(model_.LoopText()))
        loop_->setText(Q(model_.LoopText()));
    loop_->setEnabled(model_.LoopFieldEnabled());
    const bool recording = model_.Recording();
    const QString caption =
        T(recording ? TextId::TextMacroStopRecording : TextId::TextMacroStartRecording);
    if (recordCaption_->text() != caption) {
        // One line when it fits at a readable size; two only for what cannot.
        const int line = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        QFont font = FitFont(font_, recordCaption_->rect(), line, caption);
        // FitFont() gives back its smallest size even when the text is still too long, so the
        // width is checked too. A caption that needs 110 pixels at size 10 exceeds the 99 of
        // kRecordCaption and is wrapped over two lines.
        const bool oneLine =
            font.pixelSize() >= kRecordCaptionFloor &&
            QFontMetrics(font).horizontalAdvance(caption) <= kRecordCaption.width();
        if (!oneLine)
            font = FitFont(font_, recordCaption_->rect(),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
        recordCaption_->setWordWrap(!oneLine);
        recordCaption_->setFont(font);
        recordCaption_->setText(caption);
        record_->setAccessibleName(caption);
    }
    record_->SetToggledOn(recording);
    capture_->SetRecording(recording);
    // Cleared before ReportWriteError(), which can call Refresh() again and open a message box;
    // user input after that must count.
    refreshing_ = false;
    update();
    ReportWriteError();
}

void CMacroProgramDialog::ReportWriteError()
{
    // The error is taken out of the model, so each one is reported once.
    const std::optional<IoResult> error = model_.TakeWriteError();
    if (!error)
        return;
    const int selected = model_.SelectedName();
    // The lists show what the file still holds.
    model_.Open();
    // Open() may bring back fewer names, so the old selection is limited to the last one: with 4
    // selected and three names left, row 2 is chosen.
    if (selected >= 0 && !model_.Names().empty())
        model_.SelectName(std::min(selected, static_cast<int>(model_.Names().size()) - 1));
    // Drops an error that the reload itself may have left. Otherwise the Refresh() below would
    // enter this method again with it.
    model_.TakeWriteError();
    Refresh();
    // The message comes last, because it blocks and the lists behind it should already show the
    // reloaded state.
    message_(this, T(TextId::TextMacroWriteFailed).arg(Q(model_.Path()), Q(error->error)),
             T(TextId::TextMacroTitle));
}

// --- painting ---

void CMacroProgramDialog::Draw(QPainter& painter)
{
    // Just the corner of the rectangle is used; the picture keeps its own size. An empty QRect
    // therefore means the window's top left corner, as for the background.
    const auto image = [&](const char* name, const QRect& at) {
        skins_.DrawSkinImage(painter, QString::fromLatin1(name), at.x(), at.y());
    };
    const auto text = [&](const QRect& r, int flags, TextId id) {
        const QString words = T(id);
        // Each text is fitted anew from font_, so a long word that needs a small size does not
        // shrink the texts after it.
        painter.setFont(FitFont(font_, r, flags, words));
        painter.drawText(r, flags, words);
    };
    image(kBackground, QRect());
    painter.setFont(font_);
    painter.setPen(Qt::white);
    text(kTitle, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, TextId::TextMacroTitle);
    image(hover_ == kClose ? "/macro-button-close-over.png" : "/macro-button-close-normal.png",
          kClose);
    const int label = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    text(kSelectLabel.adjusted(kLabelIndent, 0, 0, 0), label, TextId::TextMacroSelect);
    text(kSequenceLabel.adjusted(kLabelIndent, 0, 0, 0), label, TextId::TextMacroSequence);
    text(kOptionsLabel.adjusted(kLabelIndent, 0, 0, 0), label, TextId::TextMacroOptions);
    text(kRecordDelayText, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
         TextId::TextMacroRecordDelay);
    text(kLoopsLabel, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, TextId::TextMacroLoops);
    const auto check = [&](bool on, const QRect& at) {
        image(on ? "/MacroManagement/PaneMakingTick.png" : "/MacroManagement/Pane.png", at);
    };
    check(model_.RecordDelay(), kRecordDelayCheck);
    check(model_.LoopCheck(), kLoopCheck);
    const auto button = [&](const QRect& r, const char* normal, const char* over, TextId id) {
        // The hovered button is known by its rectangle alone, so no two buttons may share one.
        image(hover_ == r ? over : normal, r);
        text(r, Qt::AlignCenter | Qt::TextSingleLine, id);
    };
    const char* newNormal = "/MacroManagement/button-new-normal.png";
    const char* newOver = "/MacroManagement/button-new-over.png";
    const char* okNormal = "/MacroManagement/button-cancel-normal.png";
    const char* okOver = "/MacroManagement/button-cancel-over.png";
    button(kNew, newNormal, newOver, TextId::TextMacroNew);
    button(kDelete, newNormal, newOver, TextId::TextMacroDelete);
    button(kOk, okNormal, okOver, TextId::TextMacroOk);
    button(kCancel, okNormal, okOver, TextId::TextMacroCancel);
    // Drawn last, so that no button or text covers the focus mark.
    DrawPartFocus(painter);
}

QImage CMacroProgramDialog::Compose()
{
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn with
    // transparency.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    Draw(painter);
    // The first painter must let go of the image, since render() opens its own and an image takes
    // one painter at a time.
    painter.end();
    // Without the window-background flag, Qt does not fill the window's background over what
    // Draw() has just put into the picture.
    render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

void CMacroProgramDialog::paintEvent(QPaintEvent*)
{
    surface_.Paint([this](QPainter& painter) { Draw(painter); });
}

QString CMacroProgramDialog::RecordCaption() const
{
    return recordCaption_->text();
}

bool CMacroProgramDialog::IsHovering(const QRect& drawnButton) const
{
    return hover_ == drawnButton;
}

// --- mouse ---

void CMacroProgramDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // Unlike in kPaintedParts, a check box and its caption are separate targets here, so a gap
    // between the two does not react to the mouse.
    const struct {
        QRect rect;
        void (CMacroProgramDialog::*action)();
    } targets[] = {
        {kClose, &CMacroProgramDialog::OnCancel},
        {kOk, &CMacroProgramDialog::OnOk},
        {kCancel, &CMacroProgramDialog::OnCancel},
        {kNew, &CMacroProgramDialog::OnNew},
        {kDelete, &CMacroProgramDialog::OnDelete},
        {kRecordDelayCheck, &CMacroProgramDialog::OnRecordDelayCheck},
        {kRecordDelayText, &CMacroProgramDialog::OnRecordDelayCheck},
        {kLoopCheck, &CMacroProgramDialog::OnLoopCheck},
        {kLoopsLabel, &CMacroProgramDialog::OnLoopCheck},
    };
    for (const auto& target : targets) {
        if (target.rect.contains(at)) {
            (this->*target.action)();
            // At most one action runs for a press, even if rectangles were to overlap.
            break;
        }
    }
    // The window has no title bar: it moves when dragged from anywhere.
    drag_->Press(*event);
}

void CMacroProgramDialog::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Stays null when the pointer is over no button, which is also how hover_ says that nothing is
    // highlighted.
    QRect now;
    for (const QRect& r : {kOk, kCancel, kNew, kDelete, kClose}) {
        if (r.contains(at))
            now = r;
    }
    if (now != hover_) {
        // Just the button left and the button entered are repainted, not the whole window;
        // updating a null rectangle does nothing.
        update(hover_);
        update(now);
        hover_ = now;
    }
}

void CMacroProgramDialog::leaveEvent(QEvent* event)
{
    // No move event follows once the pointer is outside, so the highlight would otherwise stay on.
    if (!hover_.isNull()) {
        update(hover_);
        hover_ = {};
    }
    QDialog::leaveEvent(event);
}

bool CMacroProgramDialog::event(QEvent* event)
{
    // The painted buttons say what they are; the close button has no caption of its own.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const struct {
            QRect rect;
            TextId text;
        } tips[] = {{kClose, TextId::TextTipDialogClose},
                    {kOk, TextId::TextMacroOk},
                    {kCancel, TextId::TextMacroCancel},
                    {kNew, TextId::TextMacroNew},
                    {kDelete, TextId::TextMacroDelete},
                    {kLoopsLabel, TextId::TextMacroLoops},
                    {kRecordDelayText, TextId::TextMacroRecordDelay}};
        for (const auto& tip : tips) {
            if (tip.rect.contains(help->pos())) {
                // Given the rectangle, Qt hides the tip as soon as the pointer leaves that button.
                QToolTip::showText(help->globalPos(), T(tip.text), this, tip.rect);
                return true;
            }
        }
        QToolTip::hideText();
        // Ignoring the event tells Qt that there is no tip at this place.
        event->ignore();
        return true;
    }
    return QDialog::event(event);
}

bool CMacroProgramDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == names_ || watched == events_) {
        auto* list = static_cast<QListWidget*>(watched);
        if (event->type() == QEvent::KeyPress)
            return OnListKey(list, *static_cast<QKeyEvent*>(event));
        // The Menu key's own context-menu event: the key has opened the menu already.
        if (event->type() == QEvent::ContextMenu)
            return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        return QDialog::eventFilter(watched, event);
    }
    if (watched != events_->viewport())
        return QDialog::eventFilter(watched, event);
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::LeftButton) {
        // Reset before the list handles the press, which is why false is returned: the row change
        // and itemPressed that may follow read this flag.
        pressChangedRow_ = false;
        return false;
    }
    if (press->button() != Qt::RightButton)
        return false;
    // The menu acts on the selected item; the right button does not select.
    OpenContextMenu(press->globalPosition().toPoint());
    // The press is kept from the list, which would otherwise move the selection to the item under
    // the pointer.
    return true;
}

void CMacroProgramDialog::OpenContextMenu(const QPoint& globalPos)
{
    FinishEdit();
    const bool allowed = model_.BeginContextMenu();
    // Refreshed even when the menu is refused, because the finished edit or BeginContextMenu() may
    // have changed what the lists must show.
    Refresh();
    if (allowed)
        OnMenuCommand(ShowMenu(globalPos));
}

QPoint CMacroProgramDialog::ItemMenuPosition() const
{
    const int row = model_.SelectedItem();
    // Without a selected item the menu opens at the top left corner of the list.
    if (row < 0 || row >= events_->count())
        return events_->viewport()->mapToGlobal(QPoint(0, 0));
    // The item must be scrolled into view before it is measured, or the menu could open outside
    // the visible part of the list.
    events_->scrollToItem(events_->item(row));
    return events_->viewport()->mapToGlobal(events_->visualItemRect(events_->item(row)).bottomLeft());
}

bool CMacroProgramDialog::OnListKey(QListWidget* list, const QKeyEvent& key)
{
    const bool menuKey = key.key() == Qt::Key_Menu ||
                         (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
    if (list == events_ && menuKey) {
        OpenContextMenu(ItemMenuPosition());
        return true;
    }
    // Returning false hands any other key to the list, so arrow keys still move the row.
    if (key.key() != Qt::Key_F2 || key.modifiers() != Qt::NoModifier)
        return false;
    // With no current row both calls get -1, which RenameName() and StartDelayEdit() turn away.
    if (list == names_)
        RenameName(names_->currentRow());
    else
        EditDelay(events_->currentRow());
    return true;
}

// --- the lists' items to assistive technology ---

QString CMacroProgramDialog::RenameAction()
{
    // A fixed identifier that DoItemAction() compares with, so it must not be translated;
    // ItemActionName() supplies the text shown to the user.
    return QStringLiteral("Rename");
}

QStringList CMacroProgramDialog::ItemActions(const QListWidget* list, int row) const
{
    if (list == names_ && row >= 0)
        return {RenameAction()};
    // The row is not tested, so the menu is offered even with row -1, for instance on an empty
    // event list; it needs a selected macro instead.
    if (list == events_ && model_.SelectedName() >= 0)
        return {QAccessibleActionInterface::showMenuAction()};
    return {};
}

void CMacroProgramDialog::DoItemAction(QListWidget* list, int row, const QString& action)
{
    if (list == names_ && action == RenameAction()) {
        RenameName(row);
        return;
    }
    if (list != events_ || action != QAccessibleActionInterface::showMenuAction())
        return;
    // The menu is for the item it was asked on, as the Menu key's is for the current one.
    if (row >= 0 && row != events_->currentRow())
        events_->setCurrentRow(row);
    // The row change above has gone through OnItemClick() into the model, where ItemMenuPosition()
    // and the menu commands look for the item to act on.
    OpenContextMenu(ItemMenuPosition());
}

QString CMacroProgramDialog::ItemActionName(const QString& action) const
{
    return action == RenameAction() ? T(TextId::TextAccRename) : action;
}

std::optional<AccessibleValue> CMacroProgramDialog::ItemValue(const QListWidget* list,
                                                              int row) const
{
    const std::vector<std::string>& items = model_.Items();
    if (list != events_ || row < 0 || row >= static_cast<int>(items.size()))
        return std::nullopt;
    const std::string& item = items[static_cast<std::size_t>(row)];
    if (!IsDelayItem(item))
        return std::nullopt;
    // The number the item shows; none reads as 0, as its edit does.
    int ms = 0;
    // Reads the digits at the start and stops at the first other character, so a text that begins
    // with 50 gives 50. Without leading digits, ms keeps its 0.
    std::from_chars(item.data(), item.data() + item.size(), ms);
    return AccessibleValue{static_cast<double>(ms), 0, kMaxDelayMs, kDelayStepMs};
}

void CMacroProgramDialog::SetItemValue(QListWidget* list, int row, double value)
{
    // Just the event list has values. SetDelay() checks the row and the number itself, so a wrong
    // one changes nothing.
    if (list == events_)
        SetDelay(row, value);
}

// --- activation, keys ---

void CMacroProgramDialog::changeEvent(QEvent* event)
{
    // Nothing is recorded while the user cannot see the window record it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        StopRecording();
    QDialog::changeEvent(event);
}

void CMacroProgramDialog::hideEvent(QHideEvent* event)
{
    StopRecording();
    // StopRecording() returns early when the model is not recording and then does not reach the
    // capture, so that is switched off here in any case.
    capture_->SetRecording(false);
    QDialog::hideEvent(event);
}

void CMacroProgramDialog::keyPressEvent(QKeyEvent* event)
{
    // Neither Enter nor Esc closes the window; the key filter keeps them from the controls.
    event->accept();
}

}  // namespace brevak
