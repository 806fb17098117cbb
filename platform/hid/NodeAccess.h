// Who may open a device node: its owner, group and mode, and whether this user has an entry of
// its own in the node's access list (what udev's "uaccess" tag gives the user at the seat).
#pragma once

#include <string>

namespace brevak {

struct NodeAccess {
    bool exists = false;
    unsigned ownerUid = 0;
    unsigned groupGid = 0;
    std::string owner;  // user name, or the number when it has none
    std::string group;
    unsigned mode = 0;        // permission bits
    bool userAcl = false;     // an ACL entry names this user
};

NodeAccess InspectNode(const std::string& path);

}  // namespace brevak
