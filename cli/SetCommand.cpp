/*
 * Turns the words of a `set` command into one change of the current profile, in two stages. The
 * parser checks what the words alone can tell and fills a SetRequest; applying it checks what
 * needs the profile, the macro file or the DPI scale, then changes the working record and saves
 * it. Only a request the parser accepted may be applied, since the function, the rate code and the
 * light bar are then used without another test. Words count stages and buttons from 1, the request
 * from 0. Problems come back as text for the user, from the second stage together with an exit
 * code.
 */
#include "cli/SetCommand.h"

#include <algorithm>

#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/ProfileView.h"
#include "cli/SessionStart.h"
#include "macro/KeyTables.h"
#include "macro/MacroFile.h"
#include "profile/ButtonFunctions.h"
#include "profile/DpiRules.h"
#include "profile/LightingRules.h"
#include "profile/PollingRate.h"

namespace brevak::cli {
namespace {

bool Number(const QString& text, long long low, long long high, long long& out)
{
    return ParseNumber(text, low, high, out);
}

// Both bounds are included. Callers test this first, so that they can then read the first `low`
// words without checking the list again.
bool Count(const QStringList& args, int low, int high, const char* usage, QString& error)
{
    if (args.size() >= low && args.size() <= high)
        return true;
    error = QStringLiteral("Usage: brevakctl set %1").arg(QLatin1String(usage));
    return false;
}

// Turns a word counted from 1 into an index counted from 0: with a count of 7, "3" gives 2, while
// "0" and "8" are refused. On failure `out` keeps its value.
bool Index(const QString& text, int count, const char* what, int& out, QString& error)
{
    long long n = 0;
    if (!Number(text, 1, count, n)) {
        error = QStringLiteral("%1 must be 1..%2, not \"%3\"")
                    .arg(QLatin1String(what))
                    .arg(count)
                    .arg(text);
        return false;
    }
    out = static_cast<int>(n - 1);
    return true;
}

std::string S(const QString& q)
{
    return q.toStdString();
}

// For values that the profile or the devices rule out; they end with the same exit code as a
// malformed command.
SetOutcome Refused(const QString& message)
{
    return {kExitUsage, message};
}

// Successful changes end here. When the store is not writable, the change stays in the working
// copy and the same success text is returned, so an apply without saving reads like a real one.
SetOutcome SaveRecord(CliSession& session, bool labels, const QString& done)
{
    if (!session.Profiles().Writable())
        return {kExitOk, done};
    ProfileStore& profiles = session.Profiles();
    // A button's record and its label go together: one save, so a kill cannot part them.
    if (IoResult r = labels ? profiles.SaveProfileWithLabels() : profiles.SaveCurrentProfile(); !r)
        return {kExitFile, FileFailure(r, profiles.RecordPath())};
    return {kExitOk, done};
}

// `button` counts from 0 and is shown plus one. Errors without a wording of their own share the
// default text.
QString AssignErrorText(AssignError error, int button)
{
    switch (error) {
        case AssignError::LastClick:
            return QStringLiteral(
                       "Button %1 is the only button with \"click\"; give another button "
                       "\"click\" first")
                .arg(button + 1);
        case AssignError::NotOffered:
            return QStringLiteral("That function is not offered for button %1").arg(button + 1);
        case AssignError::BadMacro:
            return QStringLiteral("No such macro slot or run mode");
        case AssignError::NoKey:
            return QStringLiteral("No key name was given");
        default:
            return QStringLiteral("Button %1 cannot take that function").arg(button + 1);
    }
}

// Relies on ParseButtonWords: `key` comes with a key code, `macro` with a name in w[1], and
// anything else with a function that is not null.
SetOutcome SetButton(CliSession& session, const SetRequest& q)
{
    SettingsRecord& r = session.Working();
    const QStringList& w = q.words;
    const QString first = w.value(0);
    AssignResult result;
    if (first == QLatin1String("key")) {
        // The words after `key` are joined again with blanks, so a name typed as two words is
        // looked up as one, just as the parser did.
        result = AssignButtonKey(r, q.index, q.keyCode, S(w.mid(1).join(' ')), session.Language());
    } else if (first == QLatin1String("macro")) {
        // Slots count from 0, so -1 stands for a macro not found yet.
        int slot = -1;
        std::string name = S(w[1]);
        // The first entry with the same name wins, and its spelling in the file replaces the typed
        // one for the assignment below.
        for (const MacroEntry& m : ReadMacros(session.Ini(), session.Profiles().MacroFilePath())) {
            if (SameMacroName(m.name, name)) {
                slot = m.slot;
                name = m.name;
                break;
            }
        }
        if (slot < 0) {
            // A name that is not UTF-8 reaches us decoded as `macros` printed it, each bad byte
            // a replacement character: it is found that way when no other name looks the same.
            int found = 0;
            for (const MacroEntry& m :
                 ReadMacros(session.Ini(), session.Profiles().MacroFilePath())) {
                // found++ runs only on a match, and only the first match sets the slot. With two
                // matches `found` ends at 2, and the command is refused below instead of picking
                // one of them.
                if (Q(m.name).compare(w[1], Qt::CaseInsensitive) == 0 && found++ == 0) {
                    slot = m.slot;
                    name = m.name;
                }
            }
            if (found > 1)
                return Refused(QStringLiteral("Several macros are shown as \"%1\"; rename them "
                                              "in the macro manager first")
                                   .arg(w[1]));
        }
        if (slot < 0)
            return Refused(
                QStringLiteral("There is no macro \"%1\" (see brevakctl macros)").arg(w[1]));
        result = AssignButtonMacro(r, q.index, slot, q.macroMode, name, session.Language());
    } else {
        result = AssignButtonFunction(r, q.index, *q.function, session.Language());
    }
    if (result.error != AssignError::None)
        return Refused(AssignErrorText(result.error, q.index));
    // Reached only when the assignment worked, so a refused function leaves the caption alone. It
    // has to come before the save, which covers the record and the labels.
    session.Captions().SetCaption(q.index, result.caption);
    return SaveRecord(session, true,
                      QStringLiteral("Button %1: %2").arg(q.index + 1).arg(w.join(' ')));
}

// The effect is selected first, because the level belongs to the bar of that effect.
SetOutcome SetLighting(CliSession& session, const SetRequest& q, LightingTarget target)
{
    SettingsRecord& r = session.Working();
    const QString name = q.words.value(0);
    SelectEffect(r, target, q.effect);
    // EnabledBar is used without a test because ParseEffect refuses a level for an effect that has
    // no bar. Without a level in the command this step is skipped.
    if (q.level)
        ReleaseLightBar(r, target, *EnabledBar(target, q.effect), static_cast<uint8_t>(*q.level));
    const QString what = target == LightingTarget::Mouse ? QStringLiteral("Lighting")
                                                         : QStringLiteral("Pad lighting");
    return SaveRecord(
        session, false,
        QStringLiteral("%1: %2%3")
            .arg(what, name, q.level ? QStringLiteral(", level %1").arg(*q.level) : QString()));
}

// The words after `set button N`, as far as they can be checked without the profile.
bool ParseButtonWords(SetRequest& out, QString& error)
{
    const QStringList& w = out.words;
    const QString first = w.value(0);
    if (first == QLatin1String("key")) {
        if (w.size() < 2) {
            error = QStringLiteral("Usage: brevakctl set button N key KEYNAME");
            return false;
        }
        const std::string name = S(w.mid(1).join(' '));
        // A key code of 0 means an unknown name, so 0 can never be assigned as a key here.
        out.keyCode = GetKeyCode(name);
        if (out.keyCode == 0) {
            error = QStringLiteral(
                        "Unknown key \"%1\" (names as the key tables write them, for "
                        "example \"A\", \"F5\", \"Space\")")
                        .arg(Q(name));
            return false;
        }
        return true;
    }
    if (first == QLatin1String("macro")) {
        // Unlike a key name, a macro name must be a single word, so one with blanks needs quotes
        // in the shell: `macro My Jump` takes "Jump" as the run mode and fails.
        if (w.size() < 2 || w.size() > 3) {
            error = QStringLiteral(
                "Usage: brevakctl set button N macro NAME [once|until-any|while-held]");
            return false;
        }
        // Without a third word macroMode keeps the 0 it got when the request was cleared.
        if (w.size() == 3) {
            const auto mode = MacroModeForCliName(S(w[2]));
            if (!mode) {
                error = QStringLiteral("Unknown run mode \"%1\" (once, until-any, while-held)")
                            .arg(w[2]);
                return false;
            }
            out.macroMode = *mode;
        }
        return true;
    }
    // Function names have one or two words; with more, the lookup is skipped and the whole text is
    // reported as unknown.
    out.function = w.size() <= 2 ? FindFunctionByCliName(S(first), S(w.value(1))) : nullptr;
    // Functions that need a key or a macro are accepted only through the two branches above; found
    // by name here, they would come without their key code or macro name.
    if (!out.function || out.function->param == ButtonParam::Key ||
        out.function->param == ButtonParam::Macro) {
        error = QStringLiteral("Unknown function \"%1\" (see brevakctl --help)").arg(w.join(' '));
        return false;
    }
    return true;
}

// Needs `kind`, `words` and `level` filled in already: the kind decides which effects exist, and a
// level is only allowed if the effect has a bar for it.
bool ParseEffect(SetRequest& out, QString& error)
{
    const LightingTarget target =
        out.kind == SetRequest::Kind::Pad ? LightingTarget::Pad : LightingTarget::Mouse;
    const QString name = out.words.value(0);
    const auto effect = EffectForCliName(target, S(name));
    if (!effect) {
        // "finger, " is put in front of "stream" for the mouse only; the pad's list ends with
        // "neon, stream".
        error = QStringLiteral("Unknown effect \"%1\" (off, standard, respiration, neon, %2stream)")
                    .arg(name, target == LightingTarget::Mouse ? "finger, " : "");
        return false;
    }
    if (out.level && !EnabledBar(target, *effect)) {
        error = QStringLiteral("The effect \"%1\" has no level").arg(name);
        return false;
    }
    out.effect = *effect;
    return true;
}

}  // namespace

// Each branch checks the number of words before it reads them. On failure `out` may be partly
// filled, so it must not be applied.
bool ParseSetRequest(const QStringList& all, SetRequest& out, QString& error)
{
    // Clears what an earlier request left behind, such as a level or a run mode, when the caller
    // uses the same object again.
    out = {};
    if (all.isEmpty()) {
        error = QStringLiteral(
            "Usage: brevakctl set dpi|stage|color|rate|sensitivity|button|light|pad ...");
        return false;
    }
    const QString what = all[0];
    const QStringList a = all.mid(1);
    long long n = 0;
    if (what == QLatin1String("dpi")) {
        out.kind = SetRequest::Kind::Dpi;
        // The || stops at the first failure: a[0] is read only when the count is right, and the
        // error text of the first problem is kept.
        if (!Count(a, 2, 2, "dpi STAGE DPI", error) ||
            !Index(a[0], kStageCount, "STAGE", out.index, error))
            return false;
        // The scale is known only once the devices are found; the wider bound is checked here.
        if (!Number(a[1], 1, 1000000, out.number)) {
            error = QStringLiteral("DPI must be a number, not \"%1\"").arg(a[1]);
            return false;
        }
        return true;
    }
    if (what == QLatin1String("stage")) {
        out.kind = SetRequest::Kind::Stage;
        if (!Count(a, 2, 2, "stage STAGE on|off", error) ||
            !Index(a[0], kStageCount, "STAGE", out.index, error))
            return false;
        if (a[1] != QLatin1String("on") && a[1] != QLatin1String("off")) {
            error = QStringLiteral("A stage is \"on\" or \"off\", not \"%1\"").arg(a[1]);
            return false;
        }
        out.on = a[1] == QLatin1String("on");
        return true;
    }
    if (what == QLatin1String("color")) {
        out.kind = SetRequest::Kind::Color;
        if (!Count(a, 2, 2, "color STAGE RRGGBB", error) ||
            !Index(a[0], kStageCount, "STAGE", out.index, error))
            return false;
        QString hex = a[1];
        // One leading # is dropped. With "##12345" six characters remain, but the second # fails
        // the digit test.
        if (hex.startsWith('#'))
            hex = hex.mid(1);
        // toUInt alone takes "0x12", "+1234" and blanks too.
        bool ok = hex.size() == 6 && std::all_of(hex.begin(), hex.end(), [](QChar c) {
                      const char16_t u = c.toLower().unicode();
                      // Plain ASCII ranges, so digits of other scripts are refused too; toLower
                      // lets A to F through.
                      return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f');
                  });
        const uint value = ok ? hex.toUInt(&ok, 16) : 0;
        if (!ok) {
            error = QStringLiteral("A colour is six hex digits RRGGBB, not \"%1\"").arg(a[1]);
            return false;
        }
        // FF8000 is split into 255, 128 and 0; each cast keeps the lowest eight bits of the
        // shifted value.
        out.rgb[0] = static_cast<uint8_t>(value >> 16);
        out.rgb[1] = static_cast<uint8_t>(value >> 8);
        out.rgb[2] = static_cast<uint8_t>(value);
        return true;
    }
    if (what == QLatin1String("rate")) {
        out.kind = SetRequest::Kind::Rate;
        if (!Count(a, 1, 1, "rate HZ", error))
            return false;
        // The upper bound keeps the number within an int for the cast. Which rates exist is
        // decided by RateCodeForHz alone.
        if (!Number(a[0], 1, 100000, out.number) || !RateCodeForHz(static_cast<int>(out.number))) {
            error = QStringLiteral("The polling rate is 125, 250, 500 or 1000 Hz, not \"%1\"")
                        .arg(a[0]);
            return false;
        }
        return true;
    }
    if (what == QLatin1String("sensitivity")) {
        out.kind = SetRequest::Kind::Sensitivity;
        if (!Count(a, 2, 2, "sensitivity X Y", error))
            return false;
        long long x = 0, y = 0;
        // Both values are checked before either is stored; at most 11, they also fit the single
        // bytes of the record.
        if (!Number(a[0], 1, 11, x) || !Number(a[1], 1, 11, y)) {
            error =
                QStringLiteral("Sensitivity is 1..11 for X and Y, not \"%1 %2\"").arg(a[0], a[1]);
            return false;
        }
        out.x = static_cast<int>(x);
        out.y = static_cast<int>(y);
        return true;
    }
    if (what == QLatin1String("button")) {
        out.kind = SetRequest::Kind::Button;
        // Only the lower limit is tested here, because the number of words depends on the
        // function; ParseButtonWords checks the rest.
        if (a.size() < 2) {
            error = QStringLiteral("Usage: brevakctl set button N FUNCTION");
            return false;
        }
        if (!Index(a[0], kProgrammableButtons, "Button N", out.index, error))
            return false;
        out.words = a.mid(1);
        return ParseButtonWords(out, error);
    }
    if (what == QLatin1String("light") || what == QLatin1String("pad")) {
        const bool pad = what == QLatin1String("pad");
        out.kind = pad ? SetRequest::Kind::Pad : SetRequest::Kind::Light;
        if (!Count(a, 1, 2, pad ? "pad EFFECT [LEVEL]" : "light EFFECT [LEVEL]", error))
            return false;
        // Only the effect's name goes into `words`. The level is kept apart as an optional, so
        // that "none given" differs from every number.
        out.words = {a[0]};
        if (a.size() == 2) {
            if (!Number(a[1], kMinLightLevel, kMaxLightLevel, n)) {
                error = QStringLiteral("LEVEL must be 1..6, not \"%1\"").arg(a[1]);
                return false;
            }
            out.level = static_cast<int>(n);
        }
        return ParseEffect(out, error);
    }
    error = QStringLiteral(
                "Unknown setting \"%1\" (dpi, stage, color, rate, sensitivity, button, "
                "light, pad)")
                .arg(what);
    return false;
}

// The store's writable flag is set to `save` and stays that way afterwards, so later saves in the
// same session follow it too.
SetOutcome ApplySetRequest(CliSession& session, const SetRequest& q, bool save)
{
    session.Profiles().SetWritable(save);
    SettingsRecord& r = session.Working();
    switch (q.kind) {
        case SetRequest::Kind::Dpi: {
            // The scale comes from the session, so the same number can be accepted on one scale
            // and refused on the other; the parser could only apply a rough bound.
            const DpiScale scale = session.Scale();
            if (q.number < MinDpi(scale) || q.number > MaxDpi(scale))
                return Refused(QStringLiteral("DPI must be %1..%2 on the %3 scale, not %4")
                                   .arg(MinDpi(scale))
                                   .arg(MaxDpi(scale))
                                   .arg(scale == DpiScale::Fine ? "fine" : "standard")
                                   .arg(q.number));
            // The record holds a code, not the DPI. The message reads the DPI back from that code,
            // so it shows what was stored and not what was typed.
            SetStageCode(r, scale, q.index, CodeForDpi(scale, q.number));
            return SaveRecord(session, false,
                              QStringLiteral("Stage %1: %2 DPI")
                                  .arg(q.index + 1)
                                  .arg(StageDpi(r, scale, q.index)));
        }
        case SetRequest::Kind::Stage:
            r.dpiEnabled[q.index] = q.on ? 1 : 0;
            return SaveRecord(
                session, false,
                QStringLiteral("Stage %1: %2").arg(q.index + 1).arg(q.on ? "on" : "off"));
        case SetRequest::Kind::Color:
            // Tested before the copy, so a refused colour leaves the record as it was. The text
            // has %1 twice, and the one arg call fills both places.
            if (!StageColorEditable(r, q.index))
                return Refused(
                    QStringLiteral("Stage %1 is off, so its colour cannot be changed; turn "
                                   "it on first (brevakctl set stage %1 on)")
                        .arg(q.index + 1));
            std::copy(std::begin(q.rgb), std::end(q.rgb), r.dpiColor[q.index]);
            return SaveRecord(
                session, false,
                QStringLiteral("Stage %1: colour %2").arg(q.index + 1).arg(HexColor(q.rgb)));
        case SetRequest::Kind::Rate:
            // Not tested again: the parser let through only rates that have a code.
            r.reportInterval = *RateCodeForHz(static_cast<int>(q.number));
            return SaveRecord(session, false, QStringLiteral("Polling rate: %1 Hz").arg(q.number));
        case SetRequest::Kind::Sensitivity:
            r.sensitivityX = static_cast<uint8_t>(q.x);
            r.sensitivityY = static_cast<uint8_t>(q.y);
            return SaveRecord(session, false,
                              QStringLiteral("Sensitivity: X %1, Y %2").arg(q.x).arg(q.y));
        case SetRequest::Kind::Button:
            return SetButton(session, q);
        case SetRequest::Kind::Light:
            return SetLighting(session, q, LightingTarget::Mouse);
        case SetRequest::Kind::Pad:
            return SetLighting(session, q, LightingTarget::Pad);
    }
    // Each Kind returns from the switch, so only a value outside the enum gets here. The switch
    // has no default, which lets a compiler warn when a new Kind is not handled.
    return Refused(QStringLiteral("Unknown setting"));
}

}  // namespace brevak::cli
