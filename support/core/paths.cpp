// The program's folders and the existence tests of files and folders.
#include "paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace keyflow {

QString ParentFolder(const QString& path)
{
    // A trailing separator is never the one cut at, so "a/b/" and "a/b" have the same parent.
    for (qsizetype p = path.size() - 2; p >= 0; --p) {
        if (path[p] == PathSeparator)
            return path.left(p);
    }
    return {};
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

bool FolderExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isDir();
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString DataRoot()
{
    return ParentFolder(ProgramFolder());
}

QString CuePath(const QString& name, const QString& dataRoot)
{
    if (name.contains(PathSeparator))
        return name;
    return dataRoot + PathSeparator + QStringLiteral("wav") + PathSeparator + name;
}

} // namespace keyflow
