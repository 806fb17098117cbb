// Renaming a line in place.
#include <QListWidget>

#include "macro/ui/CLBEditorWnd.h"
#include "panels/CConfigDialog.h"

namespace brevak {

void CConfigDialog::BeginRename(int row)
{
    auto* editor = new CLBEditorWnd(list_, ListEditKind::ProfileName);
    editor->setObjectName(QStringLiteral("ProfileNameEditor"));
    connect(editor, &CLBEditorWnd::EditEnded, this,
            [this](int index, ListEditResult result, const QString& text, bool) {
                // The line shows the name as the list file will hold it (or the old one when
                // the rule refused the new name).
                if (result.outcome == ListEditOutcome::Replaced)
                    session_->Rename(index, text.toStdString());
                ShowNames();
            });
    editor->BeginEdit(row, false);
}

}  // namespace brevak
