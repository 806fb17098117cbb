// An edit field laid over one item of a list for retyping it in place; the rule of its edit kind
// decides what reaches the list, and the opener learns of the end through EditEnded.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include "macro/ListEditRules.h"

class QListWidget;

namespace brevak {

class CLBEditorWnd : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kControlId = 1;

    // Always made with new by its opener; it becomes a child of the list's viewport and deletes
    // itself once its edit has ended, or at once when BeginEdit fails.
    CLBEditorWnd(QListWidget* ownerList, ListEditKind kind);
    ~CLBEditorWnd() override;

    // Opens over item `index` with its text selected and the focus; until the edit ends, a
    // press anywhere else in the program ends it and goes no further. False, announcing
    // nothing, when the index is outside the list: the editor is then deleted.
    bool BeginEdit(int index, bool digitsOnly);

    // The first end applies the kind's rule to the list on commit (the edited item is selected
    // afterwards unless cancelled) and announces the end; later ends do nothing.
    void EndEdit(bool commit);

    int ItemIndex() const { return itemIndex_; }
    ListEditKind Kind() const { return kind_; }
    bool Ended() const { return ended_; }

signals:
    // Once per opened edit, whatever the outcome, delivered after the event that ended it has
    // been handled: the item's index, what the rule did to the list, the text as typed and
    // whether the edit was committed. The editor is deleted right after.
    void EditEnded(int itemIndex, brevak::ListEditResult result, const QString& text, bool commit);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ListEditResult ApplyRule(const QString& text);

    QPointer<QListWidget> list_;
    ListEditKind kind_;
    int itemIndex_ = -1;
    bool ended_ = false;
};

}  // namespace brevak
