// The session bus for the desktop backends, and blocking method calls on it with errors in words.
#pragma once

#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace brevak {

// This session's bus (empty address), or the bus at `address`; null with `why`.
GDBusConnection* OpenSessionBus(const std::string& address, std::string& why);
// Calls the method (taking the floating `args`, which may be null) and returns the reply, or
// null with the error's text in `why`. The caller unrefs the reply.
GVariant* CallMethod(GDBusConnection* bus, const char* service, const char* path,
                     const char* interface, const char* method, GVariant* args,
                     const char* replyType, std::string& why);

}  // namespace brevak
