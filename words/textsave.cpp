// Saving a learner's new text into the texts folder, and the names a text may have.
#include "textsave.h"

#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace keyflow {

namespace {
    // TextName strips this ending and SaveText puts it back, so the two must share one spelling.
    // FindTexts has its own "*.txt" pattern, which has to change along with it.
    const QString TextEnding = QStringLiteral(".txt");
    // The readings file beside a text adds ".yomi.tsv"; file names are at most 255 bytes.
    constexpr qsizetype MaxNameBytes = 200;
    const QString Unsafe = QStringLiteral("/\\:*?\"<>|");
} // namespace

QString TextsFolder(const QString& dataRoot)
{
    return dataRoot + QStringLiteral("/texts");
}

QStringList FindTexts(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    // Without QDir::Hidden in the filter, hidden files are left out of the list.
    for (const QFileInfo& file : dir.entryInfoList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name)) {
        if (file.isFile())
            paths.append(file.filePath());
    }
    return paths;
}

// Only one ending is taken off: " 日記.TXT " becomes "日記", but "a.txt.txt" becomes "a.txt" and is
// saved as "a.txt.txt" again.
QString TextName(const QString& name)
{
    QString base = name.trimmed();
    if (base.endsWith(TextEnding, Qt::CaseInsensitive))
        base = base.chopped(TextEnding.size()).trimmed();
    return base;
}

QString TextNameProblem(const QString& name)
{
    // The checks run on the name as it will be saved, so ".txt" alone counts as empty.
    const QString base = TextName(name);
    if (base.isEmpty())
        return QStringLiteral("名前を入れてください。");
    for (const QChar c : base) {
        if (Unsafe.contains(c) || c.category() == QChar::Other_Control)
            return QStringLiteral("名前には次の文字を使えません: / \\ : * ? \" < > |");
    }
    if (base.startsWith(u'.'))
        return QStringLiteral("名前を「.」で始めることはできません。");
    // The limit counts UTF-8 bytes, not characters: at three bytes a kana, 66 kana (198 bytes)
    // pass and 67 (201) are refused.
    if (base.toUtf8().size() > MaxNameBytes)
        return QStringLiteral("名前が長すぎます。");
    return {};
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& error)
{
    const QFileInfo info(path);
    // isDir follows links, so a link to a folder is refused here, before the link removal below
    // can reach it.
    if (info.isDir()) {
        error = QStringLiteral("同じ名前のフォルダーがあるため保存できません: ") + path;
        return false;
    }
    // A link would carry the text somewhere outside the folder: the name becomes a file of its own.
    if (info.isSymLink() && !QFile::remove(path)) {
        error = QStringLiteral("保存できません: ") + path;
        return false;
    }
    QSaveFile file(path);
    // The order matters: the file at the path is replaced only by commit, so a failed open or a
    // short write leaves it as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("保存できません: ") + path + QStringLiteral("（") + file.errorString()
            + QStringLiteral("）");
        return false;
    }
    return true;
}

TextSave SaveText(const QString& folder, const QString& name, const QString& text, bool replace)
{
    TextSave save;
    if (const QString problem = TextNameProblem(name); !problem.isEmpty()) {
        save.error = problem;
        return save;
    }
    QString body = text;
    // The pairs go first; turning each lone \r into \n before that would make two line ends out of
    // one \r\n.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (body.trimmed().isEmpty()) {
        save.error = QStringLiteral("文章を入れてください。");
        return save;
    }
    if (!body.endsWith(u'\n'))
        body.append(u'\n');
    const QByteArray bytes = body.toUtf8();
    if (bytes.size() > MaxTextBytes) {
        save.error = QStringLiteral("文章が大きすぎます（%1 MB まで）。").arg(MaxTextMegabytes);
        return save;
    }

    // The path is set before the checks below, so that a NameTaken result carries it too.
    save.path = folder + u'/' + TextName(name) + TextEnding;
    const QFileInfo existing(save.path);
    // exists() follows a link and is false for one whose target is gone; isSymLink makes such a
    // name count as taken.
    if ((existing.exists() || existing.isSymLink()) && !replace) {
        save.result = TextSaveResult::NameTaken;
        return save;
    }
    if (!QDir().mkpath(folder)) {
        save.error = QStringLiteral("文章のフォルダーを作れません: ") + folder;
        return save;
    }
    if (!WriteFileAtomically(save.path, bytes, save.error))
        return save;
    save.result = TextSaveResult::Saved;
    return save;
}

} // namespace keyflow
