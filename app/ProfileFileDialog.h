// The profile panel's Save and Load dialogs: the pair's filter and the profile document's, in
// the program's language, opening in a folder of the user's with the profile's name offered.
#pragma once

#include <QString>
#include <utility>

#include "profile/LanguageTable.h"

class QFileDialog;
class QWidget;

namespace brevak {

// What the user chose in a Save or Load dialog; an empty path is Cancel.
struct ProfileFileChoice {
    ProfileFileChoice(QString chosen = {}, bool document = false)
        : path(std::move(chosen)), json(document)
    {
    }
    QString path;
    bool json = false;  // the document's filter was chosen
};

// The dialog for Save (`save`) or Load, starting at `start` (a folder and a file name), not
// shown yet. Qt's own dialog: the desktop's would speak the desktop's language.
QFileDialog* MakeProfileFileDialog(QWidget* owner, bool save, const QString& start,
                                   const LanguageTable& language);

// Runs that dialog to its end.
ProfileFileChoice ChooseProfileFile(QWidget* owner, bool save, const QString& start,
                                    const LanguageTable& language);

// Whether a choice means the profile document: its filter, or a name ending in ".json".
bool ChoiceIsDocument(const ProfileFileChoice& choice);

// A profile name as a file name: no folder separators or control characters.
QString FileNameForProfile(const QString& profileName);

}  // namespace brevak
