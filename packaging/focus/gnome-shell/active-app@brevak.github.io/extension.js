// Tells the running Brevak-10800dpi the app id of each focused window (GNOME 45 and later).
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Shell from 'gi://Shell';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

function appIdOf(window) {
    if (!window)
        return '';
    const app = Shell.WindowTracker.get_default().get_window_app(window);
    const id = app ? app.get_id() : '';
    // Windows without a desktop file get made-up ids ("window:12"): the class names them better.
    if (id && !id.startsWith('window:'))
        return id;
    return window.get_wm_class() || '';
}

export default class ActiveAppExtension extends Extension {
    enable() {
        this._focusHandler = global.display.connect('notify::focus-window', () => {
            // No auto start: a program the user quit is not started again by a window switch.
            Gio.DBus.session.call('org.brevak.Manager1', '/org/brevak/Manager1',
                'org.brevak.Manager1', 'SetActiveApplication',
                new GLib.Variant('(s)', [appIdOf(global.display.focus_window)]), null,
                Gio.DBusCallFlags.NO_AUTO_START, 1000, null, null);
        });
    }

    disable() {
        global.display.disconnect(this._focusHandler);
        this._focusHandler = null;
    }
}
