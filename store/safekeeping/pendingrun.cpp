// The side file of finished runs the database has not taken yet: its JSON, and setting it aside.
#include "pendingrun.h"

#include "drills.h"
#include "privatefiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace keyflow {

namespace {

    const QString Format = QStringLiteral("keyflow-unstored-runs");
    // Version 1 kept alphabet runs without identities; version 2 added them and the romaji drills.
    constexpr int Version = 2;
    // The local time of the last key, as the learner's clock showed it.
    const QString MomentFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    constexpr qint64 IntMax = std::numeric_limits<int>::max();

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

    bool WholeNumber(const QJsonValue& value, qint64 low, qint64 high, int& number)
    {
        qint64 wide = 0;
        if (!WholeNumber(value, low, high, wide))
            return false;
        number = static_cast<int>(wide);
        return true;
    }

    // The clock of the learner's computer, read when a drill ended: a date of this era.
    bool ReadMoment(const QJsonValue& value, QDateTime& moment)
    {
        moment = QLocale::c().toDateTime(value.toString(), MomentFormat);
        return moment.isValid() && moment.date().year() >= 1970 && moment.date().year() <= 9999;
    }

    bool ReadId(const QJsonValue& value, QString& id)
    {
        id = value.toString();
        if (id.isEmpty() || id.size() > 64)
            return false;
        for (const QChar c : id) {
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-')
                return false;
        }
        return true;
    }

    // Version 1 gave a run no identity: it gets one from its content, the same at every reading.
    QString ContentId(const QJsonObject& run)
    {
        const QByteArray text = QJsonDocument(run).toJson(QJsonDocument::Compact);
        return QStringLiteral("v1-")
            + QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex());
    }

    // Only what a drill can finish is taken: the drill's own letters in their order, the first
    // without a time, and counts a drill can reach.
    bool ParseRun(const QJsonObject& o, int version, PracticeRun& run)
    {
        if (version == 1)
            run.id = ContentId(o);
        else if (!ReadId(o.value(u"id"), run.id))
            return false;
        run.target = o.value(u"target").toString();
        const int drill = DrillIndex(run.target);
        if (!ReadMoment(o.value(u"moment"), run.moment) || drill < 0
            || !WholeNumber(o.value(u"seconds"), 0, LongestDrillSeconds, run.seconds) || !o.value(u"letters").isArray())
            return false;
        const QJsonArray letters = o.value(u"letters").toArray();
        if (letters.size() != Drills[static_cast<size_t>(drill)].letters())
            return false;
        run.letters.clear();
        for (qsizetype i = 0; i < letters.size(); ++i) {
            const QJsonObject l = letters.at(i).toObject();
            LetterStroke stroke;
            const QString letter = l.value(u"letter").toString();
            stroke.letter = static_cast<char>('A' + Drills[static_cast<size_t>(drill)].first - 1 + i);
            const qint64 lowestMs = i == 0 ? -1 : 0;
            const qint64 highestMs = i == 0 ? -1 : IntMax;
            if (letter != QString(QLatin1Char(stroke.letter))
                || !WholeNumber(l.value(u"misses"), 0, IntMax, stroke.misses)
                || !WholeNumber(l.value(u"ms"), lowestMs, highestMs, stroke.ms))
                return false;
            run.letters.append(stroke);
        }
        return true;
    }

    // The signs a sentence holds besides its kana, as they are typed: 、。・「」 and the printable ASCII
    // characters (punctuation, digits, latin letters, the space).
    bool IsSign(QChar c)
    {
        return (c >= u' ' && c <= u'~') || c == u'\u3001' || c == u'\u3002' || c == u'\u30FB' || c == u'\u300C'
            || c == u'\u300D';
    }

    bool IsKana(QChar c)
    {
        return (c >= u'\u3041' && c <= u'\u3096') || c == u'\u30FC';
    }

    bool IsKanaText(const QString& kana)
    {
        if (kana.isEmpty() || kana.size() > 4)
            return false;
        return std::all_of(kana.begin(), kana.end(), [](QChar c) { return IsKana(c) || IsSign(c); });
    }

    // Romaji input types ASCII keys; kana input the kana keys, ゛ and ゜ among them, and the signs.
    bool IsKeysText(const QString& typed, KanaInput input)
    {
        if (typed.isEmpty() || typed.size() > 16)
            return false;
        if (input == KanaInput::Romaji)
            return std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u' ' && c <= u'~'; });
        return std::all_of(typed.begin(), typed.end(),
            [](QChar c) { return IsKana(c) || IsSign(c) || c == u'\u309B' || c == u'\u309C'; });
    }

    // The drill's kind, its test length or text start, and its input; a side file written before they
    // were kept holds ten entries of a list typed in romaji.
    bool ReadKind(const QJsonObject& o, WordRun& run)
    {
        const std::optional<DrillKind> kind = DrillKindNamed(o.value(u"kind").toString(QStringLiteral("words")));
        const std::optional<KanaInput> input = KanaInputNamed(o.value(u"input").toString(QStringLiteral("romaji")));
        if (!kind || !input)
            return false;
        run.kind = *kind;
        run.input = *input;
        run.testSeconds = 0;
        run.textStart = -1;
        if (run.kind == DrillKind::Test)
            return WholeNumber(o.value(u"testSeconds"), 1, 86400, run.testSeconds);
        if (run.kind == DrillKind::Text)
            return WholeNumber(o.value(u"textStart"), 0, IntMax, run.textStart);
        return true;
    }

    bool ParseWordRun(const QJsonObject& o, WordRun& run)
    {
        run.list = o.value(u"list").toString();
        if (!ReadId(o.value(u"id"), run.id) || !ReadMoment(o.value(u"moment"), run.moment) || run.list.isEmpty()
            || run.list.size() > 255 || !ReadKind(o, run)
            || !WholeNumber(o.value(u"words"), 1, MaxDrillEntries, run.words)
            || !WholeNumber(o.value(u"kana"), 1, IntMax, run.kana)
            || !WholeNumber(o.value(u"keys"), 1, IntMax, run.keys)
            || !WholeNumber(o.value(u"misses"), 0, IntMax, run.misses)
            || !WholeNumber(o.value(u"ms"), 0, IntMax, run.ms) || !o.value(u"units").isArray())
            return false;
        const QJsonArray units = o.value(u"units").toArray();
        if (units.size() != run.kana)
            return false;
        qint64 misses = 0;
        qint64 letters = 0;
        run.units.clear();
        for (qsizetype i = 0; i < units.size(); ++i) {
            const QJsonObject u = units.at(i).toObject();
            KanaStroke unit;
            unit.kana = u.value(u"kana").toString();
            unit.typed = u.value(u"typed").toString();
            if (!WholeNumber(u.value(u"word"), 0, run.words - 1, unit.word)
                || !WholeNumber(u.value(u"pos"), 0, 255, unit.pos) || !IsKanaText(unit.kana)
                || !IsKeysText(unit.typed, run.input) || !WholeNumber(u.value(u"misses"), 0, IntMax, unit.misses)
                || !WholeNumber(u.value(u"ms"), i == 0 ? -1 : 0, i == 0 ? -1 : IntMax, unit.ms))
                return false;
            misses += unit.misses;
            letters += unit.typed.size();
            run.units.append(unit);
        }
        // Every key judged is a letter of a unit or a miss. A test whose time ended in the middle of a
        // unit judged keys of it, right and wrong, that no unit keeps.
        if (run.kind == DrillKind::Test)
            return misses <= run.misses && letters + run.misses <= run.keys;
        return misses == run.misses && letters + run.misses == run.keys;
    }

    TypedUnitsCheck& UnitsCheck()
    {
        static TypedUnitsCheck check;
        return check;
    }

    QJsonObject RunObject(const PracticeRun& run)
    {
        QJsonArray letters;
        for (const LetterStroke& stroke : run.letters) {
            letters.append(QJsonObject {
                { "letter", QString(QChar(stroke.letter)) }, { "misses", stroke.misses }, { "ms", stroke.ms } });
        }
        return { { "id", run.id }, { "moment", QLocale::c().toString(run.moment.toLocalTime(), MomentFormat) },
            { "target", run.target }, { "seconds", run.seconds }, { "letters", letters } };
    }

    QJsonObject WordRunObject(const WordRun& run)
    {
        QJsonArray units;
        for (const KanaStroke& unit : run.units) {
            units.append(QJsonObject { { "word", unit.word }, { "pos", unit.pos }, { "kana", unit.kana },
                { "typed", unit.typed }, { "misses", unit.misses }, { "ms", unit.ms } });
        }
        QJsonObject object { { "id", run.id },
            { "moment", QLocale::c().toString(run.moment.toLocalTime(), MomentFormat) }, { "list", run.list },
            { "kind", DrillKindName(run.kind) }, { "input", KanaInputName(run.input) }, { "words", run.words },
            { "kana", run.kana }, { "keys", run.keys }, { "misses", run.misses }, { "ms", run.ms },
            { "units", units } };
        if (run.kind == DrillKind::Test)
            object.insert(QStringLiteral("testSeconds"), run.testSeconds);
        if (run.kind == DrillKind::Text)
            object.insert(QStringLiteral("textStart"), run.textStart);
        return object;
    }

} // namespace

void SetTypedUnitsCheck(TypedUnitsCheck check)
{
    UnitsCheck() = std::move(check);
}

QString PendingRunsPath(const QString& dbPath)
{
    return QFileInfo(dbPath).dir().filePath(QStringLiteral("kf-unstored-runs.json"));
}

QByteArray PendingRunsJson(const PendingRuns& pending)
{
    QJsonArray runs;
    for (const PracticeRun& run : pending.runs)
        runs.append(RunObject(run));
    QJsonArray wordRuns;
    for (const WordRun& run : pending.wordRuns)
        wordRuns.append(WordRunObject(run));
    const QJsonObject root { { "format", Format }, { "version", Version }, { "runs", runs }, { "wordRuns", wordRuns } };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Outcome ParsePendingRuns(const QByteArray& json, ParsedRuns& parsed)
{
    parsed = {};
    QJsonParseError parse {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return Outcome::failure(
            Fault::NotADatabase, QStringLiteral("JSON の形ではありません（%1）").arg(parse.errorString()));
    const QJsonObject root = document.object();
    const int version = root.value(u"version").toInt(-1);
    if (root.value(u"format").toString() != Format || (version != 1 && version != Version)
        || !root.value(u"runs").isArray())
        return Outcome::failure(
            Fault::NotADatabase, QStringLiteral("版 1 か版 %1 の保存待ちのファイルではありません").arg(Version));
    const auto refuse = [&parsed](const QString& why) {
        if (parsed.refused++ == 0)
            parsed.refusedWhy = why;
    };
    const QJsonArray runs = root.value(u"runs").toArray();
    for (qsizetype i = 0; i < runs.size(); ++i) {
        PracticeRun run;
        if (ParseRun(runs.at(i).toObject(), version, run))
            parsed.pending.runs.append(run);
        else
            refuse(QStringLiteral("英字の練習の %1 件目が、練習で終えた形ではありません").arg(i + 1));
    }
    const QJsonArray wordRuns = root.value(u"wordRuns").toArray();
    for (qsizetype i = 0; i < wordRuns.size(); ++i) {
        WordRun run;
        if (!ParseWordRun(wordRuns.at(i).toObject(), run)) {
            refuse(QStringLiteral("日本語の練習の %1 件目が、練習で終えた形ではありません").arg(i + 1));
            continue;
        }
        if (UnitsCheck()) {
            if (const Outcome typed = UnitsCheck()(run); !typed.ok()) {
                refuse(QStringLiteral("日本語の練習の %1 件目の、%2").arg(i + 1).arg(typed.errorText));
                continue;
            }
        }
        parsed.pending.wordRuns.append(run);
    }
    return {};
}

Outcome ReadPendingRuns(const QString& path, ParsedRuns& parsed)
{
    parsed = {};
    switch (KindOf(path)) {
    case EntryKind::Missing:
        return {};
    case EntryKind::Link:
        // Whatever it points to is another file of the learner's, never a side file.
        return Outcome::failure(Fault::Other, QStringLiteral("シンボリックリンクなので、リンク先は読みません"));
    default:
        break;
    }
    if (!QFileInfo(path).isFile())
        return Outcome::failure(Fault::Other, QStringLiteral("普通のファイルではありません"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure(Fault::ReadOnly, file.errorString());
    return ParsePendingRuns(file.readAll(), parsed);
}

Outcome WritePendingRuns(const QString& path, const PendingRuns& pending)
{
    if (pending.isEmpty()) {
        if (KindOf(path) != EntryKind::Missing && !QFile::remove(path))
            return Outcome::failure(
                Fault::ReadOnly, QStringLiteral("保存待ちのファイルを消せません: ") + QDir::cleanPath(path));
        return {};
    }
    // Written beside the old file and renamed over it: a crash leaves the old file or the new one. A
    // link in its place is replaced, so that nothing is written anywhere but in the records' folder.
    const Outcome written = ReplacePrivateFile(path, PendingRunsJson(pending));
    if (!written.ok()) {
        const QString why = written.message.isEmpty() ? written.errorText : written.message;
        return Outcome::failure(written.fault,
            QStringLiteral("保存待ちのファイルに書き込めませんでした: ") + QDir::cleanPath(path) + QStringLiteral(" (")
                + why + u')',
            why);
    }
    return {};
}

Outcome SetPendingRunsAside(const QString& path, QString& aside)
{
    aside.clear();
    const QFileInfo side(path);
    // Only a side file the program wrote, or a link in its place, is moved: a link moves as itself,
    // what it points to untouched. Anything else under its name stays where it is.
    const EntryKind kind = KindOf(path);
    if (kind != EntryKind::Link && !(kind != EntryKind::Missing && side.isFile()))
        return Outcome::failure(Fault::Other, QStringLiteral("普通のファイルではありません"));
    const QString stem = side.completeBaseName();
    for (int n = 1; n < 10000; ++n) {
        const QString name = side.dir().filePath(QStringLiteral("%1.kept-%2.json").arg(stem).arg(n));
        // A rename never replaces a file that is there already.
        if (KindOf(name) != EntryKind::Missing)
            continue;
        if (MoveWithoutReplacing(path, name).ok()) {
            aside = name;
            return {};
        }
        if (KindOf(name) == EntryKind::Missing)
            return Outcome::failure(Fault::ReadOnly, QStringLiteral("別の名前にできません"));
    }
    return Outcome::failure(Fault::Other, QStringLiteral("空いている名前がありません"));
}

} // namespace keyflow
