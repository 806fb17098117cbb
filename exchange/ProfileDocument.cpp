/*
 * Turns a profile document, which is a JSON object, into a settings record, and writes a record
 * back as such a document. Reading has two stages: the first checks format, version and macro list
 * and keeps the parsed root; the second starts from factory defaults, lays the raw "record" bytes
 * over them, notes what the readable keys would show for those bytes, and applies just the keys
 * that differ. A Checker passed through each stage keeps the first refusal. Writing runs the same
 * reading path on its own output and adds raw fields where the bytes do not come back.
 */
#include "exchange/ProfileDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "device/PointerSettings.h"
#include "exchange/RecordFields.h"
#include "exchange/StrictJson.h"
#include "macro/KeyTables.h"
#include "macro/MacroFile.h"
#include "profile/ButtonFunctions.h"
#include "profile/Conversions.h"
#include "profile/FactoryDefaults.h"
#include "profile/PollingRate.h"

namespace brevak {
namespace {

// Also the order in which Builder::Dpi applies the two lists, so "fine" comes last where both
// change the same stage.
constexpr DpiScale kScales[] = {DpiScale::Standard, DpiScale::Fine};

// Spells both the two keys under "dpi" and the value of the top-level "scale"; ReadRoot and Dpi
// compare against the same two words.
const char* ScaleKey(DpiScale scale)
{
    return scale == DpiScale::Fine ? "fine" : "standard";
}

std::string S(const QString& q)
{
    return q.toStdString();
}

// The readable keys as a record's bytes show them; `macros` names the macro buttons.
QJsonObject Readable(const SettingsRecord& r, const std::vector<MacroEntry>& macros)
{
    QJsonObject o;
    QJsonObject dpi;
    // A stage's enabled flag and colour are stored once but appear in both lists, next to a DPI
    // value that belongs to one scale.
    for (const DpiScale scale : kScales) {
        QJsonArray stages;
        for (int s = 0; s < static_cast<int>(kStageCount); ++s)
            stages.append(QJsonObject{{"dpi", StageDpi(r, scale, s)},
                                      {"enabled", r.dpiEnabled[s] != 0},
                                      {"color", HexColor(r.dpiColor[s])}});
        dpi.insert(ScaleKey(scale), stages);
    }
    o.insert("dpi", dpi);
    // A stored code that names no rate becomes null, and Builder::Rate takes null as "leave the
    // byte alone".
    const auto hz = RateHz(r.reportInterval);
    o.insert("pollingRateHz", hz ? QJsonValue(*hz) : QJsonValue(QJsonValue::Null));
    o.insert("sensitivity", QJsonObject{{"x", r.sensitivityX}, {"y", r.sensitivityY}});
    QJsonArray buttons;
    // Buttons go out in order from 1, so entry b of this list is button b; Builder::Buttons relies
    // on that when it looks up the old function.
    for (int b = 0; b < kProgrammableButtons; ++b)
        buttons.append(QJsonObject{{"button", b + 1},
                                   {"function", QUtf8(ButtonFunctionWords(r, b, macros))}});
    o.insert("buttons", buttons);
    o.insert("light", LightingJson(r, LightingTarget::Mouse));
    o.insert("pad", LightingJson(r, LightingTarget::Pad));
    o.insert("pointer", PointerJson(r));
    return o;
}

// The shape follows the field's size: one byte is a plain number, one row a flat list, several
// rows a list of lists. Builder::Raw expects the same three shapes, so the two must change
// together.
QJsonValue RawField(const SettingsRecord& record, const RecordField& f)
{
    const uint8_t* bytes = record.Bytes() + f.offset;
    const auto row = [](const uint8_t* at, std::size_t n) {
        QJsonArray a;
        for (std::size_t i = 0; i < n; ++i) a.append(at[i]);
        return a;
    };
    if (f.rows == 1 && f.cols == 1)
        return bytes[0];
    if (f.rows == 1)
        return row(bytes, f.cols);
    QJsonArray rows;
    for (std::size_t i = 0; i < f.rows; ++i) rows.append(row(bytes + i * f.cols, f.cols));
    return rows;
}

// Fields no readable key shows: always carried.
bool HasNoReadableKey(std::string_view name)
{
    // The names must match those in RecordFields(). A field missing here goes under "record" in
    // every written document; a listed one goes there when the trial build in WriteProfileDocument
    // does not give it back. profileIndex is listed although no key shows it, because Raw ignores
    // it on reading.
    static constexpr std::string_view kReadable[] = {
        "profileIndex",     "reportInterval",   "dpiStandard",        "dpiFine",
        "dpiEnabled",       "dpiColor",         "lightEffect",        "lightParam",
        "lightColor",       "lightColorIndex",  "padEffect",          "padParam",
        "padColor",         "padColorIndex",    "pointerPrecision",   "scrollOneScreen",
        "pointerSpeed",     "wheelLines",       "doubleClickSpeed",   "sensitivityX",
        "sensitivityY",     "buttonType",       "buttonDpiAction",    "buttonMediaCode",
        "buttonCommandIndex", "buttonOfficeKey", "buttonKey",         "buttonMacroIndex",
        "buttonMacroMode",  "macroSlot"};
    return std::find(std::begin(kReadable), std::end(kReadable), name) == std::end(kReadable);
}

// A value as the document spells it, for messages.
std::string Shown(const QJsonValue& v)
{
    // QJsonDocument holds an object or an array at its top, so the value is wrapped in a list and
    // the brackets are cut off again: [12] gives 12.
    const QByteArray list = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2).toStdString();
}

// Checks values as it walks; the first refusal is kept with its key path.
class Checker {
public:
    explicit Checker(DocumentProblem& problem) : problem_(problem) {}

    // Returns false in every case, so that a caller can write "return check.Fail(...)". After the
    // first call further refusals leave the message as it is, which lets loops run on without
    // hiding the original cause.
    bool Fail(const std::string& path, const std::string& what)
    {
        if (ok_) {
            problem_.notADocument = false;
            problem_.message = path + ": " + what;
        }
        ok_ = false;
        return false;
    }
    bool Ok() const { return ok_; }

    // Gives the number if it is whole and within low..high, both ends included: 2.0 passes as 2,
    // while 1.5 and "2" are refused. The range is compared as doubles before the cast, because
    // converting a double that does not fit into long long is undefined.
    std::optional<long long> Int(const QJsonValue& v, const std::string& path, long long low,
                                 long long high)
    {
        const double d = v.toDouble();
        if (!v.isDouble() || std::floor(d) != d) {
            Fail(path, "a whole number is expected");
            return std::nullopt;
        }
        if (d < static_cast<double>(low) || d > static_cast<double>(high)) {
            Fail(path, Shown(v) + " is out of range (" + std::to_string(low) + ".." +
                           std::to_string(high) + ")");
            return std::nullopt;
        }
        return static_cast<long long>(d);
    }

    std::optional<bool> Bool(const QJsonValue& v, const std::string& path)
    {
        if (!v.isBool()) {
            Fail(path, "true or false is expected");
            return std::nullopt;
        }
        return v.toBool();
    }

    std::optional<std::string> String(const QJsonValue& v, const std::string& path)
    {
        if (!v.isString()) {
            Fail(path, "a text is expected");
            return std::nullopt;
        }
        return S(v.toString());
    }

    // Writes the three bytes when the text passes and leaves rgb untouched otherwise. "ff8000" is
    // read as 0xFF8000 and stored as 255, 128, 0; upper-case digits are taken too.
    bool Color(const QJsonValue& v, const std::string& path, uint8_t* rgb)
    {
        // toString() gives an empty text for a value that is no string, so such a value already
        // fails the length test.
        const QString hex = v.toString();
        const bool digits = hex.size() == 6 && std::all_of(hex.begin(), hex.end(), [](QChar c) {
                                const char16_t u = c.toLower().unicode();
                                return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f');
                            });
        if (!v.isString() || !digits)
            return Fail(path, "a colour is six hex digits \"rrggbb\", not " + Shown(v));
        const uint value = hex.toUInt(nullptr, 16);
        rgb[0] = static_cast<uint8_t>(value >> 16);
        rgb[1] = static_cast<uint8_t>(value >> 8);
        rgb[2] = static_cast<uint8_t>(value);
        return true;
    }

    bool Object(const QJsonValue& v, const std::string& path)
    {
        return v.isObject() || Fail(path, "an object is expected");
    }

    // A negative size accepts a list of any length; otherwise the length must match exactly.
    bool Array(const QJsonValue& v, const std::string& path, qsizetype size)
    {
        if (!v.isArray())
            return Fail(path, "a list is expected");
        if (size >= 0 && v.toArray().size() != size)
            return Fail(path, QStringLiteral("a list of %1 is expected").arg(size).toStdString());
        return true;
    }

private:
    DocumentProblem& problem_;
    bool ok_ = true;
};

// An unknown key is a notice and no refusal, so the rest of the object is still read. A newly
// supported key has to be added to its caller's list, or it will be reported as ignored.
void NoteUnknown(const QJsonObject& o, std::initializer_list<const char*> known,
                 const std::string& prefix, std::vector<std::string>& notices)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        const bool listed = std::any_of(known.begin(), known.end(),
                                        [&](const char* k) { return it.key() == QLatin1String(k); });
        if (!listed)
            notices.push_back("unknown key " + prefix + S(it.key()) + " ignored");
    }
}

// Paths in messages count from 1 while the code counts from 0: P("buttons", 0) is "buttons/1".
std::string P(const std::string& base, int position)
{
    return base + "/" + std::to_string(position + 1);
}

// Applies one document to one record. It is filled as an aggregate in BuildProfileRecord, so the
// order of the members matters. Raw() has to run first, then `names` and `shown` are set, and then
// the methods for the readable keys may run, as they compare with `shown`. The references are
// borrowed and must outlive the builder.
struct Builder {
    const ProfileDocument& doc;
    const BuildInput& input;
    SettingsRecord& r;
    ButtonCaptions& labels;
    Checker check;
    QJsonObject shown;  // what the bytes showed before the readable keys were applied
    // The document's macros at the slots they were given, used for naming macro buttons in
    // `shown`; loops and items are left at placeholders.
    std::vector<MacroEntry> names;
    std::vector<std::string>& notices;

    // A readable key equal to what the bytes already show is skipped. That keeps bytes which the
    // readable form cannot express, such as leftover values in a button's other fields, from being
    // overwritten by a value that says nothing new.
    bool Changed(const QJsonValue& given, const QJsonValue& before) { return given != before; }

    // Copies the fields under "record" into the record byte for byte. The readable keys come later
    // and win where they differ. Bytes before a bad value may already be written, so a refusal
    // makes the record unusable.
    void Raw()
    {
        const QJsonObject raw = doc.root.value("record").toObject();
        for (auto it = raw.begin(); it != raw.end() && check.Ok(); ++it) {
            const auto fields = RecordFields();
            const auto f = std::find_if(fields.begin(), fields.end(), [&](const RecordField& x) {
                return it.key() == QLatin1String(x.name);
            });
            // The profile index belongs to the place the profile is built for and comes from
            // BuildInput, so a document cannot set it.
            if (f == fields.end() || std::string_view(f->name) == "profileIndex") {
                notices.push_back("unknown key record/" + S(it.key()) + " ignored");
                continue;
            }
            const std::string path = "record/" + S(it.key());
            uint8_t* at = r.Bytes() + f->offset;
            const auto row = [&](const QJsonValue& v, const std::string& p, uint8_t* out) {
                // The length has to equal the field's column count before anything is copied, so
                // the loop below cannot write past the row.
                if (!check.Array(v, p, static_cast<qsizetype>(f->cols)))
                    return;
                const QJsonArray a = v.toArray();
                for (qsizetype i = 0; i < a.size(); ++i)
                    if (const auto n = check.Int(a[i], P(p, static_cast<int>(i)), 0, 255))
                        out[i] = static_cast<uint8_t>(*n);
            };
            if (f->rows == 1 && f->cols == 1) {
                if (const auto n = check.Int(it.value(), path, 0, 255))
                    *at = static_cast<uint8_t>(*n);
            } else if (f->rows == 1) {
                row(it.value(), path, at);
            } else if (check.Array(it.value(), path, static_cast<qsizetype>(f->rows))) {
                // Rows lie one after another in the record: with three columns, rows[2] goes to
                // byte 6 of the field and is named as position 3 in messages.
                const QJsonArray rows = it.value().toArray();
                for (qsizetype i = 0; i < rows.size(); ++i)
                    row(rows[i], P(path, static_cast<int>(i)), at + i * f->cols);
            }
        }
    }

    // Either scale, or the whole key, may be missing, and each stage may leave out single keys;
    // what is missing keeps its bytes. A list that is present must cover all stages.
    void Dpi()
    {
        const QJsonValue v = doc.root.value("dpi");
        if (v.isUndefined() || !check.Object(v, "dpi"))
            return;
        const QJsonObject dpi = v.toObject();
        NoteUnknown(dpi, {"standard", "fine"}, "dpi/", notices);
        // Both lists are compared with the snapshot and not with the record as it changes. If
        // "standard" alone disables stage 2, the "fine" entry still equals the snapshot and is
        // skipped, so the change stays. If both lists change the flag or colour differently,
        // "fine" is applied last and decides.
        const QJsonObject before = shown.value("dpi").toObject();
        for (const DpiScale scale : kScales) {
            const std::string path = std::string("dpi/") + ScaleKey(scale);
            const QJsonValue list = dpi.value(ScaleKey(scale));
            if (list.isUndefined() || !check.Array(list, path, kStageCount))
                continue;
            const QJsonArray stages = list.toArray();
            const QJsonArray was = before.value(ScaleKey(scale)).toArray();
            for (int s = 0; s < static_cast<int>(kStageCount) && check.Ok(); ++s) {
                const std::string at = P(path, s);
                if (!check.Object(stages[s], at))
                    return;
                const QJsonObject o = stages[s].toObject();
                const QJsonObject old = was[s].toObject();
                NoteUnknown(o, {"dpi", "enabled", "color"}, at + "/", notices);
                if (o.contains("dpi") && Changed(o["dpi"], old["dpi"]))
                    if (const auto n = check.Int(o["dpi"], at + "/dpi", MinDpi(scale), MaxDpi(scale)))
                        SetStageCode(r, scale, s, CodeForDpi(scale, *n));
                if (o.contains("enabled") && Changed(o["enabled"], old["enabled"]))
                    if (const auto on = check.Bool(o["enabled"], at + "/enabled"))
                        r.dpiEnabled[s] = *on ? 1 : 0;
                if (o.contains("color") && Changed(o["color"], old["color"]))
                    check.Color(o["color"], at + "/color", r.dpiColor[s]);
            }
        }
    }

    void Rate()
    {
        const QJsonValue v = doc.root.value("pollingRateHz");
        // null stands for a code no rate names: the bytes stay.
        if (v.isUndefined() || v.isNull() || !Changed(v, shown.value("pollingRateHz")))
            return;
        // The wide range merely keeps the number within an int; RateCodeForHz decides which rates
        // exist. 300 passes here and is refused below.
        const auto hz = check.Int(v, "pollingRateHz", 1, 100000);
        if (!hz)
            return;
        const auto code = RateCodeForHz(static_cast<int>(*hz));
        if (!code) {
            check.Fail("pollingRateHz",
                       std::to_string(*hz) + " Hz is not a polling rate (125, 250, 500 or 1000)");
            return;
        }
        r.reportInterval = *code;
    }

    void Sensitivity()
    {
        const QJsonValue v = doc.root.value("sensitivity");
        if (v.isUndefined() || !check.Object(v, "sensitivity"))
            return;
        const QJsonObject o = v.toObject();
        const QJsonObject old = shown.value("sensitivity").toObject();
        NoteUnknown(o, {"x", "y"}, "sensitivity/", notices);
        for (const char* axis : {"x", "y"}) {
            if (!o.contains(axis) || !Changed(o[axis], old[axis]))
                continue;
            if (const auto n = check.Int(o[axis], std::string("sensitivity/") + axis, 1, 11))
                (axis[0] == 'x' ? r.sensitivityX : r.sensitivityY) = static_cast<uint8_t>(*n);
        }
    }

    // Stores one button's function given in the words `set button` takes; false with the
    // problem when the words name none.
    bool StoreFunction(int b, const std::string& words, const std::string& path)
    {
        const LanguageTable& table = *input.language;
        QStringList w = QUtf8(words).split(' ', Qt::SkipEmptyParts);
        const QString first = w.value(0);
        // Reads the number from a text such as "key (code 41)": the prefix "key (code " and the
        // closing bracket are cut off, which leaves 41. Anything that is not a number from 0 to
        // 255 gives no value, and the words are then tried as an ordinary function.
        const auto numberIn = [&](const QString& text, const char* prefix) -> std::optional<int> {
            const QString t = text.trimmed();
            if (!t.startsWith(QLatin1String(prefix)) || !t.endsWith(')'))
                return std::nullopt;
            bool ok = false;
            const int n = t.mid(static_cast<qsizetype>(std::strlen(prefix)))
                              .chopped(1)
                              .toInt(&ok);
            return ok && n >= 0 && n <= 255 ? std::optional<int>(n) : std::nullopt;
        };
        AssignResult result;
        // This form and "key (code N)" must be tried before the split words, since "key (code 41)"
        // also starts with the word "key" and would be looked up as a key name. The type has to be
        // one that the catalogue holds without a CLI name.
        if (const auto type = numberIn(QUtf8(words), "tilt (type ")) {
            const auto c = ButtonFunctionCatalogue();
            const bool known = std::any_of(c.begin(), c.end(), [&](const ButtonFunction& f) {
                return f.buttonType == *type && f.cliName.empty();
            });
            if (!known)
                return check.Fail(path, "\"" + words + "\" is not a function");
            r.buttonType[b] = static_cast<uint8_t>(*type);
            return true;
        }
        // A key given by its code is written straight into the two fields, with no name lookup, so
        // a code that has no name can be carried too.
        if (const auto code = numberIn(QUtf8(words), "key (code ")) {
            r.buttonType[b] = FindFunctionByCliName("key")->buttonType;
            r.buttonKey[b] = static_cast<uint8_t>(*code);
            return true;
        }
        if (first == QLatin1String("key")) {
            // A key name may contain blanks, so all words after the first are joined again; runs
            // of blanks have become one. Code 0 stands for an unknown name.
            const std::string name = S(w.mid(1).join(' '));
            const uint8_t code = GetKeyCode(name);
            if (name.empty() || code == 0)
                return check.Fail(path, "unknown key name \"" + name + "\"");
            result = AssignButtonKey(r, b, code, name, table);
        } else if (first == QLatin1String("macro")) {
            int mode = 0;
            // The last word counts as the mode if it names one and a word for the macro's name
            // remains. "macro X" therefore takes X as the name even if X is a mode word, while a
            // longer name that ends in a mode word needs the mode written after it. Without a
            // mode, 0 is used.
            if (w.size() > 2)
                if (const auto m = MacroModeForCliName(S(w.last()))) {
                    mode = *m;
                    w.removeLast();
                }
            const std::string name = S(w.mid(1).join(' '));
            // places[i] tells where macro i of the document was put and under which name, and that
            // name may differ from the document's. The button is matched by the document's name
            // and stored with the placed one.
            int slot = -1;
            std::string placed;
            for (std::size_t i = 0; i < doc.macros.size() && slot < 0; ++i)
                if (doc.macros[i].name == name) {
                    slot = input.places[i].slot;
                    placed = input.places[i].name;
                }
            long long n = 0;
            // "slot N" is tried after the document's own macros, so a macro that really bears such
            // a name wins. Slots count from 1 here: "slot 3" is index 2.
            if (slot < 0 && QUtf8(name).startsWith(QLatin1String("slot "))) {
                bool ok = false;
                n = QUtf8(name).mid(5).toLongLong(&ok);
                if (ok && n >= 1 && n <= static_cast<long long>(kMacroSlotCount)) {
                    slot = static_cast<int>(n - 1);
                    placed = name;
                }
            }
            if (slot < 0)
                return check.Fail(path, "the macro \"" + name + "\" is not among the macros");
            result = AssignButtonMacro(r, b, slot, mode, placed, table);
        } else {
            // The remaining functions have one or two words. An entry that needs a key or macro is
            // refused here, because this branch has no such parameter to pass on.
            const ButtonFunction* f =
                w.size() <= 2 ? FindFunctionByCliName(S(first), S(w.value(1))) : nullptr;
            if (!f || f->param == ButtonParam::Key || f->param == ButtonParam::Macro)
                return check.Fail(path, "\"" + words + "\" is not a function");
            result = AssignButtonFunction(r, b, *f, table);
        }
        switch (result.error) {
            case AssignError::None:
                return true;
            case AssignError::NotOffered:
                return check.Fail(path, "\"" + words + "\" is not offered for button " +
                                            std::to_string(b + 1));
            case AssignError::LastClick:
                return check.Fail(path, "no button would keep \"click\"");
            default:
                return check.Fail(path, "\"" + words + "\" cannot be stored");
        }
    }

    // Works in two passes: the first checks every entry, stores labels and collects changed
    // functions, the second stores the functions. Entries may come in any order and buttons may be
    // missing; an unlisted button keeps its function.
    void Buttons()
    {
        const QJsonValue v = doc.root.value("buttons");
        if (v.isUndefined() || !check.Array(v, "buttons", -1))
            return;
        const QJsonArray list = v.toArray();
        const QJsonArray old = shown.value("buttons").toArray();
        struct Change {
            int button;
            std::string words;
            std::string path;
        };
        // Gathering first allows the reordering below. Say button 1 alone has "click" and the
        // document gives it a key and button 2 "click": in document order the first step would
        // leave no button with "click" and be refused, so button 2 is stored first.
        std::vector<Change> changes;
        bool seen[kProgrammableButtons] = {};
        for (qsizetype i = 0; i < list.size() && check.Ok(); ++i) {
            const std::string at = P("buttons", static_cast<int>(i));
            if (!check.Object(list[i], at))
                return;
            const QJsonObject o = list[i].toObject();
            NoteUnknown(o, {"button", "function", "label"}, at + "/", notices);
            const auto n = check.Int(o["button"], at + "/button", 1, kProgrammableButtons);
            if (!n)
                return;
            const int b = static_cast<int>(*n - 1);
            if (seen[b]) {
                check.Fail(at + "/button", "button " + std::to_string(b + 1) + " is listed twice");
                return;
            }
            seen[b] = true;
            if (o.contains("label"))
                if (const auto label = check.String(o["label"], at + "/label"))
                    labels[b] = *label;
            // `old` is indexed by button and not by position in the list, since the document may
            // list its buttons in another order.
            if (o.contains("function") && Changed(o["function"], old[b].toObject()["function"]))
                if (const auto words = check.String(o["function"], at + "/function"))
                    changes.push_back({b, *words, at + "/function"});
        }
        // The buttons that take "click" go first, so that moving it never leaves none between.
        std::stable_partition(changes.begin(), changes.end(),
                              [](const Change& c) { return c.words == "click"; });
        for (const Change& c : changes)
            if (check.Ok())
                StoreFunction(c.button, c.words, c.path);
    }

    // One routine serves the mouse and the pad, which have the same keys but separate fields in
    // the record. The effect is handled first because the level belongs to the effect then stored.
    void Lighting(const char* key, LightingTarget target)
    {
        const QJsonValue v = doc.root.value(key);
        if (v.isUndefined() || !check.Object(v, key))
            return;
        const QJsonObject o = v.toObject();
        const QJsonObject old = shown.value(key).toObject();
        const std::string base = std::string(key) + "/";
        NoteUnknown(o, {"effect", "level", "color", "colors"}, base, notices);
        const bool pad = target == LightingTarget::Pad;
        if (o.contains("effect") && Changed(o["effect"], old["effect"])) {
            const auto name = check.String(o["effect"], base + "effect");
            if (!name)
                return;
            std::optional<uint8_t> effect = EffectForCliName(target, *name);
            bool ok = false;
            const QString q = QUtf8(*name);
            // "effect 9" stands for code 9, the way to give an effect that has no name; the number
            // must lie in 0..255.
            if (!effect && q.startsWith(QLatin1String("effect "))) {
                const int n = q.mid(7).toInt(&ok);
                if (ok && n >= 0 && n <= 255)
                    effect = static_cast<uint8_t>(n);
            }
            if (!effect) {
                check.Fail(base + "effect",
                           "unknown effect \"" + *name + "\" (off, standard, respiration, neon, " +
                               (pad ? "" : "finger, ") + "stream)");
                return;
            }
            SelectEffect(r, target, *effect);
        }
        // Read back after SelectEffect, so the level below goes to the new effect if the document
        // changed it.
        const uint8_t effect = StoredEffect(r, target);
        if (o.contains("level") && Changed(o["level"], old["level"])) {
            const auto level = check.Int(o["level"], base + "level", kMinLightLevel, kMaxLightLevel);
            if (!level)
                return;
            // An effect without an enabled bar has no place for a level, so a changed level is
            // refused rather than dropped.
            const auto bar = EnabledBar(target, effect);
            if (!bar) {
                check.Fail(base + "level", "the effect \"" + S(EffectName(target, effect)) +
                                               "\" has no level");
                return;
            }
            ReleaseLightBar(r, target, *bar, static_cast<uint8_t>(*level));
        }
        uint8_t& index = pad ? r.padColorIndex : r.lightColorIndex;
        // Swatches count from 1 in the document and from 0 in the record, so colour 1 is stored as
        // 0. The word "multi" selects the multicolour swatch, whose index is a constant of its
        // own.
        if (o.contains("color") && Changed(o["color"], old["color"])) {
            if (o["color"] == QJsonValue("multi")) {
                index = kMultiColorSwatch;
            } else if (const auto k = check.Int(o["color"], base + "color", 1, kSwatchCount - 1)) {
                index = static_cast<uint8_t>(*k - 1);
            }
        }
        // The list must hold every swatch, but a swatch equal to the snapshot is not written
        // again.
        if (o.contains("colors") && check.Array(o["colors"], base + "colors", kSwatchCount)) {
            const QJsonArray colors = o["colors"].toArray();
            const QJsonArray was = old["colors"].toArray();
            auto& stored = pad ? r.padColor : r.lightColor;
            for (int k = 0; k < kSwatchCount && check.Ok(); ++k)
                if (Changed(colors[k], was[k]))
                    check.Color(colors[k], P(base + "colors", k), stored[k]);
        }
    }

    void Pointer()
    {
        const QJsonValue v = doc.root.value("pointer");
        if (v.isUndefined() || !check.Object(v, "pointer"))
            return;
        const QJsonObject o = v.toObject();
        const QJsonObject old = shown.value("pointer").toObject();
        NoteUnknown(o, {"precision", "speed", "wheelLines", "doubleClickMs"}, "pointer/", notices);
        if (o.contains("precision") && Changed(o["precision"], old["precision"]))
            if (const auto on = check.Bool(o["precision"], "pointer/precision"))
                r.pointerPrecision = *on ? 1 : 0;
        // The document's speeds 1, 2, 4, .. 20 are stored as 1..11: 1 stays 1, 2 becomes (2 + 2) /
        // 2 = 2, and 20 becomes 11. Other odd speeds have no stored form and are refused.
        if (o.contains("speed") && Changed(o["speed"], old["speed"]))
            if (const auto n = check.Int(o["speed"], "pointer/speed", 1, 20)) {
                if (*n != 1 && *n % 2 != 0) {
                    check.Fail("pointer/speed", "the speed is 1 or an even number 2..20");
                    return;
                }
                r.pointerSpeed = static_cast<uint8_t>(*n == 1 ? 1 : (*n + 2) / 2);
            }
        // "screen" sets the flag and leaves the stored line count as it was; a number has to clear
        // the flag as well as set the count.
        if (o.contains("wheelLines") && Changed(o["wheelLines"], old["wheelLines"])) {
            if (o["wheelLines"] == QJsonValue("screen")) {
                r.scrollOneScreen = 1;
            } else if (const auto n = check.Int(o["wheelLines"], "pointer/wheelLines", 1, 100)) {
                r.scrollOneScreen = 0;
                r.wheelLines = static_cast<uint8_t>(*n);
            }
        }
        if (o.contains("doubleClickMs") && Changed(o["doubleClickMs"], old["doubleClickMs"]))
            if (const auto ms = check.Int(o["doubleClickMs"], "pointer/doubleClickMs", 200, 900)) {
                // Times run from 900 down to 200 in steps of 70 and are stored as 1..11, a shorter
                // time having the higher number: 900 gives 70 / 70 = 1, 480 gives 490 / 70 = 7 and
                // 200 gives 11. 500 leaves a remainder of 50 and is refused.
                if ((970 - *ms) % 70 != 0) {
                    check.Fail("pointer/doubleClickMs",
                               "the double-click time is 200..900 ms in steps of 70");
                    return;
                }
                r.doubleClickSpeed = static_cast<uint8_t>((970 - *ms) / 70);
            }
    }
};

// The macros of a document: checked, in order.
bool ReadMacroList(const QJsonObject& root, ProfileDocument& out, Checker& check)
{
    const QJsonValue v = root.value("macros");
    // A document without "macros" is valid and simply has none.
    if (v.isUndefined())
        return true;
    if (!check.Array(v, "macros", -1))
        return false;
    const QJsonArray list = v.toArray();
    if (list.size() > static_cast<qsizetype>(kMacroSlotCount))
        return check.Fail("macros", "at most 12 macros fit");
    for (qsizetype i = 0; i < list.size(); ++i) {
        const std::string at = P("macros", static_cast<int>(i));
        if (!check.Object(list[i], at))
            return false;
        const QJsonObject o = list[i].toObject();
        NoteUnknown(o, {"slot", "name", "loops", "items", "recordDelay"}, at + "/", out.notices);
        MacroEntry m;
        const auto name = check.String(o["name"], at + "/name");
        if (!name)
            return false;
        if (!IsStorableMacroName(*name))
            return check.Fail(at + "/name", "\"" + *name + "\" cannot be a macro name");
        // Names are compared with SameMacroName, as buttons refer to macros by name and two
        // entries for one name would be ambiguous.
        for (const MacroEntry& other : out.macros)
            if (SameMacroName(other.name, *name))
                return check.Fail(at + "/name", "the macro \"" + *name + "\" is listed twice");
        m.name = *name;
        if (o.contains("slot")) {
            // This slot counts from 0, unlike the "slot N" words of a button, which count from 1.
            const auto slot = check.Int(o["slot"], at + "/slot", 0, kMacroSlotCount - 1);
            if (!slot)
                return false;
            m.slot = static_cast<int>(*slot);
        } else {
            // -1 marks a macro without a slot of its own. It cannot equal a real slot, so
            // BuildProfileRecord then does not count the places as unchanged.
            m.slot = -1;
        }
        if (o.contains("loops")) {
            const auto loops = check.Int(o["loops"], at + "/loops", 1, kMaxLoopCount);
            if (!loops)
                return false;
            m.loops = static_cast<int>(*loops);
        }
        if (o.contains("recordDelay")) {
            const auto delay = check.Bool(o["recordDelay"], at + "/recordDelay");
            if (!delay)
                return false;
            m.recordDelay = *delay;
        }
        // "items" is required: a missing key is no list and is refused, while an empty list
        // passes.
        if (!check.Array(o["items"], at + "/items", -1))
            return false;
        const QJsonArray items = o["items"].toArray();
        if (items.size() > static_cast<qsizetype>(kMaxItemsRead))
            return check.Fail(at + "/items", "too many items");
        for (qsizetype k = 0; k < items.size(); ++k) {
            const auto item = check.String(items[k], P(at + "/items", static_cast<int>(k)));
            if (!item)
                return false;
            m.items.push_back(*item);
        }
        out.macros.push_back(std::move(m));
    }
    return true;
}

// Checks the frame of the document and its macros; the values of the other keys are checked when a
// record is built. `out` is cleared first and may be partly filled after a refusal.
bool ReadRoot(const QJsonObject& root, ProfileDocument& out, DocumentProblem& problem)
{
    Checker check(problem);
    out = {};
    out.root = root;
    // A wrong format sets the notADocument flag, whereas a refusal by the Checker clears it.
    // Callers can so tell a foreign file from a profile with a bad value.
    if (root.value("format") != QJsonValue(kProfileFormat)) {
        problem = {true, "format: not \"brevak-profile\"; this is no profile document"};
        return false;
    }
    const auto version = check.Int(root.value("version"), "version", 1, 1000000);
    if (!version)
        return false;
    // A newer version is refused outright, because its keys could mean something this reader does
    // not know.
    if (*version > kProfileFormatVersion)
        return check.Fail("version", "version " + std::to_string(*version) +
                                         " is newer than this program reads (1)");
    NoteUnknown(root,
                {"format", "version", "name", "scale", "dpi", "pollingRateHz", "sensitivity",
                 "buttons", "light", "pad", "pointer", "macros", "record"},
                "", out.notices);
    if (root.contains("name")) {
        const auto name = check.String(root.value("name"), "name");
        if (!name)
            return false;
        out.name = *name;
    }
    // The value is checked here but not copied to a member of its own; it stays available in
    // out.root.
    if (root.contains("scale") && root.value("scale") != QJsonValue("standard") &&
        root.value("scale") != QJsonValue("fine"))
        return check.Fail("scale", "\"standard\" or \"fine\" is expected");
    if (root.contains("record") && !check.Object(root.value("record"), "record"))
        return false;
    return ReadMacroList(root, out, check);
}

// Keeps the macros that at least one button runs, each once and in the order of `all`. The
// button's current function is asked first, because a macro index left over from an earlier
// assignment does not count as use.
std::vector<MacroEntry> MacrosUsed(const SettingsRecord& r, const std::vector<MacroEntry>& all)
{
    std::vector<MacroEntry> used;
    for (const MacroEntry& m : all) {
        for (int b = 0; b < kProgrammableButtons; ++b) {
            const ButtonFunction* f = FunctionOfButton(r, b);
            if (f && f->param == ButtonParam::Macro && r.buttonMacroIndex[b] == m.slot) {
                used.push_back(m);
                break;
            }
        }
    }
    return used;
}

}  // namespace

// Text that is not a strict JSON object is reported as no document, with the parser's reason;
// everything after that is up to ReadRoot.
bool ReadProfileDocument(std::string_view bytes, ProfileDocument& out, DocumentProblem& problem)
{
    QJsonObject root;
    std::string why;
    if (!ReadStrictJsonObject(bytes, root, why)) {
        problem = {true, why};
        return false;
    }
    return ReadRoot(root, out, problem);
}

// Expects a document that ReadProfileDocument accepted, with places[i] belonging to doc.macros[i].
// The record and labels are reset and filled in place, so after false they hold a partial result
// and must not be used.
bool BuildProfileRecord(const ProfileDocument& doc, const BuildInput& input,
                        SettingsRecord& record, ButtonCaptions& labels, DocumentProblem& problem,
                        std::vector<std::string>& notices)
{
    static const LanguageTable kEnglish("EN");
    // A copy, so that a missing language can be replaced by English without touching the caller's
    // input. The static table lives on after the call.
    BuildInput in = input;
    if (!in.language)
        in.language = &kEnglish;
    // A field the document does not mention ends up with its factory default.
    record = {};
    ApplyFactoryDefaults(record);
    labels = {};
    Builder b{doc, in, record, labels, Checker(problem), {}, {}, notices};
    b.Raw();
    if (!b.check.Ok())
        return false;
    // The document's own macro name is taken, not the placed one, so that an unchanged button
    // reads the same in `shown` as in the document.
    for (std::size_t i = 0; i < doc.macros.size() && i < in.places.size(); ++i)
        b.names.push_back({in.places[i].slot, doc.macros[i].name, 1, {}, false});
    // The snapshot must be taken after the raw bytes and before the first readable key; earlier or
    // later, Changed() would compare with the wrong state.
    b.shown = Readable(record, b.names);
    b.Dpi();
    b.Rate();
    b.Sensitivity();
    b.Buttons();
    b.Lighting("light", LightingTarget::Mouse);
    b.Lighting("pad", LightingTarget::Pad);
    b.Pointer();
    if (!b.check.Ok())
        return false;
    // The raw macroSlot bytes hold if the document carries them and each macro sits where the
    // document says. If one macro moved from slot 2 to 5, they no longer describe the folder, and
    // the folder's own bytes replace them below. Without folder bytes the record keeps what it
    // has.
    bool samePlaces = doc.root.value("record").toObject().contains("macroSlot");
    for (std::size_t i = 0; i < doc.macros.size() && i < in.places.size(); ++i)
        samePlaces = samePlaces && in.places[i].slot == doc.macros[i].slot;
    if (!samePlaces && in.folderMacroSlots)
        std::memcpy(record.macroSlot, in.folderMacroSlots->data(), in.folderMacroSlots->size());
    // Set last, so that neither the factory defaults nor the document decide the index.
    record.profileIndex = in.profileIndex;
    return true;
}

// Returns the document as text. Macros that no button uses are left out, although raw fields may
// still carry bytes that refer to them.
QByteArray WriteProfileDocument(const ProfileContent& c)
{
    const std::vector<MacroEntry> used = MacrosUsed(c.record, c.macros);
    QJsonObject root = Readable(c.record, used);
    QJsonArray buttons = root.value("buttons").toArray();
    // Readable() knows the record alone, so the captions are added here; the snapshot it gives the
    // Builder needs no labels.
    for (int b = 0; b < kProgrammableButtons; ++b) {
        QJsonObject o = buttons[b].toObject();
        o.insert("label", QUtf8(c.labels[b]));
        buttons[b] = o;
    }
    root.insert("buttons", buttons);
    root.insert("format", kProfileFormat);
    root.insert("version", kProfileFormatVersion);
    root.insert("name", QUtf8(c.name));
    root.insert("scale", ScaleKey(c.scale));
    QJsonArray macros;
    for (const MacroEntry& m : used) {
        QJsonArray items;
        for (const std::string& item : m.items) items.append(QUtf8(item));
        macros.append(QJsonObject{{"slot", m.slot},
                                  {"name", QUtf8(m.name)},
                                  {"loops", m.loops},
                                  {"recordDelay", m.recordDelay},
                                  {"items", items}});
    }
    root.insert("macros", macros);

    QJsonObject raw;
    for (const RecordField& f : RecordFields())
        if (HasNoReadableKey(f.name))
            raw.insert(QLatin1String(f.name), RawField(c.record, f));
    // The trial build gets the same slots, folder bytes and profile index as the record being
    // written. A difference then comes from the document's content, and the whole record can be
    // compared at once.
    BuildInput input;
    for (const MacroEntry& m : used) input.places.push_back({m.slot, m.name});
    input.folderMacroSlots = &c.folderMacroSlots;
    input.profileIndex = c.record.profileIndex;
    // Where the readable keys do not give the bytes back (stale rows of a button, the levels of
    // effects not in use, a code no value names), the fields go along as they are.
    for (int round = 0; round < 3; ++round) {
        // Put in at the start of each round, so fields added at the end of one round take effect
        // in the next. Round 0 tries the fields without a readable key, round 1 adds those that
        // differed, and round 2 has all fields except profileIndex.
        root.insert("record", raw);
        ProfileDocument doc;
        DocumentProblem problem;
        SettingsRecord back{};
        ButtonCaptions labels;
        std::vector<std::string> notices;
        // Goes through the reader's own code, so a change to how a key is read is reflected in
        // what gets written.
        const bool built = ReadRoot(root, doc, problem) &&
                           BuildProfileRecord(doc, input, back, labels, problem, notices);
        if (built && std::memcmp(back.Bytes(), c.record.Bytes(), kRecordSize) == 0)
            break;
        // If the trial build failed there are no bytes to compare, so every field is added at
        // once. The same happens when the differing fields alone were not enough.
        for (const RecordField& f : RecordFields()) {
            const std::size_t n = f.rows * f.cols;
            if (std::string_view(f.name) != "profileIndex" &&
                (!built || round > 0 ||
                 std::memcmp(back.Bytes() + f.offset, c.record.Bytes() + f.offset, n) != 0))
                raw.insert(QLatin1String(f.name), RawField(c.record, f));
        }
    }
    // Qt sorts an object's keys; the top level is written in reading order, each value by Qt.
    static const char* const kOrder[] = {"format",  "version",     "name",    "scale",
                                         "dpi",     "pollingRateHz", "sensitivity", "buttons",
                                         "light",   "pad",         "pointer", "macros",
                                         "record"};
    QByteArray out = "{\n";
    // A new top-level key must be added to kOrder, or it is missing from the output, and to the
    // known keys in ReadRoot, or reading reports it as ignored.
    for (const char* key : kOrder) {
        QByteArray member =
            QJsonDocument(QJsonObject{{key, root.value(key)}}).toJson(QJsonDocument::Indented);
        // Two characters go in front and three at the end, five in all. The line between keeps
        // Qt's indentation, so the members join into one evenly indented object.
        member = member.mid(2, member.size() - 5);  // without "{\n" and "\n}\n"
        // "record" is the last key and gets no comma; if another key is placed after it, this test
        // has to change as well.
        out += member + (std::strcmp(key, "record") == 0 ? "\n" : ",\n");
    }
    return out + "}\n";
}

}  // namespace brevak
