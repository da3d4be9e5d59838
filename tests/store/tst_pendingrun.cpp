// The side file of runs not yet stored: what it keeps, what it refuses to give back, and how it is
// set aside.

#include "pendingrun.h"
#include "storefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// Builds a Q-Z run whose values can be told apart after a round trip. The moment carries 250
// milliseconds, so a writer that dropped fractions of a second would be noticed when the moments
// are compared.
PracticeRun SampleRun()
{
    PracticeRun run = DrillRun(QDateTime(QDate(2024, 5, 7), QTime(9, 5, 3, 250)), QStringLiteral("Q-Z"), 5);
    for (LetterStroke& stroke : run.letters) {
        // Only T has misses, and every letter after Q gets a time of its own from its character
        // code: R is 82, so 482, and Z is 90, so 490. Letters swapped or shifted on the way
        // through the file would therefore fail the comparison. Q, the first letter, has no time
        // before it and holds -1.
        stroke.misses = stroke.letter == 'T' ? 2 : 0;
        stroke.ms = stroke.letter == 'Q' ? -1 : 400 + stroke.letter;
    }
    return run;
}

WordRun SampleWordRun()
{
    // The figures must add up, or the parser refuses the drill: three letters of shi, three of xya
    // and the one miss make the 7 keys. Change a typed text, a miss or the key count here and the
    // others must follow, as must the tests below that replace "keys":7 and "misses":1 in the
    // written text.
    return WordRun { QStringLiteral("w-1"), QDateTime(QDate(2024, 5, 7), QTime(9, 6, 0)), QStringLiteral("mine"), 1, 2,
        7, 1, 900,
        { KanaStroke { 0, 0, QStringLiteral("し"), QStringLiteral("shi"), 1, -1 },
            KanaStroke { 0, 1, QStringLiteral("ゃ"), QStringLiteral("xya"), 0, 300 } } };
}

// Wraps entries, already written as JSON objects and joined by commas, in the frame the parser
// expects. An empty argument gives "runs":[], which is a valid file without runs. The version is
// free so that tests can ask for one the parser does not take.
QByteArray SideFile(int version, const QByteArray& runs)
{
    return R"({"format":"keyflow-unstored-runs","version":)" + QByteArray::number(version) + R"(,"runs":[)" + runs
        + "]}";
}

// A Q-Z run as the file of each version holds it.
QByteArray QzRun(int version)
{
    QByteArray letters;
    for (char letter = 'Q'; letter <= 'Z'; ++letter) {
        // A comma goes before each letter but the first, since JSON allows none after the last
        // element.
        if (!letters.isEmpty())
            letters += ',';
        // The letter is made a one-character QByteArray because adding a bare char to a string
        // literal would move the pointer instead of joining text. The first entry becomes
        // {"letter":"Q","misses":0,"ms":-1} and the other nine have 120.
        letters += R"({"letter":")" + QByteArray(1, letter) + R"(","misses":0,"ms":)" + (letter == 'Q' ? "-1" : "120")
            + "}";
    }
    // Only version 2 writes an identity; a version 1 entry leaves it out. The digits 42 occur
    // nowhere but in the seconds, which lets the tests below change that one field by plain text
    // replacement.
    return QByteArray("{") + (version == 2 ? R"("id":"abc-1",)" : "")
        + R"("moment":"2024-05-07T09:05:03.000","target":"Q-Z","seconds":42,"letters":[)" + letters + "]}";
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the rows for
// the slot of the same name without the ending. Tests that touch the disk make their own temporary
// directory, so they do not depend on one another's files or order.
class tst_PendingRun : public QObject {
    Q_OBJECT
private slots:
    void keepsTheWholeRun()
    {
        QTemporaryDir dir;
        const QString path = PendingRunsPath(dir.filePath(QStringLiteral("kf.sqlite3")));
        QCOMPARE(path, dir.filePath(QStringLiteral("kf-unstored-runs.json")));
        const PracticeRun run = SampleRun();
        // Two practice runs and a word drill go into the same file, so that both lists are shown
        // to come back from a single write. The second practice run is a fresh sample, needed for
        // the comparison of identities further down.
        QVERIFY(WritePendingRuns(path, PendingRuns { { run, SampleRun() }, { SampleWordRun() } }).ok());

        struct stat st { };
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        // The mask drops the file type bits and leaves the permissions: reading and writing for
        // the owner, nothing for group or others.
        QCOMPARE(st.st_mode & 0777, 0600u);

        ParsedRuns read;
        const Outcome outcome = ReadPendingRuns(path, read);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText));
        QCOMPARE(read.refused, 0);
        QCOMPARE(read.pending.runs.size(), 2);
        const PracticeRun& back = read.pending.runs[0];
        QCOMPARE(back.id, run.id);
        QCOMPARE(back.moment, run.moment);
        QCOMPARE(back.target, run.target);
        QCOMPARE(back.seconds, run.seconds);
        QCOMPARE(back.letters.size(), 10);
        for (qsizetype i = 0; i < 10; ++i) {
            QCOMPARE(back.letters[i].letter, run.letters[i].letter);
            QCOMPARE(back.letters[i].misses, run.letters[i].misses);
            QCOMPARE(back.letters[i].ms, run.letters[i].ms);
        }
        // Both samples are built from the same values, so only the identity tells them apart. It
        // has to differ, and to survive the file, for two equal runs to stay two runs.
        QVERIFY(read.pending.runs[1].id != run.id);
        QCOMPARE(read.pending.wordRuns.size(), 1);
        const WordRun& word = read.pending.wordRuns[0];
        QCOMPARE(word.units.size(), 2);
        QCOMPARE(word.units[0].typed, QStringLiteral("shi"));
        QCOMPARE(word.units[1].kana, QStringLiteral("ゃ"));
        QCOMPARE(word.units[1].ms, 300);

        // A side file with nothing left in it goes.
        QVERIFY(WritePendingRuns(path, {}).ok());
        QVERIFY(!QFileInfo::exists(path));
    }

    // A drill's kind, its test length or text start and its input come back as they went; an entry
    // written before they were kept is ten entries typed in romaji; a kind without its figure, or one
    // the program does not know, is refused.
    void keepsWhatKindOfDrill_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("figure");
        QTest::addColumn<int>("input");
        const int words = int(DrillKind::Words);
        const int test = int(DrillKind::Test);
        const int text = int(DrillKind::Text);
        const int romaji = int(KanaInput::Romaji);
        const int kana = int(KanaInput::Kana);
        // The text taken out includes its trailing comma, so the object stays valid JSON once the
        // member is gone. What is left has no kind, and the row expects words to be assumed.
        QTest::newRow("written before kinds were kept")
            << QByteArray(R"("kind":"words",)") << QByteArray() << true << words << 0 << romaji;
        QTest::newRow("written before inputs were kept")
            << QByteArray(R"("input":"romaji",)") << QByteArray() << true << words << 0 << romaji;
        QTest::newRow("a test of three minutes")
            << QByteArray(R"("kind":"words",)") << QByteArray(R"("kind":"test","testSeconds":180,)") << true << test
            << 180 << romaji;
        QTest::newRow("a text from its fifth sentence")
            << QByteArray(R"("kind":"words",)") << QByteArray(R"("kind":"text","textStart":4,)") << true << text << 4
            << romaji;
        QTest::newRow("typed on the kana keys")
            << QByteArray(R"("input":"romaji",)") << QByteArray(R"("input":"kana",)") << true << words << 0 << kana;
        // For refused rows the last three columns are fillers: the test returns before it compares
        // them.
        QTest::newRow("a test without its length")
            << QByteArray(R"("kind":"words",)") << QByteArray(R"("kind":"test",)") << false << 0 << 0 << 0;
        QTest::newRow("a kind no program keeps")
            << QByteArray(R"("kind":"words",)") << QByteArray(R"("kind":"race",)") << false << 0 << 0 << 0;
        QTest::newRow("an input no program keeps")
            << QByteArray(R"("input":"romaji",)") << QByteArray(R"("input":"voice",)") << false << 0 << 0 << 0;
    }

    void keepsWhatKindOfDrill()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(bool, taken);
        QFETCH(int, kind);
        QFETCH(int, figure);
        QFETCH(int, input);
        // The writer's output is parsed and written again in compact form, so the replacements
        // below can match exact text without spaces or line breaks, however the writer lays out
        // its file.
        QByteArray json = QJsonDocument::fromJson(PendingRunsJson(PendingRuns { {}, { SampleWordRun() } }))
                              .toJson(QJsonDocument::Compact);
        // Without this check a pattern that no longer occurs would leave the JSON unchanged, and a
        // row expecting a drill to be taken could pass without testing anything.
        QVERIFY(json.contains(from));
        json.replace(from, to);
        // Changing the input alone would break the sum of keys. On the kana keys し and ゃ are one
        // key each, which with the one miss makes 3 instead of 7, so the typed texts and the count
        // are changed together.
        if (KanaInput(input) == KanaInput::Kana)
            json.replace(R"("typed":"shi")", R"("typed":"し")")
                .replace(R"("typed":"xya")", R"("typed":"ゃ")")
                .replace(R"("keys":7)", R"("keys":3)");
        ParsedRuns parsed;
        QVERIFY(ParsePendingRuns(json, parsed).ok());
        QCOMPARE(parsed.pending.wordRuns.size(), taken ? 1 : 0);
        QCOMPARE(parsed.refused, taken ? 0 : 1);
        if (!taken)
            return;
        const WordRun& run = parsed.pending.wordRuns[0];
        QCOMPARE(int(run.kind), kind);
        // Picks the figure that belongs to the kind: the length for a test, the start for a text.
        // Other kinds have none and compare as 0, matching the 0 in their rows.
        QCOMPARE(run.kind == DrillKind::Test  ? run.testSeconds
                : run.kind == DrillKind::Text ? run.textStart
                                              : 0,
            figure);
        QCOMPARE(int(run.input), input);
        // And the same again when written back.
        ParsedRuns again;
        // For entries that came without a kind or an input, this writes out the values the parser
        // assumed and shows that they are accepted in turn.
        QVERIFY(ParsePendingRuns(PendingRunsJson(parsed.pending), again).ok());
        QCOMPARE(again.pending.wordRuns.size(), 1);
    }

    // A Japanese drill's keys are its units' letters and its misses: one whose figures do not add up
    // is refused, but for a timed test whose time ended in the middle of a unit, which judged keys no
    // unit keeps.
    void japaneseDrillsAddUp_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("taken");
        QTest::newRow("as the drill kept it") << QByteArray() << QByteArray() << true;
        QTest::newRow("a key fewer") << QByteArray(R"("keys":7)") << QByteArray(R"("keys":6)") << false;
        QTest::newRow("keys no unit typed") << QByteArray(R"("keys":7)") << QByteArray(R"("keys":9)") << false;
        // The pattern runs on into "moment" to reach the drill's own miss count. The first unit
        // also has "misses":1, but there "ms" follows. This relies on QJsonObject writing its
        // members in alphabetical order.
        QTest::newRow("a miss no unit had")
            << QByteArray(R"("misses":1,"moment")") << QByteArray(R"("misses":2,"moment")") << false;
        // The units and the miss account for 7 keys, and the test claims 9. The two extra are
        // allowed as keys of a unit the clock cut off, while the same 9 in a words drill is
        // refused above.
        QTest::newRow("a test cut short in a unit") << QByteArray(R"("keys":7,"kind":"words")")
                                                    << QByteArray(R"("keys":9,"kind":"test","testSeconds":60)") << true;
        // The allowance for timed tests goes one way only: 6 keys are fewer than the 7 the kept
        // units and the miss need, so even a test is refused.
        QTest::newRow("a test with fewer keys than its letters")
            << QByteArray(R"("keys":7,"kind":"words")") << QByteArray(R"("keys":6,"kind":"test","testSeconds":60)")
            << false;
    }

    void japaneseDrillsAddUp()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(bool, taken);
        QByteArray json = QJsonDocument::fromJson(PendingRunsJson(PendingRuns { {}, { SampleWordRun() } }))
                              .toJson(QJsonDocument::Compact);
        // The first row has nothing to replace and uses the drill as written. It shows that the
        // sample is accepted, so the refusals in the other rows come from the changed figure.
        if (!from.isEmpty()) {
            QVERIFY2(json.contains(from), json.constData());
            json.replace(from, to);
        }
        ParsedRuns parsed;
        QVERIFY(ParsePendingRuns(json, parsed).ok());
        QCOMPARE(parsed.pending.wordRuns.size(), taken ? 1 : 0);
        QCOMPARE(parsed.refused, taken ? 0 : 1);
    }

    // The check of typed units the start gives judges every Japanese drill read; one it refuses is
    // refused with its reason, the others are taken.
    void typedUnitsChecked()
    {
        WordRun other = SampleWordRun();
        other.id = QStringLiteral("w-2");
        // xyu is as long as xya, so the key count still adds up to 7 and the installed check is
        // left as the reason to refuse this drill.
        other.units[1].typed = QStringLiteral("xyu");
        // The check is set for the whole program, not for one call, and stays until it is
        // replaced. This one reads the second unit without looking at the count, which holds
        // because both drills passed in have two units.
        SetTypedUnitsCheck([](const WordRun& run) {
            return run.units[1].typed == u"xya" ? Outcome()
                                                : Outcome::failure(Fault::NotADatabase, QStringLiteral("ゅ ではない"));
        });
        ParsedRuns parsed;
        const Outcome outcome
            = ParsePendingRuns(PendingRunsJson(PendingRuns { {}, { SampleWordRun(), other } }), parsed);
        // Cleared before the first assertion, because a failing QVERIFY leaves the method at once
        // and the check would then go on judging the drills of later tests.
        SetTypedUnitsCheck({});
        QVERIFY(outcome.ok());
        QCOMPARE(parsed.pending.wordRuns.size(), 1);
        QCOMPARE(parsed.pending.wordRuns[0].id, QStringLiteral("w-1"));
        QCOMPARE(parsed.refused, 1);
        // The reason names the entry by its place, counted from one: the refused drill is the
        // second in the list.
        QVERIFY2(parsed.refusedWhy.contains(QStringLiteral("2 件目")), qPrintable(parsed.refusedWhy));
        QVERIFY2(parsed.refusedWhy.contains(QStringLiteral("ゅ ではない")), qPrintable(parsed.refusedWhy));
    }

    // Only what a drill can finish comes back; one such entry does not spoil the others.
    void refusesWhatNoDrillFinishes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("refused");
        QTest::addColumn<bool>("sideFile");

        const QByteArray good = QzRun(2);
        QTest::newRow("a good run") << SideFile(2, good) << 1 << 0 << true;
        QTest::newRow("a run of the first version, without an identity") << SideFile(1, QzRun(1)) << 1 << 0 << true;
        QTest::newRow("no runs") << SideFile(2, "") << 0 << 0 << true;
        QTest::newRow("not JSON") << QByteArray("run 2024/05/07 09:05:03 A-Z 42") << 0 << 0 << false;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << false;
        QTest::newRow("another version") << SideFile(3, good) << 0 << 0 << false;
        QTest::newRow("another format") << SideFile(2, good).replace("keyflow-unstored-runs", "notes") << 0 << 0
                                        << false;
        // Puts an untouched run in front of a changed copy, so each row expects one taken and one
        // refused. The copy is needed because replace works in place, and it changes every
        // occurrence: the row for negative misses alters all ten letters.
        const auto bad = [&good](const char* from, const char* to) {
            return SideFile(2, good + ',' + QByteArray(good).replace(from, to));
        };
        QTest::newRow("statement in the drill")
            << bad("\"Q-Z\"", R"("Q-Z'),('2024/01/01','00:00:00','A-Z',0")") << 1 << 1 << true;
        QTest::newRow("unknown drill") << bad("\"Q-Z\"", "\"Q-Y\"") << 1 << 1 << true;
        QTest::newRow("seconds as text") << bad("42", "\"42\"") << 1 << 1 << true;
        QTest::newRow("fractional seconds") << bad("42", "4.5") << 1 << 1 << true;
        QTest::newRow("negative seconds") << bad("42", "-1") << 1 << 1 << true;
        // The largest 32-bit signed integer still fits an int, so the refusal has to come from the
        // limit of a day, 86400 seconds, and not from a failed conversion.
        QTest::newRow("more seconds than a day has") << bad("42", "2147483647") << 1 << 1 << true;
        QTest::newRow("no moment") << bad("2024-05-07T09:05:03.000", "yesterday") << 1 << 1 << true;
        QTest::newRow("a year no clock shows") << bad("2024-05-07", "0999-05-07") << 1 << 1 << true;
        QTest::newRow("no identity") << bad(R"("id":"abc-1",)", "") << 1 << 1 << true;
        QTest::newRow("an identity with a quote") << bad("abc-1", "abc'1") << 1 << 1 << true;
        QTest::newRow("letter in lower case") << bad(R"("letter":"R")", R"("letter":"r")") << 1 << 1 << true;
        // Turning R into S gives Q, S, S, T and so on: still ten capital letters, but one is
        // missing and one comes twice.
        QTest::newRow("letters out of order") << bad(R"("letter":"R")", R"("letter":"S")") << 1 << 1 << true;
        // Empties the letters and hands the old array to a member named x, which keeps the text
        // valid JSON. The entry is then refused for having no letters, not for its syntax.
        QTest::newRow("a run without letters") << bad(R"("letters":[)", R"("letters":[],"x":[)") << 1 << 1 << true;
        QTest::newRow("negative misses") << bad(R"("misses":0)", R"("misses":-1)") << 1 << 1 << true;
        QTest::newRow("a time for the first letter") << bad(R"("ms":-1)", R"("ms":5)") << 1 << 1 << true;
    }

    void refusesWhatNoDrillFinishes()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, taken);
        QFETCH(int, refused);
        QFETCH(bool, sideFile);
        ParsedRuns parsed;
        // Success here is about the file as a whole: it stays ok when single entries are refused,
        // and those show up in the count and the reason. A text that is no side file fails
        // outright, with nothing taken and nothing counted as refused.
        QCOMPARE(ParsePendingRuns(json, parsed).ok(), sideFile);
        QCOMPARE(parsed.pending.runs.size(), taken);
        QCOMPARE(parsed.refused, refused);
        QCOMPARE(parsed.refusedWhy.isEmpty(), refused == 0);
    }

    // A run of the first version is the same run at every reading: its identity comes from it.
    void firstVersionIdentities()
    {
        // The two runs differ only in their seconds, 42 and 43. The identity must come out equal
        // for the same run in both readings, yet differ between these two, so the seconds have to
        // play a part in it.
        const QByteArray file = SideFile(1, QzRun(1) + ',' + QByteArray(QzRun(1)).replace("42", "43"));
        ParsedRuns once;
        ParsedRuns again;
        QVERIFY(ParsePendingRuns(file, once).ok());
        QVERIFY(ParsePendingRuns(file, again).ok());
        QCOMPARE(once.pending.runs.size(), 2);
        QCOMPARE(once.pending.runs[0].id, again.pending.runs[0].id);
        QVERIFY(once.pending.runs[0].id != once.pending.runs[1].id);
    }

    void writingWhereNoFileCanBe()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kf-unstored-runs.json"));
        // A directory already holds the name, so the file cannot be put in place. The write must
        // report this and leave the directory standing.
        QVERIFY(QDir().mkdir(path));
        QVERIFY(!WritePendingRuns(path, PendingRuns { { SampleRun() }, {} }).ok());
        QVERIFY(QFileInfo(path).isDir());
    }

    // A link under the side file's name is never followed: writing replaces the link with a file of
    // the learner's alone, and setting aside moves the link itself; its target stays as it was.
    void aLinkIsNeverFollowed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kf-unstored-runs.json"));
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(WriteFile(notes, "the learner's notes"));
        QVERIFY(QFile::link(notes, path));
        QVERIFY(WritePendingRuns(path, PendingRuns { { SampleRun() }, {} }).ok());
        QCOMPARE(FileBytes(notes), QByteArray("the learner's notes"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(ModeOf(path), 0600);
        ParsedRuns read;
        QVERIFY(ReadPendingRuns(path, read).ok());
        QCOMPARE(read.pending.runs.size(), 1);
        // Only the side file and the notes may be in the directory, so a helper file left behind
        // by the write would be noticed.
        QCOMPARE(
            Entries(dir.path()), QStringList({ QStringLiteral("kf-unstored-runs.json"), QStringLiteral("notes.txt") }));

        // The written file has to go first, since QFile::link does not replace an existing file.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(notes, path));
        QVERIFY(!ReadPendingRuns(path, read).ok());
        QString aside;
        const Outcome setAside = SetPendingRunsAside(path, aside);
        QVERIFY2(setAside.ok(), qPrintable(setAside.errorText));
        QVERIFY(QFileInfo(aside).isSymLink());
        // Two checks are needed because QFileInfo::exists follows a link and looks at its target,
        // while isSymLink looks at the name itself. Together they show that nothing is left under
        // the old name, not even a dangling link.
        QVERIFY(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink());
        QCOMPARE(FileBytes(notes), QByteArray("the learner's notes"));
    }

    // Every file set aside keeps its own name; none replaces another.
    void setAsideNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kf-unstored-runs.json"));
        QStringList kept;
        for (int i = 0; i < 3; ++i) {
            // Each round writes to the same path, which the previous round freed by moving its
            // file away. The number in the text tells the three files apart afterwards.
            QVERIFY(WriteFile(path, QByteArray("not a side file ") + QByteArray::number(i)));
            QString aside;
            const Outcome setAside = SetPendingRunsAside(path, aside);
            QVERIFY2(setAside.ok(), qPrintable(setAside.errorText));
            kept << QFileInfo(aside).fileName();
        }
        QCOMPARE(kept,
            QStringList({ QStringLiteral("kf-unstored-runs.kept-1.json"),
                QStringLiteral("kf-unstored-runs.kept-2.json"), QStringLiteral("kf-unstored-runs.kept-3.json") }));
        // Names count from 1 and contents from 0, so kept-1 must still hold "not a side file 0". A
        // later file moved over an earlier one would show here as the wrong text.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(FileBytes(dir.filePath(kept[i])), QByteArray("not a side file ") + QByteArray::number(i));
        QVERIFY(!QFileInfo::exists(path));
    }
};

// Makes a main function with a QCoreApplication, so the tests need no display. The moc file is
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_PendingRun)
#include "tst_pendingrun.moc"
