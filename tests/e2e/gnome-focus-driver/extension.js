// Test only: lists the windows' app ids and activates the window of an app id, over the session
// bus (org.brevak.TestFocusDriver), since nothing moves the focus on a headless GNOME Shell.
const {Gio} = imports.gi;
const Main = imports.ui.main;

const kInterface = `<node>
  <interface name="org.brevak.TestFocusDriver">
    <method name="Windows"><arg type="as" direction="out"/></method>
    <method name="Activate">
      <arg type="s" direction="in"/>
      <arg type="b" direction="out"/>
    </method>
  </interface>
</node>`;

function windows() {
    return global.get_window_actors().map(actor => actor.get_meta_window());
}

class FocusDriver {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(kInterface, {
            Windows: () => windows().map(w => w.get_wm_class() || ''),
            Activate: appId => {
                const found = windows().find(w => w.get_wm_class() === appId);
                if (!found)
                    return false;
                if (Main.overview.visible)
                    Main.overview.hide();
                found.activate(global.get_current_time());
                return true;
            },
        });
        this._object.export(Gio.DBus.session, '/org/brevak/TestFocusDriver');
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session,
            'org.brevak.TestFocusDriver', Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._object.unexport();
        this._object = null;
    }
}

function init() {
    return new FocusDriver();
}
