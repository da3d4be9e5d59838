// Who besides the learner could change a file the program loads: the file's and its folders' owners and rights.
#include "writerights.h"

#include "text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace keyflow {

namespace {

    // Falls back to the number in digits when the user database has no entry for the uid or the
    // lookup fails, so a message can still name an owner.
    QString UserName(uid_t uid)
    {
        passwd entry {};
        passwd* found = nullptr;
        std::array<char, 4096> buffer {};
        // getpwuid_r also returns 0 when no entry exists, and then leaves found null, so both are
        // tested. The name lies in the local buffer and is copied into a QString before that goes
        // away.
        if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
            return QString::fromLocal8Bit(found->pw_name);
        return QString::number(uid);
    }

    // The folders a path lies in, its own first, up to the root.
    void AddFoldersOf(const QString& path, QStringList& folders)
    {
        QString folder = path;
        while (folder != QStringLiteral("/")) {
            const qsizetype cut = folder.lastIndexOf(u'/');
            if (cut < 0)
                return;
            // A cut at 0 means the parent is the root; left(0) would give an empty text and the
            // root would be missed. /opt/kf/a.so yields /opt/kf, /opt and /.
            folder = cut == 0 ? QStringLiteral("/") : folder.left(cut);
            if (!folders.contains(folder))
                folders.append(folder);
        }
    }

    // What lets others change the entry at the path (followed through links), if anything.
    OthersWrite Look(const QString& path, bool isFolder, uid_t user)
    {
        struct stat info { };
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return { OthersWrite::Kind::Unexamined, path, {}, QString::fromLocal8Bit(std::strerror(errno)) };
        // Ownership comes before the mode bits, because an owner can grant himself write
        // permission at any time. An entry that fails both tests is reported as owned.
        if (info.st_uid != user && info.st_uid != 0)
            return { isFolder ? OthersWrite::Kind::FolderOwned : OthersWrite::Kind::FileOwned, path,
                UserName(info.st_uid), {} };
        // Others may add names to a sticky folder, but never rename or remove the user's.
        const bool sticky = isFolder && (info.st_mode & S_ISVTX) != 0;
        // A folder with mode 0775 is refused, one with 1777 passes. For a file sticky stays false,
        // so the bit excuses nothing there.
        if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !sticky)
            return { isFolder ? OthersWrite::Kind::FolderWritable : OthersWrite::Kind::FileWritable, path, {}, {} };
        return {};
    }

} // namespace

OthersWrite OthersCanWrite(const QString& path, uid_t user)
{
    // Made absolute and freed of ".." by text alone, links unresolved, so that AddFoldersOf can
    // cut it at each slash down to the root.
    const QString given = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (OthersWrite file = Look(given, false, user); !file.none())
        return file;
    QStringList folders;
    AddFoldersOf(given, folders);
    // If /home/u/a.so links to /opt/kf/a.so, this adds /opt/kf and /opt; the root is already
    // listed and is not looked at twice.
    if (const QString canonical = QFileInfo(given).canonicalFilePath(); !canonical.isEmpty())
        AddFoldersOf(canonical, folders);
    // The first finding ends the search, and a folder that stat cannot read counts as one.
    for (const QString& folder : folders) {
        if (OthersWrite found = Look(folder, true, user); !found.none())
            return found;
    }
    return {};
}

QString OthersWriteMessage(const QString& name, const OthersWrite& found)
{
    using Kind = OthersWrite::Kind;
    QString why;
    QString remedy;
    switch (found.kind) {
    case Kind::None:
        return {};
    case Kind::FileWritable:
        why = QStringLiteral("ファイルに、グループかほかのユーザーの書き込み権限があります。");
        remedy = QStringLiteral("このファイルからグループとほかのユーザーの書き込み権限を外す（chmod "
                                "go-w）か、インストールし直してください。");
        break;
    case Kind::FolderWritable:
        why = QStringLiteral("ファイルまでの途中のフォルダに、グループかほかのユーザーの書き込み権限があります。");
        remedy
            = QStringLiteral("このフォルダからグループとほかのユーザーの書き込み権限を外してください（chmod go-w）。");
        break;
    case Kind::FileOwned:
        why = QStringLiteral("ファイルの所有者が、ほかのユーザー（%1）です。").arg(found.owner);
        remedy = QStringLiteral("自分の所有するフォルダにインストールし直してください。");
        break;
    case Kind::FolderOwned:
        why = QStringLiteral("ファイルまでの途中のフォルダの所有者が、ほかのユーザー（%1）です。").arg(found.owner);
        remedy = QStringLiteral("自分の所有するフォルダにインストールし直してください。");
        break;
    case Kind::Unexamined:
        // Nothing is known about the rights here, so this returns its own text with the system's
        // reason instead of the shared ending below.
        return name + QStringLiteral("を使えるか確かめられません: ") + found.reason + CrLf + CrLf + QStringLiteral("　")
            + found.where;
    }
    return name + QStringLiteral("は、ほかのユーザーにも書き換えられるため使えません。") + CrLf + why + CrLf + CrLf
        + QStringLiteral("　") + found.where + CrLf + CrLf + remedy;
}

} // namespace keyflow
