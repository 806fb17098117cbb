/*
 * Builds the user-visible words for a profile switch, a held switch and the state of the focus
 * source. The two switch texts only choose a TextId and leave the rest to Fill, which puts the
 * profile name into %1 and the application id into %2. The focus text combines table strings with
 * the source's own Detail(). Nothing is kept between calls.
 */
#include "app/AppSwitchTexts.h"

namespace brevak {
namespace {

QString Fill(const LanguageTable& language, TextId id, const AppSwitch& s, const QString& profile,
             bool markup)
{
    QString app = QString::fromStdString(s.app);
    QString name = profile;
    // Only the two inserted values are escaped, before the filling, so markup in the table's own
    // text survives.
    if (markup) {
        app = app.toHtmlEscaped();
        name = name.toHtmlEscaped();
    }
    // One pass, so a "%1" inside the application id is never filled in again.
    return QString::fromStdString(language.Text(id)).arg(name, app);
}

}  // namespace

QString AppSwitchText(const LanguageTable& language, const AppSwitch& s, const QString& profile,
                      bool markup)
{
    // byRule is tested first. Without a rule, an empty id leaves no application to name and takes
    // the desktop text, while an id such as "steam" takes the default text.
    const TextId id = s.byRule        ? TextId::TextAppProfileTaken
                      : s.app.empty() ? TextId::TextAppDesktopProfileTaken
                                      : TextId::TextAppDefaultProfileTaken;
    return Fill(language, id, s, profile, markup);
}

QString AppSwitchHeldText(const LanguageTable& language, AppSwitchHeld held, const AppSwitch& s,
                          const QString& profile, bool markup)
{
    return Fill(language,
                held == AppSwitchHeld::UnappliedChanges ? TextId::TextAppHeldForEdits
                                                        : TextId::TextAppHeldForDialog,
                s, profile, markup);
}

QString FocusStateText(const LanguageTable& language, const ActiveWindowSource& source)
{
    const auto text = [&language](TextId id) { return QString::fromStdString(language.Text(id)); };
    const QString detail = QString::fromStdString(source.Detail());
    const auto through = [&](TextId id) {
        return text(TextId::TextAppRulesBackend).arg(text(id).arg(detail));
    };
    switch (source.Kind()) {
        case FocusBackendKind::X11:
            return through(TextId::TextFocusX11);
        case FocusBackendKind::KWin:
            if (source.Waiting())
                return text(TextId::TextFocusKWinWaiting);
            return text(TextId::TextAppRulesBackend).arg(text(TextId::TextFocusKWin));
        case FocusBackendKind::Gnome:
            if (source.Waiting())
                return text(TextId::TextFocusGnomeWaiting).arg(detail);
            return source.Following() ? through(TextId::TextFocusGnome)
                                      : text(TextId::TextFocusGnomeOff).arg(detail);
        case FocusBackendKind::Wlroots:
            if (source.Following())
                return through(TextId::TextFocusWlroots);
            break;  // the compositor went away: Detail() says how
        case FocusBackendKind::Manual:
            break;
    }
    // Reached for Manual and for a Wlroots source that is not following. A non-empty detail adds a
    // first line with the failure.
    const QString manual = text(TextId::TextAppNotFollowed);
    return detail.isEmpty()
               ? manual
               : text(TextId::TextFocusFailed).arg(detail) + QLatin1Char('\n') + manual;
}

}  // namespace brevak
