/*
 * Supplies the German texts that LanguageTable loads for the code "DE". Some rows are whole
 * messages and others are fragments in lower case, such as the device names, which read correctly
 * only inside a sentence. Limits like 6 profiles, 12 macros and 1885 bytes are written out in the
 * wording, so changing such a limit in the program does not change what the user reads. The
 * message about an unknown language says that the texts appear in German, so it has to be reworded
 * if the fallback language changes.
 */
#include "profile/LanguageTexts.h"

namespace brevak {

namespace {

// The stage notifications end with a blank: the DPI in parentheses follows them.
constexpr LanguageTexts kTexts{{
    {TextId::TextIniSection, "Setting-DE"},
    {TextId::TextTitle, "Brevak-10800dpi"},
    {TextId::TextReset, "Zurücksetzen"},
    {TextId::TextCancel, "Abbrechen"},
    {TextId::TextApply, "Übernehmen"},
    {TextId::TextConfig, "Profile"},
    {TextId::TextTopView, "Draufsicht"},
    {TextId::TextSideView, "Seitenansicht"},
    {TextId::TextBackView, "Rückseite"},
    {TextId::TextButtonAssignment, "Tastenbelegung"},
    {TextId::TextMacroManager, "Makroverwaltung"},
    {TextId::TextAxisSensitivity, "Achsenempfindlichkeit"},
    {TextId::TextDpiSetting, "DPI-Einstellung"},
    {TextId::TextLighting, "Beleuchtung"},
    {TextId::TextMousepadLighting, "Mauspad-Beleuchtung"},
    {TextId::TextPollingRate, "Abfragerate"},
    {TextId::TextMouseSpeed, "Mausgeschwindigkeit"},
    {TextId::TextDoubleClickSpeed, "Doppelklick-Geschwindigkeit"},
    {TextId::TextScrollSpeed, "Scrollgeschwindigkeit"},
    {TextId::TextAngleSnapping, "Winkelkorrektur"},
    {TextId::TextXAxis, "X-Achse"},
    {TextId::TextYAxis, "Y-Achse"},
    {TextId::TextButton1, "Taste 1"},
    {TextId::TextButton2, "Taste 2"},
    {TextId::TextButton3, "Taste 3"},
    {TextId::TextButton4, "Taste 4"},
    {TextId::TextButton5, "Taste 5"},
    {TextId::TextButton6, "Taste 6"},
    {TextId::TextButton7, "Taste 7"},
    {TextId::TextDpiUp, "DPI +"},
    {TextId::TextDpiDown, "DPI -"},
    {TextId::TextDpiLoop, "DPI-Zyklus"},
    {TextId::TextSlow, "Langsam"},
    {TextId::TextFast, "Schnell"},
    {TextId::TextNumberOfRows, "Anzahl Zeilen"},
    {TextId::TextScrollOneScreen, "Eine Bildschirmseite"},
    {TextId::TextStandard, "Standard"},
    {TextId::TextRespiration, "Atmen"},
    {TextId::TextNeon, "Neon"},
    {TextId::TextFingerTapping, "Fingertippen"},
    {TextId::TextStream, "Fließend"},
    {TextId::TextMouseColor, "Mausfarbe"},
    {TextId::TextClick, "Klick"},
    {TextId::TextMenu, "Menü"},
    {TextId::TextScroll, "Mittelklick"},
    {TextId::TextForward, "Vorwärts"},
    {TextId::TextBack, "Zurück"},
    {TextId::TextDpiSettingMenu, "DPI-Einstellung +"},
    {TextId::TextAdditionalMenu, "Weitere Befehle +"},
    {TextId::TextMultimediaMenu, "Multimedia-Befehle +"},
    {TextId::TextBasicMenu, "Grundbefehle +"},
    {TextId::TextAssignKey, "Keyboard-Taste zuweisen +"},
    {TextId::TextMacro, "Makro"},
    {TextId::TextDeactivated, "Deaktiviert"},
    {TextId::TextLeftTiltScroll, "Nach links neigen"},
    {TextId::TextRightTiltScroll, "Nach rechts neigen"},
    {TextId::TextDoubleClick, "Doppelklick"},
    {TextId::TextSnipe, "Sniper"},
    {TextId::TextClickGuard, "Mindestens eine Taste muss mit der „Klick“-Funktion belegt sein."},
    {TextId::TextWebAddress, kMakerWebAddress},
    {TextId::TextUpdate, "Aktualisieren"},
    {TextId::TextDpiStage1, "DPI auf die erste Stufe umgeschaltet "},
    {TextId::TextDpiStage2, "DPI auf die zweite Stufe umgeschaltet "},
    {TextId::TextDpiStage3, "DPI auf die dritte Stufe umgeschaltet "},
    {TextId::TextDpiStage4, "DPI auf die vierte Stufe umgeschaltet "},
    {TextId::TextDpiStage5, "DPI auf die fünfte Stufe umgeschaltet "},
    {TextId::TextDpiStage6, "DPI auf die sechste Stufe umgeschaltet "},
    {TextId::TextDpiStage7, "DPI auf die siebte Stufe umgeschaltet "},
    {TextId::TextDpiStage8, "DPI auf die achte Stufe umgeschaltet "},
    {TextId::TextExit, "Beenden"},
    {TextId::TextDeviceMissing, "Das System hat Brevak-10800dpi nicht erkannt!"},
    {TextId::TextDeviceFound, "Das System hat Brevak-10800dpi erkannt."},
    {TextId::TextResetQuestion, "Auf Werkseinstellungen zurücksetzen?"},
    {TextId::TextAttention, "ACHTUNG!!"},
    {TextId::TextColorNote,
     "Hinweis: Die Farbe des Produkts in der Software dient nur als Anhaltspunkt, maßgeblich ist "
     "das echte Produkt. Vielen Dank!"},
    {TextId::TextOff, "AUS"},
    {TextId::TextOn, "EIN"},
    // Profile list
    {TextId::TextProfileListTitle, "Game Profil"},
    {TextId::TextNewProfileName, "Profil"},
    {TextId::TextProfileNew, "Neu"},
    {TextId::TextProfileDelete, "Löschen"},
    {TextId::TextProfileEdit, "Bearbeiten"},
    {TextId::TextProfileCopy, "Kopieren"},
    {TextId::TextProfileLoad, "Laden"},
    {TextId::TextProfileSave, "Speichern"},
    {TextId::TextProfileWarning, "ACHTUNG!"},
    {TextId::TextProfileLimit, "Maximal 6 Profile möglich."},
    {TextId::TextProfileListUnreadable,
     "Die Profilliste %1 kann nicht gelesen werden: %2\nSie wurde unverändert gelassen."},
    {TextId::TextProfileListMissing, "die Datei fehlt"},
    {TextId::TextProfileListBadCount, "ItemCount ist „%1“, muss aber eine Zahl von 1 bis 6 sein"},
    {TextId::TextProfileExportFailed, "Das Profil konnte nicht unter %1 gespeichert werden:\n%2"},
    {TextId::TextProfileReplaceQuestion,
     "%1 ist bereits vorhanden. Möchten Sie die Datei ersetzen?"},
    {TextId::TextProfileImportNotProfile,
     "%1 ist keine Profildatei (eine Profildatei ist genau 1885 Byte groß). Es wurde nichts "
     "geladen."},
    {TextId::TextProfileImportFailed,
     "%1 konnte nicht gelesen werden:\n%2\nEs wurde nichts geladen."},
    {TextId::TextProfileSaveFailed, "Das Profil konnte nicht gespeichert werden:\n%1"},
    {TextId::TextProfileFilesFailed, "Die Profildateien konnten nicht geändert werden:\n%1"},
    // Lighting and pointer panels
    {TextId::TextNotOnThisDesktop, "Auf diesem Desktop nicht verfügbar"},
    // Button functions
    {TextId::TextNoMacros,
     "Noch keine Makros. Legen Sie eines in der Makroverwaltung an und weisen Sie es dann hier "
     "zu."},
    // Macro windows
    {TextId::TextMacroOk, "OK"},
    {TextId::TextMacroCancel, "Abbrechen"},
    {TextId::TextMacroTitle, "Makro-Manager"},
    {TextId::TextMacroSelect, "Auswahl Makro"},
    {TextId::TextMacroSequence, "Tastensequenz"},
    {TextId::TextMacroOptions, "Optionen"},
    {TextId::TextMacroRecordDelay, "Verzögerungen zwischen Tastenbefehlen aufzeichnen"},
    {TextId::TextMacroLoops, "Wiederholungen"},
    {TextId::TextMacroNew, "Neu"},
    {TextId::TextMacroDelete, "Löschen"},
    {TextId::TextMacroWord, "Makro"},
    {TextId::TextMacroStartRecording, "Aufzeichnung starten"},
    {TextId::TextMacroStopRecording, "Aufzeichnung beenden"},
    {TextId::TextMacroInsertLeft, "Linke Maustaste einfügen"},
    {TextId::TextMacroInsertMiddle, "Mittlere Maustaste einfügen"},
    {TextId::TextMacroInsertRight, "Rechte Maustaste einfügen"},
    {TextId::TextMacroInsertDelay, "Verzögerung einfügen"},
    {TextId::TextMacroLimitCaption, "ACHTUNG!"},
    {TextId::TextMacroLimit, "Maximal 12 Makros möglich."},
    {TextId::TextMacroInUse,
     "Dieses Makro ist einer Maustaste zugewiesen und kann nicht gelöscht werden. Weisen Sie der "
     "Taste zuerst eine andere Funktion zu."},
    {TextId::TextMacroWriteFailed, "Die Makrodatei konnte nicht geschrieben werden:\n%1\n%2"},
    // Shell: results of Apply and reset, failures, refused restores
    {TextId::TextApplyDone, "Einstellungen übernommen"},
    {TextId::TextResetDone, "Werkseinstellungen wiederhergestellt"},
    {TextId::TextNothingToSend, "Nichts zu senden: die Geräte haben diese Einstellungen schon"},
    {TextId::TextApplyFullTip,
     "Umschalt+Übernehmen sendet alle Einstellungen erneut, nicht nur die Änderungen"},
    {TextId::TextTransfersFailed,
     "%1 von %2 Übertragungen sind fehlgeschlagen: %3. Bitte das Kabel prüfen und es erneut "
     "versuchen."},
    {TextId::TextStepFailed, "%1 ist bei Schritt %2 von %3 (%4) gescheitert"},
    {TextId::TextShortAnswers, "ein Gerät hat unvollständig geantwortet"},
    {TextId::TextDevice10800, "die 10800-Maus"},
    {TextId::TextDevice3360, "die 3360-Maus"},
    {TextId::TextDevicePad, "das Mauspad"},
    {TextId::TextSaveFailed,
     "Die Einstellungen sind auf der Maus, aber das Profil konnte nicht gespeichert werden:\n%1"},
    {TextId::TextUpdaterFailed, "Das Firmware-Update-Programm ließ sich nicht starten:\n%1"},
    {TextId::TextPermissionDenied,
     "Brevak-10800dpi hat die Maus gefunden, aber dieser Benutzer darf nicht auf sie zugreifen. "
     "Installieren Sie die udev-Regel mit diesem Befehl:\n%1"},
    {TextId::TextOk, "OK"},
    {TextId::TextYes, "Ja"},
    {TextId::TextNo, "Nein"},
    // Damaged profile files
    {TextId::TextProfileFileUnreadable,
     "Die Profildatei %1 kann nicht gelesen werden (%2). Sie bleibt unverändert, und es "
     "wurden keine Einstellungen daraus übernommen."},
    {TextId::TextProfileRecordMissing,
     "Die Einstellungsdatei von Profil %1 fehlte. Das Profil beginnt wieder mit den "
     "Werkseinstellungen."},
    {TextId::TextProfileRecordDamaged,
     "Die Einstellungsdatei von Profil %1 ist beschädigt (%2 statt 1885 Bytes). Sie bleibt "
     "erhalten, und nichts wird an die Maus gesendet, bis Sie das Profil zurücksetzen oder ein "
     "gespeichertes laden."},
    {TextId::TextImportLabelsMissing,
     "Die Datei mit den Tastenbeschriftungen %1 wurde nicht gefunden. Die Beschriftungen "
     "wurden aus den Tastenfunktionen übernommen."},
    {TextId::TextLanguageUnknown,
     "Die Profildatei %1 nennt die Sprache „%2“, die dieses Programm nicht kennt. Die Texte "
     "werden auf Deutsch angezeigt."},
    {TextId::TextMacroFileUnreadable,
     "Die Makrodatei %1 kann nicht gelesen werden (%2). Sie bleibt unverändert: Die "
     "Makroplätze bleiben, wie sie waren, und es wird nichts in sie geschrieben."},
    // Profiles that follow the application in front
    {TextId::TextAppProfileTaken, "Profil \"%1\" übernommen: %2 ist im Vordergrund."},
    {TextId::TextAppDefaultProfileTaken,
     "Standardprofil \"%1\" übernommen: %2 hat kein eigenes Profil."},
    {TextId::TextAppDesktopProfileTaken,
     "Standardprofil \"%1\" übernommen: Keine Anwendung ist im Vordergrund."},
    {TextId::TextAppHeldForEdits,
     "Profil \"%1\" für %2 wurde nicht übernommen: Das Fenster enthält noch nicht übernommene "
     "Änderungen."},
    {TextId::TextAppHeldForDialog,
     "Profil \"%1\" für %2 wird nicht übernommen, solange ein Dialog geöffnet ist."},
    {TextId::TextAppNotFollowed,
     "Diese Arbeitsumgebung meldet die Anwendung im Vordergrund nicht von selbst; ein Skript kann "
     "sie melden (siehe README)."},
}};

// The array has exactly kTextCount rows, so if no id is out of range and none occurs twice, every
// id must be present; that is why the check needs no second pass to look for gaps. The range test
// stands before the counter in the condition and short-circuits it, so seen is never indexed past
// its end. The order of the rows plays no part, which leaves them free to be grouped by window.
// The wording itself is not examined: a dropped %2 or a missing line break compiles without
// complaint.
static_assert(CoversEveryEntryOnce(kTexts));

}  // namespace

// Chosen by TextsFor for the exact code "DE". The result is the full set of rows in file order,
// not indexed by TextId, so reading element n does not in general give the text with id n. To
// fetch a single text, build a LanguageTable and ask it through Text, which does index by id.
const LanguageTexts& GermanTexts()
{
    // Nothing is built or allocated on a call, so asking repeatedly costs nothing, as
    // IsKnownLanguageCode does when it only wants to know whether a table exists. The table is
    // constexpr and returned as const, so callers share one unchangeable copy and need no locking
    // to read it.
    return kTexts;
}

}  // namespace brevak
