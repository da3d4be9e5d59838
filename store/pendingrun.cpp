/*
 * Turns finished runs into a JSON text and back, and puts that text on disk. WritePendingRuns gets
 * its bytes from PendingRunsJson. In the other direction ParsePendingRuns takes bytes already read
 * and passes each run through ParseRun, ParseLetter and WholeNumber. Both directions share the
 * format name, version and time pattern below, so a change on one side has to be matched on the
 * other.
 */
#include "pendingrun.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace keyflow {

namespace {

    // Compared for equality on reading: changing this or Version makes side files already on disk
    // refused.
    const QString Format = QStringLiteral("keyflow-unstored-runs");
    constexpr int Version = 1;
    // The local time of the last letter, as the learner's clock showed it.
    const QString MomentFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

    // JSON numbers arrive as doubles. Both bounds are inclusive, and the range is checked before
    // the cast because converting a double that does not fit is undefined. With low 0, 2.5 fails
    // (its floor is 2) and so does -1; on false, number is left as it was.
    bool WholeNumber(const QJsonValue& value, qint64 low, qint64 high, qint64& number)
    {
        if (!value.isDouble())
            return false;
        const double d = value.toDouble();
        if (d != std::floor(d) || d < static_cast<double>(low) || d > static_cast<double>(high))
            return false;
        number = static_cast<qint64>(d);
        return true;
    }

    bool ParseLetter(const QJsonValue& value, LetterStroke& stroke)
    {
        const QJsonObject o = value.toObject();
        const QString letter = o.value(u"letter").toString();
        qint64 misses = 0;
        qint64 ms = 0;
        if (letter.size() != 1 || letter.at(0) < u'A' || letter.at(0) > u'Z')
            return false;
        // A missing key yields an undefined value, which is not a number and so is refused. Only
        // ms may be -1, the mark for a letter without a time.
        if (!WholeNumber(o.value(u"misses"), 0, std::numeric_limits<int>::max(), misses)
            || !WholeNumber(o.value(u"ms"), -1, std::numeric_limits<int>::max(), ms))
            return false;
        stroke.letter = static_cast<char>(letter.at(0).unicode());
        stroke.misses = static_cast<int>(misses);
        stroke.ms = static_cast<int>(ms);
        return true;
    }

    // Everything here ends up in statement texts, so only what a drill can produce is taken.
    bool ParseRun(const QJsonValue& value, PracticeRun& run)
    {
        const QJsonObject o = value.toObject();
        // The text carries no zone, so it is read as local time. The run is filled before all
        // checks have passed; after a false the caller must drop it.
        run.moment = QLocale::c().toDateTime(o.value(u"moment").toString(), MomentFormat);
        run.target = o.value(u"target").toString();
        qint64 seconds = 0;
        if (!run.moment.isValid()
            || !QStringList({ QStringLiteral("A-P"), QStringLiteral("Q-Z"), QStringLiteral("A-Z") })
                    .contains(run.target)
            || !WholeNumber(o.value(u"seconds"), 0, std::numeric_limits<qint32>::max(), seconds)
            || !o.value(u"letters").isArray())
            return false;
        run.seconds = static_cast<qint32>(seconds);
        run.letters.clear();
        const QJsonArray letters = o.value(u"letters").toArray();
        // One bad letter refuses the whole run, while an empty array passes.
        for (const auto& letter : letters) {
            LetterStroke stroke;
            if (!ParseLetter(letter, stroke))
                return false;
            run.letters.append(stroke);
        }
        return true;
    }

} // namespace

QString PendingRunsPath(const QString& dbPath)
{
    return QFileInfo(dbPath).dir().filePath(QStringLiteral("kf-unstored-runs.json"));
}

QByteArray PendingRunsJson(const QList<PracticeRun>& runs)
{
    QJsonArray list;
    for (const PracticeRun& run : runs) {
        QJsonArray letters;
        for (const LetterStroke& stroke : run.letters) {
            letters.append(QJsonObject {
                { "letter", QString(QChar(stroke.letter)) }, { "misses", stroke.misses }, { "ms", stroke.ms } });
        }
        // Converted to local time first, since the pattern drops the offset: 12:00 UTC is written
        // as 21:00 on a machine at UTC+9.
        list.append(QJsonObject { { "moment", QLocale::c().toString(run.moment.toLocalTime(), MomentFormat) },
            { "target", run.target }, { "seconds", run.seconds }, { "letters", letters } });
    }
    const QJsonObject root { { "format", Format }, { "version", Version }, { "runs", list } };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// All or nothing: runs is emptied first and again at the first bad run, so a false never leaves
// part of the list. The error is set only on failure.
bool ParsePendingRuns(const QByteArray& json, QList<PracticeRun>& runs, QString& error)
{
    runs.clear();
    QJsonParseError parse {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError) {
        error = QStringLiteral("not JSON: ") + parse.errorString();
        return false;
    }
    const QJsonObject root = document.object();
    // A root that is not an object reads as an empty one and fails here. A missing version becomes
    // -1, which differs from Version.
    if (root.value(u"format").toString() != Format || root.value(u"version").toInt(-1) != Version
        || !root.value(u"runs").isArray()) {
        error = QStringLiteral("not a side file of version %1").arg(Version);
        return false;
    }
    const QJsonArray list = root.value(u"runs").toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        PracticeRun run;
        if (!ParseRun(list.at(i), run)) {
            // Counted from one: the element at index 0 is reported as run 1.
            error = QStringLiteral("run %1 is not a run the program finishes").arg(i + 1);
            runs.clear();
            return false;
        }
        runs.append(run);
    }
    return true;
}

QString WritePendingRuns(const QString& path, const QList<PracticeRun>& runs)
{
    // Written beside the old file and renamed over it: a crash leaves the old file or the new one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Set before the first byte is written, so the letters are not put into a file with wider
    // permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = PendingRunsJson(runs);
    // A short write counts as a failure; cancelling leaves the old file in place.
    if (file.write(bytes) != bytes.size()) {
        QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // Buffered bytes may reach the disk only here, so a full disk can show up now although write
    // succeeded.
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace keyflow
