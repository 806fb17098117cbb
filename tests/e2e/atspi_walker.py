#!/usr/bin/python3
# An AT-SPI client for the accessibility tests: reads one command a line on standard input and
# answers each with one JSON line. It keeps listening to the accessibility bus between commands,
# so the events an application emits can be asked for afterwards.
#
#   tree APP                  every node of APP's windows: path, role, name, states, value,
#                             actions, extents on the screen
#   action APP PATH NAME      runs the action NAME of the node at PATH ("0/3/1")
#   value APP PATH NUMBER     sets the node's current value
#   events                    the events seen since the last "events" (type, role, name, detail)
#   menu                      the items of the popup menu that last had a focused item (popups
#                             are no children of the application: they are found by their events)
#   menuaction INDEX NAME     runs the action NAME of that menu's item INDEX
#   watch APP                 from now on, notes every window of APP as it shows (a window that
#                             is up for seconds only, while the test waits for something else)
#   watched                   the windows noted since "watch", each once
import json
import select
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

EVENTS = [
    "object:property-change:accessible-value",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:value-changed",
    "object:announcement",
    "object:state-changed:focused",
    "object:state-changed:selected",
    "object:state-changed:checked",
    "object:state-changed:expanded",
]
seen = []
last_menu = []


def on_event(event):
    try:
        source = event.source
        if event.type.startswith("object:state-changed:focused") and event.detail1 == 1:
            role = source.get_role_name() if source else ""
            if role in ("menu item", "check menu item", "radio menu item"):
                last_menu[:] = [source.get_parent()]
        seen.append({
            "type": event.type,
            "role": source.get_role_name() if source else "",
            "name": source.get_name() if source else "",
            "detail1": event.detail1,
            "text": event.any_data if isinstance(event.any_data, str) else
                    (source.get_description() or "") if source and "description" in event.type
                    else "",
        })
    except GLib.Error:
        pass


listener = Atspi.EventListener.new(on_event)
for kind in EVENTS:
    listener.register(kind)


def application(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def states(node):
    found = []
    state_set = node.get_state_set()
    for state in state_set.get_states():
        found.append(state.value_nick)
    return found


def value_of(node):
    iface = node.get_value_iface()
    if iface is None:
        return None
    return {
        "current": iface.get_current_value(),
        "minimum": iface.get_minimum_value(),
        "maximum": iface.get_maximum_value(),
        "step": iface.get_minimum_increment(),
    }


def actions_of(node):
    iface = node.get_action_iface()
    if iface is None:
        return []
    return [iface.get_action_name(i) for i in range(iface.get_n_actions())]


def describe(node, path):
    try:
        extents = node.get_extents(Atspi.CoordType.SCREEN)
        box = [extents.x, extents.y, extents.width, extents.height]
    except GLib.Error:
        box = [0, 0, 0, 0]
    return {
        "path": "/".join(str(i) for i in path),
        "role": node.get_role_name(),
        "name": node.get_name() or "",
        "description": node.get_description() or "",
        "states": states(node),
        "value": value_of(node),
        "actions": actions_of(node),
        "extents": box,
    }


def walk(node, path, out, depth=0):
    out.append(describe(node, path))
    if depth > 40:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, path + [i], out, depth + 1)


def node_at(app, path):
    node = app
    for part in filter(None, path.split("/")):
        node = node.get_child_at_index(int(part))
        if node is None:
            raise LookupError("no node at " + path)
    return node


def run(words):
    command = words[0]
    if command in MORE_COMMANDS:
        return MORE_COMMANDS[command](words)
    if command == "events":
        answer = list(seen)
        seen.clear()
        return answer
    if command in ("menu", "menuaction"):
        if not last_menu:
            raise LookupError("no menu has had a focused item")
        menu = last_menu[0]
        if command == "menu":
            return [describe(menu.get_child_at_index(i), [i])
                    for i in range(menu.get_child_count())]
        item = menu.get_child_at_index(int(words[1]))
        names = actions_of(item)
        if words[2] not in names:
            raise LookupError("no action %s on menu item %s (%s)" % (words[2], words[1], names))
        return item.get_action_iface().do_action(names.index(words[2]))
    app = application(words[1])
    if app is None:
        raise LookupError("no application " + words[1])
    if command == "tree":
        out = []
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is not None:
                walk(window, [i], out)
        return out
    node = node_at(app, words[2])
    if command == "action":
        iface = node.get_action_iface()
        names = actions_of(node)
        if iface is None or words[3] not in names:
            raise LookupError("no action %s on %s (%s)" % (words[3], words[2], names))
        return iface.do_action(names.index(words[3]))
    if command == "value":
        return node.get_value_iface().set_current_value(float(words[3]))
    raise LookupError("unknown command " + command)


watched = []


def note_windows(name):
    app = application(name)
    for i in range(app.get_child_count() if app is not None else 0):
        try:
            window = app.get_child_at_index(i)
            if window is None:
                continue
            seen_window = describe(window, [i])
            del seen_window["path"]
            if seen_window not in watched:
                watched.append(seen_window)
        except GLib.Error:
            pass
    return True


def watch(words):
    GLib.timeout_add(50, note_windows, words[1])
    return True


MORE_COMMANDS = {
    "watch": watch,
    "watched": lambda words: list(watched),
}


def main():
    context = GLib.MainContext.default()
    buffered = b""
    while True:
        while context.pending():
            context.iteration(False)
        ready, _, _ = select.select([sys.stdin.buffer], [], [], 0.02)
        if not ready:
            continue
        chunk = sys.stdin.buffer.raw.read(65536)
        if not chunk:
            return
        buffered += chunk
        while b"\n" in buffered:
            line, buffered = buffered.split(b"\n", 1)
            words = line.decode().split(" ", 3)
            if not words or not words[0]:
                continue
            # Events that came before the command are counted before it runs.
            while context.pending():
                context.iteration(False)
            try:
                reply = {"ok": True, "result": run(words)}
            except (GLib.Error, LookupError, AttributeError, ValueError) as error:
                reply = {"ok": False, "error": str(error)}
            sys.stdout.write(json.dumps(reply) + "\n")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
