/*
 * Builds and runs the file dialogs for saving and loading a profile, and reduces the answer to a
 * path and a flag for the chosen filter. ChooseProfileFile runs what MakeProfileFileDialog sets
 * up, and ChoiceIsDocument interprets the result. FileNameForProfile stands apart and turns a
 * profile name into a usable file name.
 */
#include "app/ProfileFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include "exchange/ProfileJsonImport.h"

namespace brevak {

QFileDialog* MakeProfileFileDialog(QWidget* owner, bool save, const QString& start,
                                   const LanguageTable& language)
{
    const auto text = [&language](TextId id) { return QString::fromStdString(language.Text(id)); };
    const QString caption = text(save ? TextId::TextProfileSave : TextId::TextProfileLoad);
    auto* dialog = new QFileDialog(owner, caption);
    dialog->setObjectName(save ? QStringLiteral("ProfileSaveDialog")
                               : QStringLiteral("ProfileLoadDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save asks before replacing a file; Load takes only existing files.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The order matters: ChooseProfileFile recognises the document's filter by its index, 1.
    dialog->setNameFilters(
        {text(TextId::TextProfileFilterPair), text(TextId::TextProfileFilterJson)});
    // A start of "/tmp/Fast" opens /tmp with "Fast" filled in.
    const QFileInfo info(start);
    dialog->setDirectory(info.absolutePath());
    dialog->selectFile(info.fileName());
    dialog->setLabelText(QFileDialog::LookIn, text(TextId::TextFileDialogLookIn));
    dialog->setLabelText(QFileDialog::FileName, text(TextId::TextFileDialogName));
    dialog->setLabelText(QFileDialog::FileType, text(TextId::TextFileDialogType));
    dialog->setLabelText(QFileDialog::Accept, caption);
    dialog->setLabelText(QFileDialog::Reject, text(TextId::TextCancel));
    return dialog;
}

ProfileFileChoice ChooseProfileFile(QWidget* owner, bool save, const QString& start,
                                    const LanguageTable& language)
{
    // The owner deletes its child dialog, which can happen inside exec(); the QPointer then turns
    // null.
    QPointer<QFileDialog> dialog = MakeProfileFileDialog(owner, save, start, language);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The owner may have gone while the dialog ran.
    if (!dialog)
        return {};
    ProfileFileChoice choice;
    if (accepted && !dialog->selectedFiles().isEmpty())
        choice = {dialog->selectedFiles().constFirst(),
                  dialog->selectedNameFilter() == dialog->nameFilters().value(1)};
    // Without this, each closed dialog would stay until its owner is destroyed.
    delete dialog.data();
    return choice;
}

bool ChoiceIsDocument(const ProfileFileChoice& choice)
{
    // Either sign is enough: "Fast" under the document's filter counts too.
    return choice.json || IsJsonProfileName(QFileInfo(choice.path).fileName().toStdString());
}

QString FileNameForProfile(const QString& profileName)
{
    QString name;
    // Replacing comes before trimming, so "A/B" gives "A_B" and a trailing tab stays as "_".
    for (const QChar c : profileName)
        name += c == u'/' || c.category() == QChar::Other_Control ? u'_' : c;
    name = name.trimmed().left(200);
    // A name of spaces only is empty by now; "." and ".." would mean folders.
    return name.isEmpty() || name == u"." || name == u".." ? QStringLiteral("Profile") : name;
}

}  // namespace brevak
