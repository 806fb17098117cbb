// How brevakctl names the focus backend: one word and its state in a sentence.
#pragma once

#include <QString>
#include <utility>

namespace brevak::cli {

// The running program's backend when it answers (its FocusBackend is "word: state"; `reported`
// is that text when the program already gave it), else what a start in this session would take.
std::pair<QString, QString> FocusBackendWords(QString reported = {});

}  // namespace brevak::cli
