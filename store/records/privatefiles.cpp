// Folders and files of the learner's alone, made and changed without following links.
#include "privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace keyflow {

namespace {

    QByteArray Native(const QString& path)
    {
        return QFile::encodeName(path);
    }

    QString SystemWords(int error)
    {
        return QString::fromLocal8Bit(std::strerror(error));
    }

    // Opens a name without following a link and without waiting on a pipe, for reading its kind
    // and changing its mode through the descriptor.
    int OpenNoFollow(int folder, const char* name, int flags)
    {
        return ::openat(folder, name, flags | O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }

    void NarrowMode(int fd, const struct stat& st, mode_t allowed)
    {
        if ((st.st_mode & ~allowed & 07777) != 0)
            ::fchmod(fd, st.st_mode & allowed);
    }

    Fault WriteFault(int error)
    {
        return error == ENOSPC || error == EDQUOT || error == EFBIG ? Fault::DiskFull : Fault::Other;
    }

    // Writes all of `size` bytes at `data`, a write cut short by a signal taken up again; 0, or the
    // system's error (a write that takes nothing, as a full disk does, is ENOSPC).
    int WriteAll(int fd, const char* data, qsizetype size)
    {
        for (qsizetype written = 0; written < size;) {
            const ssize_t n = ::write(fd, data + written, static_cast<size_t>(size - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            written += n;
        }
        return 0;
    }

} // namespace

EntryKind KindOf(const QString& path)
{
    struct stat st { };
    if (::lstat(Native(path).constData(), &st) != 0)
        return EntryKind::Missing;
    if (S_ISLNK(st.st_mode))
        return EntryKind::Link;
    if (st.st_uid != ::geteuid())
        return EntryKind::Foreign;
    if (S_ISREG(st.st_mode))
        return EntryKind::OwnFile;
    if (S_ISDIR(st.st_mode))
        return EntryKind::OwnFolder;
    return EntryKind::Other;
}

Outcome TightenFolder(const QString& folder)
{
    const auto notOurs = [&folder] {
        return Outcome::failure(Fault::Other,
            QStringLiteral("このユーザーのフォルダではないので、権限を変えません: ") + QDir::cleanPath(folder));
    };
    const int dir = OpenNoFollow(AT_FDCWD, Native(folder).constData(), O_DIRECTORY);
    if (dir < 0)
        return notOurs();
    struct stat st { };
    if (::fstat(dir, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(dir);
        return notOurs();
    }
    NarrowMode(dir, st, 0700);
    // The listing has a descriptor of its own: closing it closes the folder's too.
    DIR* listing = ::fdopendir(::dup(dir));
    if (listing) {
        while (const dirent* entry = ::readdir(listing)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const int fd = OpenNoFollow(dir, entry->d_name, 0);
            if (fd < 0)
                continue;
            struct stat file { };
            if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid())
                NarrowMode(fd, file, 0600);
            ::close(fd);
        }
        ::closedir(listing);
    }
    ::close(dir);
    return {};
}

Outcome PreparePrivateFolder(const QString& folder)
{
    switch (KindOf(folder)) {
    case EntryKind::Missing:
        if (::mkdir(Native(folder).constData(), 0700) != 0 && errno != EEXIST) {
            const int error = errno;
            return Outcome::failure(
                WriteFault(error), QStringLiteral("フォルダを作れません（%1）。").arg(SystemWords(error)));
        }
        if (KindOf(folder) != EntryKind::OwnFolder)
            return Outcome::failure(Fault::Other, QStringLiteral("フォルダを作れません。"));
        return {};
    case EntryKind::OwnFolder:
        // A folder found to be ours a moment ago that cannot be tightened now is used as it is.
        std::ignore = TightenFolder(folder);
        return {};
    case EntryKind::Link:
        return Outcome::failure(Fault::Other, QStringLiteral("このフォルダはシンボリックリンクなので使いません。"));
    case EntryKind::Foreign:
        return Outcome::failure(Fault::Other, QStringLiteral("このフォルダはほかのユーザーのものなので使いません。"));
    case EntryKind::OwnFile:
    case EntryKind::Other:
        break;
    }
    return Outcome::failure(Fault::Other, QStringLiteral("この名前はフォルダではないので使いません。"));
}

Outcome CreatePrivateFile(const QString& path)
{
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        return Outcome::failure(WriteFault(error),
            QStringLiteral("ファイルを作れません（%1）: %2").arg(SystemWords(error), QDir::cleanPath(path)));
    }
    // The umask may have narrowed it further, never widened it.
    ::close(fd);
    return {};
}

Outcome CopyToPrivateFile(const QString& from, const QString& to)
{
    const auto failed = [&](const QString& what, int error) {
        return Outcome::failure(WriteFault(error),
            what.arg(QDir::cleanPath(from), QDir::cleanPath(to)) + QStringLiteral("（%1）").arg(SystemWords(error)),
            SystemWords(error));
    };
    const int in = ::open(Native(from).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0)
        return failed(QStringLiteral("%1 を読めません。%2 には何も書いていません"), errno);
    const int out = ::open(Native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return failed(QStringLiteral("%1 を写す %2 を作れません"), error);
    }
    Outcome outcome;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), static_cast<size_t>(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            outcome = failed(QStringLiteral("%1 を読み終えられません。%2 は消しました"), errno);
            break;
        }
        if (got == 0) {
            if (::fsync(out) != 0)
                outcome = failed(QStringLiteral("%1 の写しの %2 をディスクに書き込めません"), errno);
            break;
        }
        if (const int error = WriteAll(out, buffer.constData(), got); error != 0) {
            outcome = failed(QStringLiteral("%1 を %2 に写し終えられません"), error);
            break;
        }
    }
    ::close(in);
    if (::close(out) != 0 && outcome.ok())
        outcome = failed(QStringLiteral("%1 を %2 に写し終えられません"), errno);
    if (!outcome.ok())
        ::unlink(Native(to).constData());
    return outcome;
}

Outcome ReplacePrivateFile(const QString& path, const QByteArray& bytes)
{
    const EntryKind kind = KindOf(path);
    if (kind != EntryKind::Missing && kind != EntryKind::OwnFile && kind != EntryKind::Link)
        return Outcome::failure(Fault::Other,
            QStringLiteral("この名前はこのユーザーの普通のファイルではないので、置き換えません: ")
                + QDir::cleanPath(path));
    const auto failed = [&path](int error) {
        return Outcome::failure(WriteFault(error),
            QStringLiteral("ファイルを書き込めません（%1）: %2").arg(SystemWords(error), QDir::cleanPath(path)),
            SystemWords(error));
    };
    // mkostemp makes the new name as open(O_CREAT | O_EXCL) does, 0600: nothing there is followed.
    QByteArray temporary = Native(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    NarrowToOwner(fd);
    int error = WriteAll(fd, bytes.constData(), bytes.size());
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // The rename replaces the name itself: a link there goes, and what it pointed to stays.
    if (error == 0 && ::rename(temporary.constData(), Native(path).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return failed(error);
    }
    // The file is in place; a folder whose entries cannot be synced keeps it unless the machine
    // loses its power before the system writes them.
    std::ignore = SyncToDisk(QFileInfo(path).path());
    return {};
}

Outcome MoveWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = Native(from);
    const QByteArray target = Native(to);
    int rc = -1;
#ifdef RENAME_NOREPLACE
    rc = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (rc != 0 && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return Outcome::failure(Fault::Other,
            QStringLiteral("%1 を %2 にできません（%3）")
                .arg(QDir::cleanPath(from), QDir::cleanPath(to), SystemWords(errno)));
#endif
    if (rc != 0) {
        // A file system without that rename: a second name that must be new, then the old one goes.
        if (::link(source.constData(), target.constData()) != 0 || ::unlink(source.constData()) != 0)
            return Outcome::failure(Fault::Other,
                QStringLiteral("%1 を %2 にできません（%3）")
                    .arg(QDir::cleanPath(from), QDir::cleanPath(to), SystemWords(errno)));
    }
    return {};
}

Outcome SyncToDisk(const QString& path)
{
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    const int error = fd < 0 || ::fsync(fd) != 0 ? errno : 0;
    if (fd >= 0)
        ::close(fd);
    if (error != 0)
        return Outcome::failure(WriteFault(error),
            QStringLiteral("ディスクに書き込めません（%1）: %2").arg(SystemWords(error), QDir::cleanPath(path)));
    return {};
}

void NarrowToOwner(int fd)
{
    struct stat st { };
    if (fd >= 0 && ::fstat(fd, &st) == 0)
        NarrowMode(fd, st, 0600);
}

} // namespace keyflow
