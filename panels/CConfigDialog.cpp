#include "panels/CConfigDialog.h"

#include <QAction>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include "skin/CBitmapBtn.h"
#include "skin/CExMenu.h"
#include "skin/SkinImages.h"

namespace brevak {

namespace {

const QColor kListText(250, 250, 250);
const QColor kListBackground(40, 40, 40);
const QColor kSelection(143, 32, 32);

}  // namespace

CConfigDialog::CConfigDialog(std::unique_ptr<ProfileListSession> session,
                             const LanguageTable& language, SkinImages& skins,
                             const SkinBitmap& background, MessageFn showMessage, QWidget* parent)
    : QWidget(parent),
      FocusableParts(this),
      session_(std::move(session)),
      language_(language),
      skins_(skins),
      background_(background),
      showMessage_(std::move(showMessage))
{
    setObjectName(QStringLiteral("CConfigDialog"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(background_.isNull() ? QSize(263, 600) : background_.size());

    font_ = QFont(QString::fromUtf8(InterfaceFontFamily(language_.LanguageCode()).data()));
    font_.setPixelSize(13);
    font_.setWeight(QFont::Normal);
    font_.setStyleHint(QFont::SansSerif);

    close_ = new CBitmapBtn(kCloseRect, this, 2);
    close_->setObjectName(QStringLiteral("ConfigClose"));
    const SkinBitmap closeNormal = skins_.BitmapFromImage(u"/button-close-normal.png");
    const SkinBitmap closeOver = skins_.BitmapFromImage(u"/button-close-over.png");
    close_->SetBitmaps(0, 0, kCloseRect.width(), kCloseRect.height(), closeNormal,
                       closeOver.isNull() ? closeNormal : closeOver, closeNormal, closeNormal);
    connect(close_, &QAbstractButton::clicked, this, &CConfigDialog::OnCloseButton);
    close_->setToolTip(T(TextId::TextTipDialogClose));
    setAccessibleName(T(TextId::TextProfileListTitle));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ProfileList"));
    list_->setGeometry(kListRect);
    list_->setFont(font_);
    list_->setFrameShape(QFrame::NoFrame);
    // Reached by Tab, where the arrows move the selection; a click keeps its own rules.
    list_->setFocusPolicy(Qt::TabFocus);
    list_->setAccessibleName(T(TextId::TextProfileListTitle));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    list_->setUniformItemSizes(true);
    list_->setContextMenuPolicy(Qt::PreventContextMenu);
    QPalette palette = list_->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, kListBackground);
        palette.setColor(group, QPalette::Text, kListText);
        palette.setColor(group, QPalette::Highlight, kSelection);
        palette.setColor(group, QPalette::HighlightedText, kListText);
    }
    list_->setPalette(palette);
    list_->viewport()->installEventFilter(this);
    ShowNames();
    // A line selected by the keyboard or through assistive technology is the line the panel
    // acts on, as one selected by a click.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = list_->selectedItems();
        const int row = chosen.size() == 1 ? list_->row(chosen.front()) : -1;
        if (row >= 0 && row != session_->Selected())
            session_->Select(row);
    });
}

AccessiblePart CConfigDialog::DescribePart(int index) const
{
    AccessiblePart part;
    part.rect = index == 0 ? kNewRect : kDeleteRect;
    part.name = T(index == 0 ? TextId::TextProfileNew : TextId::TextProfileDelete);
    return part;
}

void CConfigDialog::ShowSelected(int row)
{
    if (row >= 0)
        list_->setCurrentRow(row);
    else
        list_->clearSelection();
}

CConfigDialog::~CConfigDialog() = default;

QString CConfigDialog::T(TextId id) const
{
    return QString::fromStdString(language_.Text(id));
}

void CConfigDialog::ShowNames()
{
    list_->clear();
    for (const std::string& name : session_->Names()) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), list_);
        // The whole name stays readable where the line elides it.
        item->setToolTip(item->text());
    }
    ShowSelected(session_->Selected());
}

// Without a message function the text is dropped and the caller carries on.
void CConfigDialog::Warn(const QString& text)
{
    if (showMessage_)
        showMessage_(text, T(TextId::TextProfileWarning));
}

void CConfigDialog::ReportFailure()
{
    // arg() puts the session's error text in place of the marker in the translated sentence.
    Warn(
        T(TextId::TextProfileFilesFailed).arg(QString::fromStdString(session_->LastError().error)));
}

void CConfigDialog::OnNew()
{
    // At the limit the session reports Full; the list is left as it is and only the warning
    // appears.
    if (session_->New(language_.Text(TextId::TextNewProfileName)) == ListEdit::Full) {
        Warn(T(TextId::TextProfileLimit));
        return;
    }
    ShowNames();
}

// Deletes the selected profile, but keeps the last remaining one. The range check also protects
// the access to names[line] for the question.
void CConfigDialog::OnDelete()
{
    const int line = session_->Selected();
    const auto& names = session_->Names();
    if (names.size() <= 1 || line < 0 || line >= static_cast<int>(names.size()))
        return;
    // Its files go for good.
    if (confirmDelete_ && !confirmDelete_(QString::fromStdString(names[line])))
        return;
    // Delete reports through this flag whether the active profile was the one removed.
    bool activeRemoved = false;
    const ListEdit result = session_->Delete(activeRemoved);
    if (result == ListEdit::Nothing)
        return;
    // The list is refreshed before a failure is reported, so it already shows the session's state
    // behind the message. A failed deletion does not end the method: the signal below still goes
    // out if the active profile was removed, and it carries the line selected after the deletion.
    ShowNames();
    if (result == ListEdit::Failed)
        ReportFailure();
    if (activeRemoved)
        emit activeProfileRemoved(session_->Selected());
}

void CConfigDialog::OnCopy()
{
    const ListEdit result = session_->Copy(language_.Text(TextId::TextProfileCopy));
    // Unlike in OnNew, the list is rebuilt even after the warning about the limit.
    if (result == ListEdit::Full)
        Warn(T(TextId::TextProfileLimit));
    ShowNames();
    if (result == ListEdit::Failed)
        ReportFailure();
}

void CConfigDialog::OnEdit()
{
    if (session_->Selected() >= 0)
        BeginRename(session_->Selected());
}

// Carries out a command of the context menu on the line the session has selected.
void CConfigDialog::OnCommand(int command)
{
    const int selected = session_->Selected();
    switch (command) {
        case kDelete:
            OnDelete();
            break;
        case kEdit:
            OnEdit();
            break;
        case kCopy:
            OnCopy();
            break;
        case kLoad:
        case kSave:
            // Loading and saving are left to the receiver of the signal, with code 0 for load and
            // 1 for save. Without a selected line nothing is sent.
            if (!session_->Names().empty() && selected >= 0)
                emit profileAction(command == kLoad ? 0 : 1, selected);
            break;
        case kExtra:
            if (extraCommand_)
                extraCommand_();
            break;
        default:
            break;
    }
}

// Asks mayClose_ first, and a refusal leaves the session untouched. Nothing here hides the panel;
// the receiver of profileAction learns of the closing through the action and line that Close()
// returned.
void CConfigDialog::OnCloseButton()
{
    const int count = static_cast<int>(session_->Names().size());
    const int selected = session_->Selected();
    if (mayClose_ && !mayClose_(selected >= 0 && selected < count ? selected : 0))
        return;
    const ProfileListSession::CloseAction action = session_->Close();
    if (!session_->LastError())
        ReportFailure();
    // Sent even when a failure has just been reported.
    emit profileAction(action.action, action.line);
}

// The first click on a line selects it, and a click on the line already selected starts renaming.
// No time limit applies between the two.
void CConfigDialog::OnLineClicked(int row)
{
    if (row < 0 || row >= static_cast<int>(session_->Names().size()))
        return;
    if (row == session_->Selected()) {
        BeginRename(row);
        return;
    }
    // The session takes the new line first, since the next click is compared with its selection
    // and not with the list's.
    session_->Select(row);
    list_->setCurrentRow(row);
}

void CConfigDialog::RunContextMenu(QPoint globalPos, int row)
{
    const int before = session_->Selected();
    if (row >= 0 && row < static_cast<int>(session_->Names().size()) && row != before) {
        session_->Select(row);
        ShowSelected(row);
    }
    CExMenu menu(&font_, this);
    menu.setObjectName(QStringLiteral("ProfileListMenu"));
    const std::pair<int, TextId> items[] = {{kDelete, TextId::TextProfileDelete},
                                            {kEdit, TextId::TextProfileEdit},
                                            {kCopy, TextId::TextProfileCopy},
                                            {kLoad, TextId::TextProfileLoad},
                                            {kSave, TextId::TextProfileSave}};
    for (const auto& [id, text] : items) menu.AppendItem(id, T(text));
    if (extraCommand_) {
        menu.AppendItem(CExMenu::kSeparatorId, {});
        menu.AppendItem(kExtra, extraText_);
    }
    if (QAction* chosen = menu.exec(globalPos)) {
        OnCommand(CExMenu::IdOf(chosen));
        return;
    }
    if (session_->Selected() != before) {
        if (before >= 0)
            session_->Select(before);
        else
            session_->ClearSelection();
        ShowSelected(before);
    }
}

bool CConfigDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != list_->viewport())
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return QWidget::eventFilter(watched, event);
    // The list's own selection handling would fight the rule of the second click.
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
        return true;
    if (mouse->button() == Qt::RightButton) {
        const QModelIndex index = list_->indexAt(mouse->position().toPoint());
        RunContextMenu(mouse->globalPosition().toPoint(), index.isValid() ? index.row() : -1);
    } else if (mouse->button() == Qt::LeftButton) {
        const QModelIndex index = list_->indexAt(mouse->position().toPoint());
        if (index.isValid())
            OnLineClicked(index.row());
    }
    return true;
}

// New and Delete have no widgets of their own, so the press is compared with the rectangles
// paintEvent draws them in. They act on the press, not on the release.
void CConfigDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (kNewRect.contains(at))
        OnNew();
    else if (kDeleteRect.contains(at))
        OnDelete();
}

void CConfigDialog::paintEvent(QPaintEvent*)
{
    QImage picture = SurfaceForRatio(size(), devicePixelRatioF(), kListBackground);
    QPainter p(&picture);
    DrawLoadedImage(p, background_, 0, 0);
    p.setFont(font_);
    p.setPen(Qt::white);
    // Longer titles than the documented 70 pixels run on towards the close button.
    p.drawText(QRect(10, 0, kCloseRect.left() - 14, 31), Qt::AlignLeft | Qt::AlignVCenter,
               T(TextId::TextProfileListTitle));
    const auto button = [&](const QRect& r, const char16_t* icon, TextId word) {
        skins_.DrawSkinImage(p, icon, r.left() + 14, r.top() + 7);
        p.drawText(QRect(r.left() + 30, r.top(), r.width() - 30, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, T(word));
    };
    button(kNewRect, u"/Config/New-Config.png", TextId::TextProfileNew);
    button(kDeleteRect, u"/Config/Del-Config.png", TextId::TextProfileDelete);
    DrawPartFocus(p);
    p.end();
    QPainter(this).drawImage(0, 0, picture);
}

}  // namespace brevak
