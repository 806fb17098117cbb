// A macro manager over an in-memory data folder, with the real skins, for the window tests.
#pragma once

#include <QListWidget>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "macro/MacroFile.h"
#include "macro/ui/CMacroProgramDialog.h"
#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "skin/SkinImages.h"

namespace brevak::test {

using Names = std::vector<std::string>;
using Items = std::vector<std::string>;

class ManagerFixture {
public:
    static constexpr const char* kFolder = "/data/";
    static constexpr const char* kPath = "/data/record.ini";

    ManagerFixture();
    ~ManagerFixture();

    // Each name with the given items (loop count 1).
    void SetMacros(const Names& names, const Items& items = {"A   Dn", "A   Up"});
    // Makes the window, opens it on the file and shows it active.
    bool Open(const char* language = "EN");

    Names FileNames();
    Items FileItems(const std::string& name);
    std::string FileValue(const std::string& section, const std::string& key);

    // A key as the keyboard delivers it to the window's focused control.
    void Key(bool press, int qtKey, quint32 keysym, quint32 scanCode, bool autoRepeat = false);
    void Click(QListWidget* list, int row);
    void DoubleClick(QListWidget* list, int row);
    void RightClick(QListWidget* list);
    void ClickAt(const QRect& drawn);

    MemoryFileSystem fs;
    PrivateProfile ini{fs};
    SkinImages skins;
    std::unique_ptr<CMacroProgramDialog> dialog;
    // What the window told the user: "caption|text".
    QStringList messages;
    QStringList questions;  // "caption|text"
    bool askAnswer = true;
    // The command the next context menu returns; what it offered last.
    int menuChoice = 0;
    int menusShown = 0;
    int64_t nowMs = 1000;
};

QStringList Texts(const QListWidget* list);

}  // namespace brevak::test
