// Stops a GLib main loop running on another thread.
#pragma once

#include <glib.h>

namespace brevak::test {

// Through the loop's own context: a quit before the loop runs would be lost and a join on its
// thread would wait forever.
inline void QuitLoopFromAnotherThread(GMainLoop* loop)
{
    GSource* quit = g_idle_source_new();
    g_source_set_callback(
        quit,
        [](gpointer l) {
            g_main_loop_quit(static_cast<GMainLoop*>(l));
            return G_SOURCE_REMOVE;
        },
        loop, nullptr);
    g_source_attach(quit, g_main_loop_get_context(loop));
    g_source_unref(quit);
}

}  // namespace brevak::test
