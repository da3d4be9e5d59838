#include "csvexport.h"

#include "daytext.h"
#include "paths.h"
#include "privatefiles.h"
#include "sqlitebound.h"
#include "text.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace keyflow {

namespace {

    const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");
    const QByteArray CrLfBytes = QByteArrayLiteral("\r\n");
    // What is collected before it goes to the file (256 KiB).
    constexpr qsizetype FlushBytes = 262144;

    const QString RunsHeader = QStringLiteral("日付,時刻,ドリル,秒");
    const QString KeysHeader = QStringLiteral("日付,時刻,ドリル,文字,ミス,ミリ秒");

    void AppendField(QByteArray& out, QByteArrayView field)
    {
        bool needsQuotes = false;
        for (const char c : field) {
            if (c == ',' || c == '"' || c == '\r' || c == '\n') {
                needsQuotes = true;
                break;
            }
        }
        if (!needsQuotes) {
            out.append(field);
            return;
        }
        out.append('"');
        for (const char c : field) {
            if (c == '"')
                out.append('"');
            out.append(c);
        }
        out.append('"');
    }

    // Every sentence on a line of its own: a message box wraps a line wider than about half the
    // screen wherever the width runs out, even inside a word.
    QString FailureText(const QString& reason, const QString& path)
    {
        return QStringLiteral("記録を書き出せませんでした。\n") + reason + QStringLiteral("\n\n")
            + QDir::toNativeSeparators(path) + QStringLiteral("\n\nすでにあるファイルは書き換えていません。");
    }

    const QString DiskFullReason
        = QStringLiteral("ファイルを書き終えられませんでした。\nディスクの空きが足りないかもしれません。");

    // One CSV file, written under a temporary name beside its place and renamed there at the end.
    class CsvFile {
    public:
        explicit CsvFile(const QString& path)
            : m_path(path)
            , m_file(path)
        {
        }

        bool open(QString& error)
        {
            const QFileInfo target(m_path);
            if (target.isDir()) {
                error = FailureText(QStringLiteral("同じ名前のフォルダがあります。"), m_path);
                return false;
            }
            if (m_file.open(QIODevice::WriteOnly)) {
                // The history is the learner's own: the new file follows the umask, or the mode of
                // the file it replaces, but never opens it to anyone else.
                NarrowToOwner(m_file.handle());
                return true;
            }
            if (target.exists())
                error = FailureText(QStringLiteral("このファイルを置き換えられません。"), m_path);
            else
                error = FailureText(QStringLiteral("このフォルダにファイルを作れません。"), m_path);
            return false;
        }

        void writeLine(QByteArrayView text)
        {
            m_buffer.append(text);
            m_buffer.append(CrLfBytes);
            flushIfFull();
        }

        void writeRow(const SqlRow& row)
        {
            for (int i = 0; i < row.columns(); ++i) {
                if (i > 0)
                    m_buffer.append(',');
                AppendField(m_buffer, row.bytes(i));
            }
            m_buffer.append(CrLfBytes);
            flushIfFull();
        }

        // Everything written reaches the disk; what could still fail afterwards is the rename.
        bool finish(QString& error)
        {
            flush();
            if (!m_failed && (!m_file.flush() || ::fsync(m_file.handle()) != 0))
                m_failed = true;
            if (m_failed)
                error = FailureText(DiskFullReason, m_path);
            return !m_failed;
        }

        bool commit(QString& error)
        {
            if (m_file.commit())
                return true;
            error = FailureText(m_file.error() == QFileDevice::RenameError
                    ? QStringLiteral("このファイルを置き換えられません。")
                    : DiskFullReason,
                m_path);
            return false;
        }

    private:
        void flushIfFull()
        {
            if (m_buffer.size() >= FlushBytes)
                flush();
        }

        void flush()
        {
            if (!m_failed && !m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
                m_failed = true;
            m_buffer.clear();
        }

        QString m_path;
        QSaveFile m_file;
        QByteArray m_buffer;
        bool m_failed = false;
    };

    bool WriteTable(CsvFile& file, const QString& header, const QString& sql, QString& error)
    {
        file.writeLine(Bom + header.toUtf8());
        const Outcome read = SQLite3QueryBound(sql, {}, [&file](const SqlRow& row) { file.writeRow(row); });
        if (!read.ok()) {
            error = QStringLiteral("記録を読み出せませんでした。\n\n") + read.errorText;
            return false;
        }
        return file.finish(error);
    }

    // The file the practice connection has open; a learner who picks it as the file to write must
    // not lose the records.
    QString PracticeDatabaseFile()
    {
        QString file;
        SQLite3QueryBound(QStringLiteral("pragma database_list"), {}, [&file](const SqlRow& row) {
            if (row.columns() >= 3 && row.text(1) == u"main")
                file = row.text(2);
        });
        return file.isEmpty() ? QString() : QFileInfo(file).canonicalFilePath();
    }

    bool IsFile(const QString& path, const QString& canonical)
    {
        return !canonical.isEmpty() && QFileInfo(path).canonicalFilePath() == canonical;
    }

} // namespace

QString DefaultExportPath(const QDate& today, const QString& folder)
{
    QString path = folder;
    if (!path.endsWith(PathSeparator))
        path += PathSeparator;
    return path + QStringLiteral("keyflow-") + CompactDayText(today) + QStringLiteral(".csv");
}

QString KeysExportPath(const QString& runsPath)
{
    QString stem = runsPath;
    if (stem.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        stem.chop(4);
    return stem + QStringLiteral("-keys.csv");
}

QStringList ExportFiles(const QString& runsPath)
{
    return { runsPath, KeysExportPath(runsPath) };
}

QStringList ExistingExportFiles(const QString& runsPath)
{
    QStringList existing;
    for (const QString& path : ExportFiles(runsPath)) {
        const QFileInfo file(path);
        if ((file.exists() || file.isSymLink()) && !file.isDir())
            existing.append(path);
    }
    return existing;
}

QByteArray CsvField(QByteArrayView field)
{
    QByteArray out;
    AppendField(out, field);
    return out;
}

QString ExportRunsSql()
{
    return QStringLiteral("select ymd, hns, target, sec from t_learn order by ymd, hns, rowid");
}

QString ExportKeysSql()
{
    return QStringLiteral("select l.ymd, l.hns, l.target, k.letter, k.misses, k.ms\n"
                          "from t_learn l join t_key k on k.run = l.rowid\n"
                          "order by l.ymd, l.hns, l.rowid, k.pos");
}

ExportResult ExportHistoryCsv(const QString& runsPath)
{
    ExportResult result;
    const QString keysPath = KeysExportPath(runsPath);
    const QString database = PracticeDatabaseFile();
    if (IsFile(runsPath, database) || IsFile(keysPath, database)) {
        result.error = FailureText(QStringLiteral("練習の記録のデータベースには書き出せません。"), runsPath);
        return result;
    }
    // Both files are written out in full before either takes its place, so a failure leaves
    // no new half of the pair beside an old one.
    CsvFile runs(runsPath);
    CsvFile keys(keysPath);
    if (!runs.open(result.error) || !keys.open(result.error))
        return result;
    if (!WriteTable(runs, RunsHeader, ExportRunsSql(), result.error)
        || !WriteTable(keys, KeysHeader, ExportKeysSql(), result.error))
        return result;
    if (!runs.commit(result.error))
        return result;
    if (!keys.commit(result.error)) {
        // Only a rename can fail this late: the runs file is already in place.
        result.error = QStringLiteral("回ごとの記録は書き出しましたが、\n文字ごとの記録は書き出せませんでした。\n\n"
                                      "書き出したファイル:\n")
            + QDir::toNativeSeparators(runsPath) + QStringLiteral("\n\n書き出せなかったファイル:\n")
            + QDir::toNativeSeparators(keysPath);
        return result;
    }
    result.keysPath = keysPath;
    return result;
}

} // namespace keyflow
