// Tells the running Brevak-10800dpi which application each activated window belongs to, so the
// mouse can take the profile chosen for it. The program loads this script at start and unloads
// it when it ends; nothing is reported when it does not run.

function report(window) {
    var id = "";
    if (window) {
        // X11: WM_CLASS class; Wayland: the app id. The desktop file name when neither is set.
        id = String(window.resourceClass || "") || String(window.desktopFileName || "");
    }
    callDBus("org.brevak.Manager1", "/org/brevak/Manager1", "org.brevak.Manager1",
             "SetActiveApplication", id);
}

if (workspace.windowActivated !== undefined) {
    workspace.windowActivated.connect(report);   // Plasma 6
} else {
    workspace.clientActivated.connect(report);   // Plasma 5
}
