// The rules window: which profile line each application takes when it comes to the front, the
// line for the others, on/off, notifications, and where the application in front comes from.
// It edits a copy; the caller saves Rules() after OK.
#pragma once

#include <QDialog>
#include <QStringList>

#include "profile/AppRules.h"
#include "profile/LanguageTable.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

namespace brevak {

struct AppRulesDialogData {
    AppRules rules;
    QStringList profiles;  // the profile list's names, line order
    QStringList seenApps;  // applications seen in front, offered by Add
    QString backend;       // how the focus is followed, in the user's words
    QString readFailure;   // why apps.ini cannot be read; then the window changes nothing
    bool followed = true;  // false: nothing follows this desktop's focus by itself
};

class AppRulesDialog : public QDialog {
    Q_OBJECT
public:
    AppRulesDialog(const LanguageTable& language, AppRulesDialogData data,
                   QWidget* parent = nullptr);

    AppRules Rules() const { return rules_; }

    // For tests: adds or changes the rule as the Add button does; false with the reason shown.
    bool AddRule(const QString& app, int line);
    void RemoveRow(int row);
    QTableWidget* Table() const { return table_; }
    QString ErrorText() const;
    // The entries of the file that no switch uses, one line each, as the window lists them.
    QString UnusableText() const;
    // False when the file could not be read: OK is off, and nothing is saved.
    bool MaySave() const { return data_.readFailure.isEmpty(); }

private:
    QString T(TextId id) const { return QString::fromStdString(language_.Text(id)); }
    QString LineText(int line) const;
    void FillTable();
    void OnAdd();

    const LanguageTable& language_;
    AppRulesDialogData data_;
    AppRules rules_;
    QCheckBox* follow_ = nullptr;
    QCheckBox* notify_ = nullptr;
    QTableWidget* table_ = nullptr;
    QComboBox* app_ = nullptr;
    QComboBox* line_ = nullptr;
    QComboBox* default_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* unusable_ = nullptr;
};

}  // namespace brevak
