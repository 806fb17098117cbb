/*
 * Turns a settings record into a JSON view and that view into aligned text. ProfileViewJson is the
 * step that looks at the record, the captions, the macros and the pointer backend; ProfileViewText
 * sees only the resulting object. The two are therefore tied by key names and value types: a key
 * renamed or retyped in the first must be changed in the second, which would otherwise print an
 * empty text or 0. MacrosText stands apart and formats macro entries directly.
 */
#include "cli/ProfileView.h"

#include "device/PointerSettings.h"
#include "macro/KeyTables.h"
#include "macro/MacroFile.h"
#include "profile/ButtonFunctions.h"
#include "profile/Conversions.h"
#include "profile/LightingRules.h"
#include "profile/PollingRate.h"

namespace brevak::cli {
namespace {

QString Q(std::string_view s)
{
    return QUtf8(s);
}

// Needs the object LightingJson makes. "level" is optional and is left out of the line when
// absent.
QString LightingLine(const QJsonObject& o)
{
    QString line = o.value("effect").toString();
    if (o.contains("level"))
        line += QStringLiteral(", level %1").arg(o.value("level").toInt());
    const QJsonValue color = o.value("color");
    // The type of "color" carries the meaning: a string stands for multi-colour, a number is a
    // colour counted from 1.
    if (color.isString()) {
        line += QStringLiteral(", multi-colour");
    } else {
        const int k = color.toInt();
        // Colour 2 takes its text from index 1 of "colors". An index outside the array gives empty
        // brackets, as QJsonArray::at() returns an undefined value there.
        line += QStringLiteral(", colour %1 (%2)")
                    .arg(k)
                    .arg(o.value("colors").toArray().at(k - 1).toString());
    }
    return line;
}

}  // namespace

QString MacrosText(const std::vector<MacroEntry>& macros)
{
    if (macros.empty())
        return QStringLiteral("No macros.\n");
    QString text;
    for (const MacroEntry& m : macros) {
        QStringList items;
        // simplified() turns line breaks and runs of blanks into single spaces, so a macro stays
        // on one row.
        for (const std::string& item : m.items) items << Q(item).simplified();
        // A negative width pads on the right, a positive one on the left: slot 0 with 3 loops
        // prints " 1", the name in 16 columns, then "x3" and its padding. ProfileViewText uses the
        // same row with an indent; change both together.
        text += QStringLiteral("%1  %2  x%3  %4\n")
                    .arg(m.slot + 1, 2)
                    .arg(Q(m.name), -16)
                    .arg(m.loops, -5)
                    .arg(items.isEmpty() ? QStringLiteral("(empty)") : items.join(", "));
    }
    return text;
}

// Stages and buttons are numbered from 1 in the view, while the record and the captions are
// indexed from 0.
QJsonObject ProfileViewJson(const SettingsRecord& r, const ViewContext& c)
{
    QJsonObject view;
    view.insert("profile", c.profileLine);
    view.insert("profileName", Q(c.profileName));
    view.insert("scale", c.scale == DpiScale::Fine ? "fine" : "standard");

    QJsonArray stages;
    for (int s = 0; s < static_cast<int>(kStageCount); ++s) {
        stages.append(QJsonObject{{"stage", s + 1},
                                  {"dpi", StageDpi(r, c.scale, s)},
                                  {"enabled", r.dpiEnabled[s] != 0},
                                  {"color", HexColor(r.dpiColor[s])}});
    }
    view.insert("dpi", stages);
    if (const auto hz = RateHz(r.reportInterval)) {
        view.insert("pollingRateHz", *hz);
    } else {
        // An interval without a known rate becomes null, so the key is present in every view.
        view.insert("pollingRateHz", QJsonValue::Null);
    }
    view.insert("sensitivity", QJsonObject{{"x", r.sensitivityX}, {"y", r.sensitivityY}});

    QJsonArray buttons;
    for (int b = 0; b < kProgrammableButtons; ++b) {
        // The macros are passed in because the words for a button can depend on them. The captions
        // need an entry for each programmable button.
        buttons.append(QJsonObject{{"button", b + 1},
                                   {"function", Q(ButtonFunctionWords(r, b, c.macros))},
                                   {"label", Q(c.captions[b])}});
    }
    view.insert("buttons", buttons);
    view.insert("light", LightingJson(r, LightingTarget::Mouse));
    view.insert("pad", LightingJson(r, LightingTarget::Pad));

    QJsonObject pointer = PointerJson(r);
    // Without a backend the keys "backend" and "unavailable" are missing altogether; an empty
    // "unavailable" list means that the backend takes every setting.
    if (c.pointer) {
        pointer.insert("backend", Q(c.pointer->Name()));
        QJsonArray unavailable;
        for (const PointerSetting setting : UnavailablePointerSettings(*c.pointer))
            unavailable.append(Q(std::string(PointerSettingName(setting))));
        pointer.insert("unavailable", unavailable);
    }
    view.insert("pointer", pointer);
    view.insert("macros", MacrosJson(c.macros));
    return view;
}

QString ProfileViewText(const QJsonObject& v)
{
    QString t;
    const auto line = [&t](const QString& key, const QString& value) {
        // Keys are padded to 13 columns, so a longer key would push its value out of line.
        t += QStringLiteral("%1 %2\n").arg(key, -13).arg(value);
    };
    line("Profile", QStringLiteral("%1  %2")
                        .arg(v.value("profile").toInt())
                        .arg(v.value("profileName").toString()));
    t += QStringLiteral("DPI (%1 scale)\n").arg(v.value("scale").toString());
    for (const QJsonValue& s : v.value("dpi").toArray()) {
        const QJsonObject o = s.toObject();
        // "on " has a trailing blank to be as wide as "off", which keeps the colours in one
        // column.
        t += QStringLiteral("  stage %1  %2  %3  #%4\n")
                 .arg(o.value("stage").toInt())
                 .arg(o.value("dpi").toInt(), 5)
                 .arg(o.value("enabled").toBool() ? "on " : "off")
                 .arg(o.value("color").toString());
    }
    const QJsonValue hz = v.value("pollingRateHz");
    // null has to be tested first, since toInt() would turn it into 0 Hz.
    line("Polling rate",
         hz.isNull() ? QStringLiteral("unknown code") : QStringLiteral("%1 Hz").arg(hz.toInt()));
    const QJsonObject sens = v.value("sensitivity").toObject();
    line("Sensitivity",
         QStringLiteral("X %1, Y %2").arg(sens.value("x").toInt()).arg(sens.value("y").toInt()));
    t += QStringLiteral("Buttons\n");
    for (const QJsonValue& b : v.value("buttons").toArray()) {
        const QJsonObject o = b.toObject();
        t += QStringLiteral("  %1  %2  %3\n")
                 .arg(o.value("button").toInt())
                 .arg(o.value("function").toString(), -22)
                 .arg(o.value("label").toString());
    }
    line("Lighting", LightingLine(v.value("light").toObject()));
    line("Pad lighting", LightingLine(v.value("pad").toObject()));
    const QJsonObject p = v.value("pointer").toObject();
    const QJsonValue wheel = p.value("wheelLines");
    // "wheelLines" is a string when the wheel scrolls by a screen and a number of lines otherwise.
    line("Pointer", QStringLiteral("speed %1, precision %2, wheel %3, double-click %4 ms")
                        .arg(p.value("speed").toInt())
                        .arg(p.value("precision").toBool() ? "on" : "off")
                        .arg(wheel.isString() ? QStringLiteral("one screen")
                                              : QStringLiteral("%1 lines").arg(wheel.toInt()))
                        .arg(p.value("doubleClickMs").toInt()));
    if (p.contains("backend")) {
        QStringList unavailable;
        for (const QJsonValue& name : p.value("unavailable").toArray())
            unavailable << name.toString();
        line("Desktop", unavailable.isEmpty()
                            ? p.value("backend").toString()
                            : QStringLiteral("%1 (cannot take: %2)")
                                  .arg(p.value("backend").toString(), unavailable.join(", ")));
    }
    const QJsonArray macros = v.value("macros").toArray();
    // Without macros this is a single "none" row and the loop below does nothing; otherwise a
    // heading comes first.
    if (macros.isEmpty()) {
        line("Macros", QStringLiteral("none"));
    } else {
        t += QStringLiteral("Macros\n");
    }
    for (const QJsonValue& m : macros) {
        const QJsonObject o = m.toObject();
        QStringList items;
        for (const QJsonValue& item : o.value("items").toArray())
            items << item.toString().simplified();
        // "slot" still counts from 0 in the view, unlike "stage" and "button", so 1 is added here.
        t += QStringLiteral("  %1  %2  x%3  %4\n")
                 .arg(o.value("slot").toInt() + 1, 2)
                 .arg(o.value("name").toString(), -16)
                 .arg(o.value("loops").toInt(), -5)
                 .arg(items.isEmpty() ? QStringLiteral("(empty)") : items.join(", "));
    }
    return t;
}

}  // namespace brevak::cli
