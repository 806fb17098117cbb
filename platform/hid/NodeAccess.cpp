/*
 * Collects a node's owner, group and mode from stat, then searches its raw access list for the
 * real uid of this process. If stat fails, the defaults come back with exists false.
 */
#include "platform/hid/NodeAccess.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace brevak {
namespace {

// The kernel's form of an access list: a 4-byte version header, then 8-byte entries.
constexpr uint32_t kAclVersion = 2;
constexpr uint16_t kAclUser = 0x02;

bool HasUserEntry(const std::string& path, uid_t uid)
{
    std::array<uint8_t, 1024> buffer{};
    const ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", buffer.data(),
                                 buffer.size());
    // A missing attribute, or a list larger than the buffer, gives -1 and counts as no entry.
    if (n < 4)
        return false;
    uint32_t version;
    std::memcpy(&version, buffer.data(), 4);
    if (version != kAclVersion)
        return false;
    // Each entry holds tag, permissions and id at offsets 0, 2 and 4; 44 bytes make five entries.
    // The permissions are not looked at.
    for (ssize_t at = 4; at + 8 <= n; at += 8) {
        uint16_t tag;
        uint32_t id;
        std::memcpy(&tag, buffer.data() + at, 2);
        std::memcpy(&id, buffer.data() + at + 4, 4);
        if (tag == kAclUser && id == uid)
            return true;
    }
    return false;
}

}  // namespace

NodeAccess InspectNode(const std::string& path)
{
    NodeAccess access;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return access;
    access.exists = true;
    access.ownerUid = st.st_uid;
    access.groupGid = st.st_gid;
    // Drops the file type: 020660 becomes 0660.
    access.mode = st.st_mode & 07777;
    const passwd* user = ::getpwuid(st.st_uid);
    access.owner = user ? user->pw_name : std::to_string(st.st_uid);
    const group* grp = ::getgrgid(st.st_gid);
    access.group = grp ? grp->gr_name : std::to_string(st.st_gid);
    access.userAcl = HasUserEntry(path, ::getuid());
    return access;
}

}  // namespace brevak
