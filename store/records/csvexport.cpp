// The export of the whole history as CSV files, written whole or not at all.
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
    Outcome Failure(Fault fault, const QString& reason, const QString& path)
    {
        return Outcome::failure(fault,
            QStringLiteral("記録を書き出せませんでした。\n") + reason + QStringLiteral("\n\n")
                + QDir::toNativeSeparators(path) + QStringLiteral("\n\nすでにあるファイルは書き換えていません。"));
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

        Outcome open()
        {
            const QFileInfo target(m_path);
            if (target.isDir())
                return Failure(Fault::Other, QStringLiteral("同じ名前のフォルダがあります。"), m_path);
            if (m_file.open(QIODevice::WriteOnly)) {
                // The history is the learner's own: the new file follows the umask, or the mode of
                // the file it replaces, but never opens it to anyone else.
                NarrowToOwner(m_file.handle());
                return {};
            }
            if (target.exists())
                return Failure(Fault::ReadOnly, QStringLiteral("このファイルを置き換えられません。"), m_path);
            return Failure(Fault::ReadOnly, QStringLiteral("このフォルダにファイルを作れません。"), m_path);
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
        Outcome finish()
        {
            flush();
            if (!m_failed && (!m_file.flush() || ::fsync(m_file.handle()) != 0))
                m_failed = true;
            if (m_failed)
                return Failure(Fault::DiskFull, DiskFullReason, m_path);
            return {};
        }

        Outcome commit()
        {
            if (m_file.commit())
                return {};
            if (m_file.error() == QFileDevice::RenameError)
                return Failure(Fault::ReadOnly, QStringLiteral("このファイルを置き換えられません。"), m_path);
            return Failure(Fault::DiskFull, DiskFullReason, m_path);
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

    Outcome ReadFailure(const Outcome& read)
    {
        return Outcome::failure(
            read.fault, QStringLiteral("記録を読み出せませんでした。\n\n") + read.errorText, read.message);
    }

    Outcome WriteTable(CsvFile& file, const QString& header, const QString& sql)
    {
        file.writeLine(Bom + header.toUtf8());
        const Outcome read = SQLite3QueryBound(sql, {}, [&file](const SqlRow& row) { file.writeRow(row); });
        if (!read.ok())
            return ReadFailure(read);
        return file.finish();
    }

    // The file the practice connection has open; a learner who picks it as the file to write must
    // not lose the records, so an export that cannot tell which it is writes nothing.
    Outcome PracticeDatabaseFile(QString& canonical)
    {
        QString file;
        const Outcome read = SQLite3QueryBound(QStringLiteral("pragma database_list"), {}, [&file](const SqlRow& row) {
            if (row.columns() >= 3 && row.text(1) == u"main")
                file = row.text(2);
        });
        canonical = file.isEmpty() ? QString() : QFileInfo(file).canonicalFilePath();
        return read.ok() ? read : ReadFailure(read);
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

Outcome ExportHistoryCsv(const QString& runsPath)
{
    const QString keysPath = KeysExportPath(runsPath);
    QString database;
    Outcome outcome = PracticeDatabaseFile(database);
    if (!outcome.ok())
        return outcome;
    if (IsFile(runsPath, database) || IsFile(keysPath, database))
        return Failure(Fault::Other, QStringLiteral("練習の記録のデータベースには書き出せません。"), runsPath);
    // Both files are written out in full before either takes its place, so a failure leaves
    // no new half of the pair beside an old one.
    CsvFile runs(runsPath);
    CsvFile keys(keysPath);
    outcome = runs.open();
    if (outcome.ok())
        outcome = keys.open();
    if (outcome.ok())
        outcome = WriteTable(runs, RunsHeader, ExportRunsSql());
    if (outcome.ok())
        outcome = WriteTable(keys, KeysHeader, ExportKeysSql());
    if (outcome.ok())
        outcome = runs.commit();
    if (!outcome.ok())
        return outcome;
    outcome = keys.commit();
    if (!outcome.ok()) {
        // Only a rename can fail this late: the runs file is already in place.
        return Outcome::failure(outcome.fault,
            QStringLiteral("回ごとの記録は書き出しましたが、\n文字ごとの記録は書き出せませんでした。\n\n"
                           "書き出したファイル:\n")
                + QDir::toNativeSeparators(runsPath) + QStringLiteral("\n\n書き出せなかったファイル:\n")
                + QDir::toNativeSeparators(keysPath));
    }
    return {};
}

} // namespace keyflow
