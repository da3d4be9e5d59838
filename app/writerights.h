// Whether someone besides the learner could change a file the program loads.
#pragma once

#include <QString>

#include <sys/types.h>

namespace keyflow {

// The first way found in which another user could change or replace the file: through the file
// itself or through a folder on its way, writable by group or others or owned by someone else.
struct OthersWrite {
    enum class Kind {
        None, // only the user (or the system's administrator) can change the file
        FileWritable,
        FileOwned,
        FolderWritable,
        FolderOwned,
        Unexamined, // a folder or the file could not be looked at
    };
    Kind kind = Kind::None;
    QString where; // the file or folder that lets them
    QString owner; // for the owned kinds: who owns it
    QString reason; // for Unexamined: the system's report

    bool none() const { return kind == Kind::None; }
};

// Looks at the file, then at every folder from its own up to the file system's root, both along the
// path as given and along the path its links lead to. The file and every folder must belong to the
// user or to root (root can change anything anyway), and none may be writable by group or others,
// except a folder with the sticky bit (as /tmp), in which nobody may rename or delete what is not theirs.
OthersWrite OthersCanWrite(const QString& path, uid_t user);

// The message that refuses the file, naming it as messages name it, and saying why and what to do.
QString OthersWriteMessage(const QString& name, const OthersWrite& found);

} // namespace keyflow
