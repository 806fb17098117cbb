#include "exchange/StrictJson.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <set>
#include <vector>

namespace brevak {
namespace {

// The text of a string token whose opening quote is at `at`; `at` ends past its closing quote.
// Only called on text the parser accepted, so the token is well formed.
std::string StringToken(std::string_view text, std::size_t& at)
{
    const std::size_t start = at++;
    bool escaped = false;
    while (at < text.size()) {
        const char c = text[at++];
        if (c == '\\') {
            escaped = true;
            ++at;
        } else if (c == '"') {
            break;
        }
    }
    const std::string_view token = text.substr(start, at - start);
    if (!escaped)
        return std::string(token.substr(1, token.size() - 2));
    // Escapes ("\u0061" is "a") are decoded by the parser itself, so keys compare as Qt sees them.
    const QByteArray wrapped = "[" + QByteArray(token.data(), static_cast<qsizetype>(token.size())) + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0).toString().toStdString();
}

// The first key held twice by one object, as a key path ("dpi/standard"); empty when none.
std::string DuplicateKey(std::string_view text)
{
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string name;  // the key or position this value sits under
        int position = 0;
    };
    std::vector<Level> stack;
    std::string pendingKey;
    bool expectKey = false;
    const auto path = [&stack](const std::string& last) {
        std::string p;
        for (std::size_t i = 1; i < stack.size(); ++i) p += stack[i].name + "/";
        return p + last;
    };
    const auto childName = [&]() {
        if (stack.empty())
            return std::string();
        Level& top = stack.back();
        return top.object ? pendingKey : std::to_string(++top.position);
    };
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '"') {
            std::string s = StringToken(text, at);
            if (expectKey && !stack.empty() && stack.back().object) {
                if (!stack.back().keys.insert(s).second)
                    return path(s);
                pendingKey = std::move(s);
                expectKey = false;
            }
            continue;
        }
        if (c == '{' || c == '[') {
            std::string name = childName();
            stack.push_back({c == '{', {}, std::move(name)});
            expectKey = c == '{';
        } else if (c == '}' || c == ']') {
            if (!stack.empty())
                stack.pop_back();
        } else if (c == ',') {
            expectKey = !stack.empty() && stack.back().object;
        }
        ++at;
    }
    return {};
}

}  // namespace

bool ReadStrictJsonObject(std::string_view bytes, QJsonObject& out, std::string& why)
{
    if (bytes.size() > kMaxDocumentBytes) {
        why = "it is larger than 1 MB";
        return false;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        why = "it is not valid JSON (" + error.errorString().toStdString() + " at byte " +
              std::to_string(error.offset) + ")";
        return false;
    }
    if (!document.isObject()) {
        why = "it does not hold a JSON object";
        return false;
    }
    if (const std::string key = DuplicateKey(bytes); !key.empty()) {
        why = "the key " + key + " appears twice";
        return false;
    }
    out = document.object();
    return true;
}

}  // namespace brevak
