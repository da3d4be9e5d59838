// The CSV export: its bytes, its failures, and the records window's button.
#include "csvexport.h"
#include "exportdialogs.h"
#include "fakes.h"
#include "frmrecord.h"
#include "recordstore.h"
#include "schema.h"
#include "sqliteaccess.h"
#include "storefixture.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <sys/stat.h>
#include <unistd.h>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// KEYFLOW_SOURCE_DIR is joined to the literal at compile time, so the expected files are read from
// the source tree. goldenHistory compares them byte for byte: a change to column order, quoting,
// row order or line ends has to be made in them too.
const QString GoldenRuns = QStringLiteral(KEYFLOW_SOURCE_DIR "/tests/data/export_runs.csv");
const QString GoldenKeys = QStringLiteral(KEYFLOW_SOURCE_DIR "/tests/data/export_keys.csv");
// Put in place before an export runs. A file that still equals this afterwards was left untouched,
// which is how the failure and "kept" cases prove that nothing was written.
const QByteArray Old = QByteArrayLiteral("the learner's earlier export\r\n");

// Answers the save dialog from a list, one path each time it opens (then "cancelled"), and the
// replace question with a fixed answer; records what the export asked and told.
class FakeDialogs final : public ExportDialogs {
public:
    QString askSavePath(QWidget*, const QString& offered) override
    {
        // Recorded before the answer is chosen, so the size of this list counts the openings of
        // the dialog, cancelled ones included.
        suggestions.append(offered);
        // An empty path stands for "cancelled". With one answer and a refusing askReplace, the
        // first opening gives the path and the second cancels, so an export that asks again after
        // a refusal comes to an end.
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    bool askReplace(QWidget*, const QStringList& existing) override
    {
        questions.append(existing);
        // The answer is the same each time. A test that refuses must therefore keep its list of
        // answers finite.
        return replace;
    }
    void tellWritten(QWidget*, const QStringList& files) override { written.append(files); }
    void tellFailure(QWidget*, const QString& text) override { failures.append(text); }

    QStringList answers;
    // Refusing is the default, so a question a test did not expect leaves the files as they are
    // and shows up in `questions`.
    bool replace = false;
    QStringList suggestions;
    QList<QStringList> questions;
    // One entry per successful export, holding the paths it named; the outer size therefore counts
    // exports, not files.
    QList<QStringList> written;
    QStringList failures;
};

// The export's box shows the text whole, each line as it is: a line that does not fit is wrapped
// wherever the box's width runs out, and reads as if cut off.
void VerifyShownWhole(const QString& text)
{
    // A failed check in this function returns from here alone: the calling test is marked as
    // failed but goes on with its next statement.
    const auto box = MakeExportBox(nullptr, QMessageBox::Warning, text, QMessageBox::Ok);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // This is the object name Qt itself gives the text label of a QMessageBox. The pointer is
    // checked next, so a Qt that names it otherwise fails here and does not crash.
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    // As plain text, a file name holding "<" or "&" appears as it is; rich text could swallow part
    // of it.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY2(!label->wordWrap(), qPrintable(QStringLiteral("wrapped in a box %1 wide: ").arg(box->width()) + text));
    // With wrapping off, the size hint covers the longest line and all the lines together, so a
    // label smaller than it in either direction would cut the text.
    const QSize needed = label->sizeHint();
    QVERIFY2(label->width() >= needed.width() && label->height() >= needed.height(), qPrintable(text));
}

// An earlier database without the checks, so that fields that need quoting can be stored; the rows
// go in out of order, two of them at the same moment.
bool MakeHistoryWithoutChecks(const QString& path)
{
    // SQLite takes an empty file for an empty database, so the statements below can build the old
    // tables from nothing.
    if (!WriteFile(path, QByteArray()) || !Open(path))
        return false;
    // The targets cover the quoting cases: a comma, quotes, char(13, 10) for a line break inside a
    // field, and Japanese. One `sec` is null. The two runs at 09:05:03 differ in their target
    // alone, so their letter row finds its run by date, time and target together. Nothing is
    // migrated unless all the statements succeeded.
    const bool made = Exec({
        QStringLiteral("create table t_learn(ymd text, hns text, target text, sec integer)"),
        QStringLiteral("create table t_key(ymd text, hns text, target text, letter text, misses integer, ms integer)"),
        QStringLiteral("insert into t_learn values('2026/12/18', '14:30:54', 'Q-Z', 2)"),
        QStringLiteral("insert into t_learn values('2025/01/02', '08:00:04', 'x', null)"),
        QStringLiteral("insert into t_learn values('2025/01/02', '08:00:03', '日本語', 1)"),
        QStringLiteral("insert into t_learn values('2025/01/02', '08:00:02', 'line1' || char(13, 10) || 'line2', 0)"),
        QStringLiteral("insert into t_learn values('2025/01/02', '08:00:01', 'say \"hi\"', 7)"),
        QStringLiteral("insert into t_learn values('2025/01/02', '08:00:00', 'a,b', 5)"),
        QStringLiteral("insert into t_learn values('2024/05/07', '09:05:03', 'A-Z', 31)"),
        QStringLiteral("insert into t_learn values('2024/05/07', '09:05:03', 'A-P', 12)"),
        QStringLiteral("insert into t_key values('2026/12/18', '14:30:54', 'Q-Z', 'Q', 0, null)"),
        QStringLiteral("insert into t_key values('2026/12/18', '14:30:54', 'Q-Z', 'R', 2, 350)"),
        QStringLiteral("insert into t_key values('2024/05/07', '09:05:03', 'A-Z', 'A', 1, null)"),
        QStringLiteral("pragma user_version = 1"),
    });
    // The program's own migration ties the letters to their runs.
    return made && MigrateRecords().ok();
}

// A shipped database with a few hundred runs, readable by every user.
QString MakeShippedHistory(const QTemporaryDir& dir, int runs)
{
    // Run i falls i / 20 days after 2024/01/01, i % 20 seconds past eight, and lasts 30 + i % 7.
    // Run 25 is thus 2024/01/02 08:00:05 with 34 seconds. No two runs share a moment, so their
    // order in the export is settled. The practice connection stays open on the database for the
    // caller.
    const QString path = CopyShippedDb(dir);
    Open(path);
    QList<PracticeRun> history;
    for (int i = 0; i < runs; ++i)
        history.append(DrillRun(QDateTime(QDate(2024, 1, 1).addDays(i / 20), QTime(8, 0, 0).addSecs(i % 20)),
            QStringLiteral("A-Z"), 30 + i % 7));
    // An empty path tells the caller that the runs could not be stored.
    if (!StorePracticeRuns(history).ok())
        return QString();
    // childFailures lets a child running as another user read this database, which needs the read
    // bit for others.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    return path;
}

// Mode 0705: another user can enter and list the folder but not create, rename or remove anything
// in it.
const QFile::Permissions Passable
    = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
// Mode 0777: the folder itself stands in nobody's way, so what decides is the mode of the file or
// the size limit.
const QFile::Permissions Everyone
    = Passable | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;

} // namespace

// ExportHistoryCsv takes a target path but no database: it reads through the one practice
// connection of the process, so each test opens its own database first. The plain functions are
// tested directly, then whole exports in this process, then failures that need another user or a
// size limit in a child process, and last the window with FakeDialogs in place of real dialogs.
class tst_CsvExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The file dialog keeps its state in the settings of the test mode, not the learner's, and
        // starts from none: a column width kept by an earlier run proves nothing.
        QStandardPaths::setTestModeEnabled(true);
        // The test mode has to be set before this line, since it decides whose settings are
        // removed. Removing the group's name takes all the keys under it along.
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
        // Needed before the first Open. When this check fails, QTest runs none of the tests below.
        QVERIFY(LoadSqliteLibraries(StageBin).ok());
    }
    // QTest calls this after each data row, failed ones included, so no row starts with the
    // connection of the row before.
    void cleanup() { ClosePracticeDb(); }

    void fields_data();
    void fields();
    void paths_data();
    void paths();
    void goldenHistory();
    void emptyHistory();
    void filesAreTheLearners_data();
    void filesAreTheLearners();
    void failuresLeaveFilesIntact_data();
    void failuresLeaveFilesIntact();
    void childFailures_data();
    void childFailures();
    void exportButton();
    void replaceQuestion_data();
    void replaceQuestion();
    void saveDialog();
};

void tst_CsvExport::fields_data()
{
    // A field is quoted when it holds a comma, a quote, CR or LF, and each quote inside is
    // doubled. Spaces at either end are no reason to quote.
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("plain") << QByteArray("A-Z") << QByteArray("A-Z");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("Japanese") << QByteArray("日本語") << QByteArray("日本語");
    QTest::newRow("spaces stay unquoted") << QByteArray(" a b ") << QByteArray(" a b ");
    QTest::newRow("comma") << QByteArray("a,b") << QByteArray("\"a,b\"");
    QTest::newRow("quote") << QByteArray("a\"b") << QByteArray("\"a\"\"b\"");
    // Two quotes double to four, and the enclosing pair makes six.
    QTest::newRow("only quotes") << QByteArray("\"\"") << QByteArray("\"\"\"\"\"\"");
    QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("\"a\rb\"");
    QTest::newRow("LF") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
}

void tst_CsvExport::fields()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, written);
    QCOMPARE(CsvField(field), written);
}

void tst_CsvExport::paths_data()
{
    // A final ".csv" in any case is taken off before "-keys.csv" is added, while another ending
    // stays: "a.txt" gives "a.txt-keys.csv", which differs from the name for "a".
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("keys");

    QTest::newRow("csv") << QStringLiteral("/h/記録/a.csv") << QStringLiteral("/h/記録/a-keys.csv");
    QTest::newRow("upper case") << QStringLiteral("/h/a.CSV") << QStringLiteral("/h/a-keys.csv");
    QTest::newRow("other ending") << QStringLiteral("/h/a.txt") << QStringLiteral("/h/a.txt-keys.csv");
    QTest::newRow("no ending") << QStringLiteral("/h/a") << QStringLiteral("/h/a-keys.csv");
}

void tst_CsvExport::paths()
{
    QFETCH(QString, runs);
    QFETCH(QString, keys);
    QCOMPARE(KeysExportPath(runs), keys);
    // The day is padded to two digits, 8 becoming "08". A home of "/" must not lead to a doubled
    // slash.
    QCOMPARE(DefaultExportPath(QDate(2026, 12, 8), QStringLiteral("/home/学習者")),
        QStringLiteral("/home/学習者/keyflow-20261208.csv"));
    QCOMPARE(DefaultExportPath(QDate(2026, 12, 8), QStringLiteral("/")), QStringLiteral("/keyflow-20261208.csv"));
}

void tst_CsvExport::goldenHistory()
{
    QTemporaryDir dir;
    QVERIFY(MakeHistoryWithoutChecks(dir.filePath(QStringLiteral("kf.sqlite3"))));
    // The space and the Japanese letters in the folder and file names take the export through
    // paths that are not plain ASCII.
    const QString folder = dir.filePath(QStringLiteral("記録の書き出し 2026"));
    QVERIFY(QDir().mkpath(folder));
    const QString runs = folder + QStringLiteral("/履歴.csv");

    // An earlier export is replaced whole.
    QVERIFY(WriteFile(runs, Old + Old + Old + Old + Old + Old + Old + Old));
    const Outcome written = ExportHistoryCsv(runs);
    // Comparing the text instead of calling ok() makes a failing test print the reason.
    QCOMPARE(written.errorText, QString());
    QCOMPARE(KeysExportPath(runs), folder + QStringLiteral("/履歴-keys.csv"));
    QCOMPARE(FileBytes(runs), FileBytes(GoldenRuns));
    QCOMPARE(FileBytes(KeysExportPath(runs)), FileBytes(GoldenKeys));
    // An exact listing also proves that no temporary file stays behind.
    QCOMPARE(Entries(folder), QStringList({ QStringLiteral("履歴-keys.csv"), QStringLiteral("履歴.csv") }));
}

// An empty history is the header alone.
void tst_CsvExport::emptyHistory()
{
    QTemporaryDir empty;
    QVERIFY(Open(CopyShippedDb(empty)));
    const QString path = empty.filePath(QStringLiteral("b.csv"));
    QCOMPARE(ExportHistoryCsv(path).errorText, QString());
    // The three bytes are the UTF-8 byte order mark, written once at the start, before the header.
    // The header ends in CR LF like the rows, so an empty history still gives a complete line.
    QCOMPARE(FileBytes(path), QByteArray("\xEF\xBB\xBF") + QStringLiteral("日付,時刻,ドリル,秒\r\n").toUtf8());
    QCOMPARE(FileBytes(KeysExportPath(path)),
        QByteArray("\xEF\xBB\xBF") + QStringLiteral("日付,時刻,ドリル,文字,ミス,ミリ秒\r\n").toUtf8());
}

// The history is the learner's: both files follow the umask, and the mode of a file they replace,
// but are never readable or writable by anyone else.
void tst_CsvExport::filesAreTheLearners_data()
{
    // `earlier` is the mode of the files already there, -1 for none. The expected mode is 0600
    // less the bits of the umask: 0600 & ~022 stays 0600, and 0600 & ~0277 leaves 0400.
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("earlier");
    QTest::addColumn<int>("mode");
    QTest::newRow("the usual umask") << 022 << -1 << 0600;
    QTest::newRow("no umask") << 0 << -1 << 0600;
    QTest::newRow("a umask that keeps the owner from writing") << 0277 << -1 << 0400;
    QTest::newRow("replacing a file readable by everyone") << 022 << 0644 << 0600;
}

void tst_CsvExport::filesAreTheLearners()
{
    QFETCH(int, umask);
    QFETCH(int, earlier);
    QFETCH(int, mode);
    QTemporaryDir dir;
    QVERIFY(Open(CopyShippedDb(dir)));
    const QString runs = dir.filePath(QStringLiteral("a.csv"));
    if (earlier >= 0) {
        for (const QString& file : { runs, KeysExportPath(runs) }) {
            QVERIFY(WriteFile(file, Old));
            // Set explicitly, because the mode WriteFile leaves also depends on the umask the test
            // was started with.
            QVERIFY(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(earlier)) == 0);
        }
    }
    // The umask belongs to the whole process. No check stands between setting and restoring it,
    // since a failed one would return early and leave the odd umask to the tests that follow.
    const mode_t saved = ::umask(static_cast<mode_t>(umask));
    const Outcome written = ExportHistoryCsv(runs);
    ::umask(saved);
    QCOMPARE(written.errorText, QString());
    QCOMPARE(ModeOf(runs), mode);
    QCOMPARE(ModeOf(KeysExportPath(runs)), mode);
}

void tst_CsvExport::failuresLeaveFilesIntact_data()
{
    // `runsName` is the path asked for; `folderName`, when not empty, is the name at which a
    // folder is put in place of any file.
    QTest::addColumn<QString>("runsName");
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("reason");

    // Each case: an earlier a.csv and a-keys.csv, and a folder or a file where a new file would go.
    QTest::newRow("a folder of the file's name")
        << QStringLiteral("a.csv") << QStringLiteral("a.csv") << QStringLiteral("同じ名前のフォルダがあります。");
    // Nothing is wrong with b.csv itself, yet it must stay as it was: the letters file's place has
    // to be found unusable before the runs file is replaced.
    QTest::newRow("a folder of the letters file's name")
        << QStringLiteral("b.csv") << QStringLiteral("b-keys.csv") << QStringLiteral("同じ名前のフォルダがあります。");
    QTest::newRow("a file where the folder should be")
        << QStringLiteral("a.csv/c.csv") << QString() << QStringLiteral("このフォルダにファイルを作れません。");
    QTest::newRow("the practice database itself")
        << QStringLiteral("kf.sqlite3") << QString() << QStringLiteral("練習の記録のデータベースには書き出せません。");
}

void tst_CsvExport::failuresLeaveFilesIntact()
{
    QFETCH(QString, runsName);
    QFETCH(QString, folderName);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString db = CopyShippedDb(dir);
    QVERIFY(Open(db));
    QVERIFY(StoreRun(QDateTime(QDate(2024, 5, 7), QTime(9, 0, 0)), QStringLiteral("A-P"), 9));
    const QByteArray dbBytes = FileBytes(db);
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("a.csv")), Old));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("b.csv")), Old));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("a-keys.csv")), Old));
    if (!folderName.isEmpty()) {
        // For b-keys.csv there is no file to remove; the call then fails without harm, and mkdir
        // is the step that counts.
        QFile::remove(dir.filePath(folderName));
        QVERIFY(QDir(dir.path()).mkdir(folderName));
    }
    // Taken once the folder is in place, so the comparison below shows just what the export added
    // or removed.
    const QStringList before = Entries(dir.path());

    const QString runs = dir.filePath(runsName);
    const Outcome written = ExportHistoryCsv(runs);
    QVERIFY(!written.ok());
    QVERIFY2(written.errorText.contains(reason), qPrintable(written.errorText));
    // The message must name the file at fault: for b.csv that is the letters file, not the path
    // the learner chose.
    QVERIFY(written.errorText.contains(QDir::toNativeSeparators(runsName == u"b.csv" ? KeysExportPath(runs) : runs)));
    VerifyShownWhole(written.errorText);
    QCOMPARE(Entries(dir.path()), before);
    for (const QString& name : before) {
        if (name.endsWith(u".csv") && QFileInfo(dir.filePath(name)).isFile())
            QCOMPARE(FileBytes(dir.filePath(name)), Old);
    }
    QCOMPARE(FileBytes(db), dbBytes);
}

void tst_CsvExport::childFailures_data()
{
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<QFile::Permissions>("folderMode");
    QTest::addColumn<QFile::Permissions>("fileMode");
    QTest::addColumn<qint64>("sizeLimit");
    QTest::addColumn<QString>("reason");

    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup;
    // The file's mode is 0644 and the folder's 0705, so a user who is not the owner can neither
    // write the file nor put a new one in its place.
    QTest::newRow("a folder the learner may not write")
        << true << Passable << (readOnly | QFile::WriteOwner) << qint64(-1)
        << QStringLiteral("このファイルを置き換えられません。");
    // The folder would let anyone rename a new file over this one; the export must still respect a
    // file of mode 0444 and refuse.
    QTest::newRow("a file the learner may not write")
        << true << Everyone << readOnly << qint64(-1) << QStringLiteral("このファイルを置き換えられません。");
    // A row such as "2024/01/01,08:00:00,A-Z,30" takes 28 bytes with its line end, so 600 runs
    // need about 16800 bytes and the limit of 4096 is met in the middle of writing.
    QTest::newRow("a full disk") << false << Everyone << (readOnly | QFile::WriteOwner) << qint64(4096)
                                 << QStringLiteral("ディスクの空きが足りないかもしれません。");
}

void tst_CsvExport::childFailures()
{
    QFETCH(bool, asNobody);
    QFETCH(QFile::Permissions, folderMode);
    QFETCH(QFile::Permissions, fileMode);
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString db = MakeShippedHistory(dir, 600);
    ClosePracticeDb();
    const QString folder = dir.filePath(QStringLiteral("書き出し"));
    QVERIFY(QDir().mkpath(folder));
    const QString runs = folder + QStringLiteral("/a.csv");
    QVERIFY(WriteFile(runs, Old));
    QVERIFY(QFile::setPermissions(runs, fileMode));
    QVERIFY(QFile::setPermissions(folder, folderMode));
    // QTemporaryDir makes its folder for the owner alone; without this the child, as another user,
    // could reach neither the database nor the export folder.
    QVERIFY(QFile::setPermissions(dir.path(), Passable));

    QStringList arguments { db, runs };
    if (asNobody)
        arguments << QStringLiteral("--as-nobody");
    if (sizeLimit >= 0)
        arguments << QStringLiteral("--size-limit") << QString::number(sizeLimit);
    const ChildResult child = RunChild(arguments);
    QFile::setPermissions(folder, Everyone);
    // The child answers 77 when it could not change its user. The row is then skipped, where the
    // check for 0 below would fail it.
    if (child.exitCode == 77)
        QSKIP("running as root without the right to become nobody");
    QVERIFY(!child.crashed);
    // The child ends with 0 although the export failed: the exit code says that it ran to its end,
    // and the failure's text comes on its output.
    QCOMPARE(child.exitCode, 0);
    QVERIFY2(child.out.contains(reason), qPrintable(child.out + child.err));
    VerifyShownWhole(child.out.trimmed());
    QCOMPARE(FileBytes(runs), Old);
    QCOMPARE(Entries(folder), QStringList { QStringLiteral("a.csv") });
}

void tst_CsvExport::exportButton()
{
    QTemporaryDir dir;
    const QString db = MakeShippedHistory(dir, 3);
    TestClock clock(QDateTime(QDate(2024, 5, 7), QTime(10, 0, 0)));
    FakeDialogs dialogs;
    frmRecord window(clock);
    // Has to come before the first click, so that the export asks the fake and no real dialog
    // waits for an answer.
    window.setExportDialogs(&dialogs);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdExport"));
    QVERIFY(button);
    QCOMPARE(button->geometry(), QRect(376, 72, 65, 28));
    QCOMPARE(button->text(), QStringLiteral("書き出し(&X)"));
    QVERIFY(button->isVisible());

    // Cancelled: nothing is written and nothing is said.
    QTest::mouseClick(button, Qt::LeftButton);
    // The date in the offered name comes from the window's clock, fixed above at 2024/05/07, not
    // from the day the test runs.
    QCOMPARE(dialogs.suggestions, QStringList { QDir::homePath() + QStringLiteral("/keyflow-20240507.csv") });
    QVERIFY(dialogs.failures.isEmpty());
    QVERIFY(dialogs.written.isEmpty());

    // Alt+X, as the caption promises, through the window as a typed key comes.
    const QString runs = dir.filePath(QStringLiteral("記録.csv"));
    const QString keys = dir.filePath(QStringLiteral("記録-keys.csv"));
    dialogs.answers = QStringList { runs };
    QTest::keyClick(window.windowHandle(), Qt::Key_X, Qt::AltModifier);
    // A mnemonic presses the button visibly and clicks it a moment later.
    QTRY_COMPARE(dialogs.written.size(), 1);
    // Both files are named once they are written, and nothing was asked, since neither existed.
    QCOMPARE(dialogs.written.first(), QStringList({ runs, keys }));
    QVERIFY(dialogs.questions.isEmpty());
    QVERIFY(dialogs.failures.isEmpty());
    const QList<QByteArray> lines = FileBytes(runs).split('\n');
    // The header, three runs, and the empty piece after the last LF. Splitting at LF leaves the CR
    // on each line, as the next comparison shows.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(1), QByteArray("2024/01/01,08:00:00,A-Z,30\r"));
    QVERIFY(QFileInfo::exists(keys));
    VerifyShownWhole(WrittenText(dialogs.written.first()));

    // A failure is told, and the window stays open.
    dialogs.answers = QStringList { dir.path() };
    // The chosen path is an existing folder, so the export fails; `written` must still hold the
    // one entry from before.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(dialogs.failures.size(), 1);
    QVERIFY(dialogs.failures.first().startsWith(QStringLiteral("記録を書き出せませんでした。")));
    QCOMPARE(dialogs.written.size(), 1);
    QVERIFY(window.isVisible());
}

void tst_CsvExport::replaceQuestion_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("asked");

    // The names of the files in the folder before the export, all of them the learner's.
    QTest::newRow("neither exists") << QStringList() << false << QStringList();
    QTest::newRow("an unrelated file where the letters go, kept")
        << QStringList { QStringLiteral("a-keys.csv") } << false << QStringList { QStringLiteral("a-keys.csv") };
    QTest::newRow("the runs file, kept") << QStringList { QStringLiteral("a.csv") } << false
                                         << QStringList { QStringLiteral("a.csv") };
    QTest::newRow("both, kept") << QStringList { QStringLiteral("a.csv"), QStringLiteral("a-keys.csv") } << false
                                << QStringList { QStringLiteral("a.csv"), QStringLiteral("a-keys.csv") };
    QTest::newRow("both, replaced") << QStringList { QStringLiteral("a.csv"), QStringLiteral("a-keys.csv") } << true
                                    << QStringList { QStringLiteral("a.csv"), QStringLiteral("a-keys.csv") };
    // The slash at the end tells the test to make a folder. The export asks nothing about it and
    // then fails, as the test checks.
    QTest::newRow("a folder of the letters file's name is no file to replace")
        << QStringList { QStringLiteral("a-keys.csv/") } << false << QStringList();
}

// Every file the export would replace is named in one question before anything is written; a learner
// who keeps them is offered the save dialog again, at the same name.
void tst_CsvExport::replaceQuestion()
{
    QFETCH(QStringList, before);
    QFETCH(bool, replace);
    QFETCH(QStringList, asked);

    QTemporaryDir dir;
    MakeShippedHistory(dir, 3);
    const QString folder = dir.filePath(QStringLiteral("書き出し"));
    QVERIFY(QDir().mkpath(folder));
    for (const QString& name : before) {
        if (name.endsWith(u'/'))
            QVERIFY(QDir(folder).mkdir(name.chopped(1)));
        else
            QVERIFY(WriteFile(folder + u'/' + name, Old));
    }
    TestClock clock(QDateTime(QDate(2024, 5, 7), QTime(10, 0, 0)));
    FakeDialogs dialogs;
    dialogs.replace = replace;
    const QString runs = folder + QStringLiteral("/a.csv");
    // With a single answer, a second opening of the save dialog is cancelled.
    dialogs.answers = QStringList { runs };
    frmRecord window(clock);
    window.setExportDialogs(&dialogs);
    window.show();
    // click() returns after the export has run, so the fake's lists can be checked at once,
    // without the waiting that Alt+X needs.
    window.findChild<QPushButton*>(QStringLiteral("cmdExport"))->click();

    QStringList askedPaths;
    for (const QString& name : asked)
        askedPaths.append(folder + u'/' + name);
    // Both files come in one question, the runs file first; two separate questions would give a
    // list of two entries.
    QCOMPARE(dialogs.questions, asked.isEmpty() ? QList<QStringList>() : QList<QStringList> { askedPaths });
    if (!asked.isEmpty())
        VerifyShownWhole(ReplaceQuestionText(askedPaths));
    const bool exported = asked.isEmpty() || replace;
    if (exported) {
        QCOMPARE(dialogs.suggestions.size(), 1);
        // The two sides differ exactly when a failure was told for the folder row and none for the
        // others: with the folder, contains() is true and isEmpty() must be false.
        QVERIFY(dialogs.failures.isEmpty() != before.contains(QStringLiteral("a-keys.csv/")));
    } else {
        // Asked again at the chosen name, and cancelled: every file is as it was.
        QCOMPARE(dialogs.suggestions.size(), 2);
        QCOMPARE(dialogs.suggestions.at(1), runs);
        QVERIFY(dialogs.written.isEmpty());
        QVERIFY(dialogs.failures.isEmpty());
        for (const QString& name : before)
            QCOMPARE(FileBytes(folder + u'/' + name), Old);
        QStringList names = before;
        // The rows name a.csv first, but "-" sorts before ".", so the listing starts with
        // a-keys.csv.
        std::sort(names.begin(), names.end());
        QCOMPARE(Entries(folder), names);
    }
    if (replace) {
        QVERIFY(FileBytes(runs).startsWith("\xEF\xBB\xBF"));
        QVERIFY(FileBytes(KeysExportPath(runs)).startsWith("\xEF\xBB\xBF"));
    }
}

// The save dialog opens large enough for every column of a file, with the date in the Japanese form,
// and leaves the question of replacing to the export.
void tst_CsvExport::saveDialog()
{
    QTemporaryDir dir;
    const QString earlier = dir.filePath(QStringLiteral("keyflow-20261218-keys.csv"));
    QVERIFY(WriteFile(earlier, Old));
    const QDateTime modified(QDate(2026, 12, 18), QTime(14, 30));
    {
        QFile file(earlier);
        // The time can be set on an open file only, and ReadWrite opens it without emptying it.
        // The block closes it before the dialog reads the folder.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    const auto dialog = MakeSaveDialog(nullptr, dir.filePath(QStringLiteral("keyflow-20261219.csv")));
    QCOMPARE(dialog->locale(), QLocale(QLocale::Japanese, QLocale::Japan));
    // Otherwise Qt would ask its own question about the runs file before the export asks about
    // both.
    QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // At least 900 x 560 where the screen has room for it, and never larger than the screen.
    const QSize screen = dialog->screen()->availableSize();
    // On a screen with 800 x 600 available, the least size becomes 800 x 560.
    const QSize least = QSize(900, 560).boundedTo(screen);
    QVERIFY2(dialog->width() >= least.width() && dialog->height() >= least.height() && dialog->width() <= screen.width()
            && dialog->height() <= screen.height(),
        qPrintable(QStringLiteral("%1 x %2").arg(dialog->width()).arg(dialog->height())));

    // "treeView" is the name inside Qt's own file dialog; a dialog of the platform would have no
    // such child.
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(view && view->isVisible());
    QAbstractItemModel* model = view->model();
    QModelIndex row;
    // The file model fills in the background, so the index is fetched anew at each try, and the
    // last one fetched is used below.
    QTRY_VERIFY((row = model->index(0, 0, view->rootIndex())).isValid());
    QCOMPARE(row.data().toString(), QFileInfo(earlier).fileName());
    QCOMPARE(row.siblingAtColumn(3).data().toString(), QStringLiteral("2026/12/18 14:30"));

    // Name, size, kind and date: each column holds its caption and what it shows, and all of them
    // are in sight together.
    QHeaderView* header = view->header();
    QCOMPARE(header->count(), 4);
    // QTreeView makes sizeHintForColumn protected, while its base class has it public; the cast
    // makes the call possible and still reaches the tree's own version.
    auto* items = static_cast<QAbstractItemView*>(view);
    QTRY_VERIFY(header->sectionSize(3) >= items->sizeHintForColumn(3));
    int total = 0;
    for (int column = 0; column < 4; ++column) {
        const int size = header->sectionSize(column);
        // The first hint is the width of the contents, the second that of the caption; a column
        // has to hold the wider of the two.
        QVERIFY2(size >= items->sizeHintForColumn(column) && size >= header->sectionSizeHint(column),
            qPrintable(QStringLiteral("column %1: %2 < %3 or %4")
                           .arg(column)
                           .arg(size)
                           .arg(items->sizeHintForColumn(column))
                           .arg(header->sectionSizeHint(column))));
        total += size;
    }
    // A sum within the viewport means that no column needs scrolling sideways to be seen.
    QVERIFY2(total <= view->viewport()->width(),
        qPrintable(QStringLiteral("%1 > %2").arg(total).arg(view->viewport()->width())));
}

// The window, the message boxes and the file dialog are widgets, so this main creates a
// QApplication.
QTEST_MAIN(tst_CsvExport)
#include "tst_csvexport.moc"
