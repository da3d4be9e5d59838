// The start's verification of the delivered files: missing, changed or open to other users' changes,
// the first such file ends the program with a message naming it.
#include "fingerprint.h"
#include "runtimefiles.h"
#include "writerights.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace keyflow;

namespace {
const QString Qm = QStringLiteral("bin/qtbase_ja.qm");
const QString Sqlite = QStringLiteral("bin/libsqlite3.so.0");
const QString Sound = QStringLiteral("bin/libkeyflow_sound.so");
const QString Graph = QStringLiteral("bin/libkeyflow_graph.so");
const QString Kana = QStringLiteral("data/kana-romaji.tsv");
const QString NotFound = QStringLiteral("が見つかりません");
const QString Mismatch = QStringLiteral("がダウンロードしたときのものとは不一致です");
const QString OpenToOthers = QStringLiteral("は、ほかのユーザーにも書き換えられるため使えません。");
const QString FileWritable = QStringLiteral("ファイルに、グループかほかのユーザーの書き込み権限があります。");
const QString FolderWritable
    = QStringLiteral("ファイルまでの途中のフォルダに、グループかほかのユーザーの書き込み権限があります。");
const QString FileOwned = QStringLiteral("ファイルの所有者が、ほかのユーザー（nobody）です。");
constexpr uid_t Nobody = 65534;

// How a file or folder of the fixture portable folder differs from the one the build stages. A folder
// is named by its place ("bin", "." for the portable folder itself).
enum class Change {
    None,
    Missing,
    Folder,
    FlippedByte,
    ExtraByte,
    GroupWritable,
    OthersWritable,
    OthersWritableSticky,
    OwnedByNobody,
};
using Changes = QList<std::pair<QString, Change>>;

bool changesContent(Change change)
{
    return change == Change::Missing || change == Change::Folder || change == Change::FlippedByte
        || change == Change::ExtraByte;
}

// How messages name the file at the place.
QString messageName(const QString& place)
{
    return place.startsWith(QStringLiteral("bin/")) ? place.mid(4) : place;
}

// The first lines of a message: what is refused and, for a refusal of rights, why.
QString firstLines(const QString& message, int count)
{
    return message.section(QStringLiteral("\r\n"), 0, count - 1).remove(QStringLiteral("\r\n"));
}

bool apply(const QString& path, Change change)
{
    const auto mode = [&path](mode_t add) {
        struct stat info { };
        return ::stat(QFile::encodeName(path).constData(), &info) == 0
            && ::chmod(QFile::encodeName(path).constData(), (info.st_mode & 07777) | add) == 0;
    };
    switch (change) {
    case Change::GroupWritable:
        return mode(S_IWGRP);
    case Change::OthersWritable:
        return mode(S_IWOTH);
    case Change::OthersWritableSticky:
        return mode(S_IWOTH | S_ISVTX);
    case Change::OwnedByNobody:
        return ::chown(QFile::encodeName(path).constData(), Nobody, static_cast<gid_t>(-1)) == 0;
    default:
        return true;
    }
}

// A portable folder holding the staged copy of every file the table lists, with the rights the install
// gives, then each file and folder altered as asked.
bool makeFolder(const QString& root, const Changes& changes)
{
    QDir dir(root);
    for (int i = 0; i < RuntimeFileCount; ++i) {
        const QString place = QString::fromUtf8(RuntimeFiles[i].path);
        Change change = Change::None;
        for (const auto& [changed, how] : changes) {
            if (changed == place && changesContent(how))
                change = how;
        }
        const QString target = dir.filePath(place);
        if (!dir.mkpath(QFileInfo(place).path())
            || ::chmod(QFile::encodeName(QFileInfo(target).path()).constData(), 0755) != 0)
            return false;
        if (change == Change::Missing)
            continue;
        if (change == Change::Folder) {
            if (!dir.mkpath(place))
                return false;
            continue;
        }
        QFile source(QStringLiteral(KEYFLOW_STAGE_DIR "/") + place);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = source.readAll();
        if (bytes.size() < 100)
            return false;
        if (change == Change::FlippedByte)
            bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
        if (change == Change::ExtraByte)
            bytes.append('\0');
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return false;
        out.close();
        if (::chmod(QFile::encodeName(target).constData(), 0644) != 0)
            return false;
    }
    for (const auto& [place, how] : changes) {
        if (!changesContent(how) && !apply(QDir::cleanPath(dir.filePath(place)), how))
            return false;
    }
    return true;
}

bool needsRoot(const Changes& changes)
{
    return std::any_of(
        changes.begin(), changes.end(), [](const auto& change) { return change.second == Change::OwnedByNobody; });
}

} // namespace
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Changes)
Q_DECLARE_METATYPE(OthersWrite::Kind)

class TestRuntimeFiles : public QObject {
    Q_OBJECT

private slots:
    void tableListsTheDeliveredFiles();
    void problem_data();
    void problem();
    void unreadableFile();
    void othersCanWrite_data();
    void othersCanWrite();
    void verifyEndsTheProgram_data();
    void verifyEndsTheProgram();
};

// The table is the build's list of verified files, in its order, and each fingerprint is that of the file
// staged for delivery.
void TestRuntimeFiles::tableListsTheDeliveredFiles()
{
    QStringList places;
    for (int i = 0; i < RuntimeFileCount; ++i)
        places << QString::fromUtf8(RuntimeFiles[i].path);
    QCOMPARE(places, QStringLiteral(KEYFLOW_VERIFIED_PLACES).split(u','));
    QCOMPARE(places.mid(0, 5), (QStringList { Qm, Sqlite, Sound, Graph, Kana }));
    for (int i = 0; i < RuntimeFileCount; ++i) {
        const QString place = places[i];
        QString fingerprint;
        QVERIFY(FileFingerprint(QStringLiteral(KEYFLOW_STAGE_DIR "/") + place, fingerprint).ok());
        QCOMPARE(QString::fromUtf8(RuntimeFiles[i].fingerprint), fingerprint);
        // Messages name bin/'s files by their names, as they always have, and others by their places.
        const QString named = place.startsWith(QStringLiteral("bin/")) ? place.mid(4) : place;
        QCOMPARE(QString::fromUtf8(RuntimeFiles[i].messageName), named.toLower());
    }
}

void TestRuntimeFiles::problem_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<QString>("expected"); // the message's first two lines, joined
    QTest::addColumn<QString>("where"); // the place the message names, if it names one
    const auto name = messageName;
    QTest::newRow("all delivered") << Changes {} << QString() << QString();
    QTest::newRow("first two missing") << Changes { { Qm, Change::Missing }, { Sqlite, Change::Missing } }
                                       << name(Qm) + NotFound << QString();
    QTest::newRow("second missing") << Changes { { Sqlite, Change::Missing } } << name(Sqlite) + NotFound << QString();
    QTest::newRow("folder in place of the first")
        << Changes { { Qm, Change::Folder } } << name(Qm) + NotFound << QString();
    QTest::newRow("second with a changed byte")
        << Changes { { Sqlite, Change::FlippedByte } } << name(Sqlite) + Mismatch << QString();
    QTest::newRow("first one byte longer") << Changes { { Qm, Change::ExtraByte } } << name(Qm) + Mismatch << QString();
    QTest::newRow("first changed, second missing")
        << Changes { { Qm, Change::FlippedByte }, { Sqlite, Change::Missing } } << name(Qm) + Mismatch << QString();
    QTest::newRow("graph module changed")
        << Changes { { Graph, Change::FlippedByte } } << name(Graph) + Mismatch << QString();
    QTest::newRow("sound module missing")
        << Changes { { Sound, Change::Missing } } << name(Sound) + NotFound << QString();
    QTest::newRow("kana table changed") << Changes { { Kana, Change::ExtraByte } }
                                        << QStringLiteral("data/kana-romaji.tsv") + Mismatch << QString();

    // A file another user could replace is refused before its fingerprint is taken: it could be
    // another file by the time it is loaded.
    QTest::newRow("group-writable graph module")
        << Changes { { Graph, Change::GroupWritable } } << name(Graph) + OpenToOthers + FileWritable << Graph;
    QTest::newRow("others-writable kana table")
        << Changes { { Kana, Change::OthersWritable } } << name(Kana) + OpenToOthers + FileWritable << Kana;
    QTest::newRow("changed and group-writable: the rights first")
        << Changes { { Sound, Change::FlippedByte }, { Sound, Change::GroupWritable } }
        << name(Sound) + OpenToOthers + FileWritable << Sound;
    QTest::newRow("bin/ writable by others: its first file")
        << Changes { { QStringLiteral("bin"), Change::OthersWritable } } << name(Qm) + OpenToOthers + FolderWritable
        << QStringLiteral("bin");
    QTest::newRow("data/ group-writable") << Changes { { QStringLiteral("data"), Change::GroupWritable } }
                                          << name(Kana) + OpenToOthers + FolderWritable << QStringLiteral("data");
    QTest::newRow("the portable folder writable by others")
        << Changes { { QStringLiteral("."), Change::OthersWritable } } << name(Qm) + OpenToOthers + FolderWritable
        << QStringLiteral(".");
    // As /tmp: nobody may rename or remove what is not theirs in it.
    QTest::newRow("a sticky folder open to all on the way")
        << Changes { { QStringLiteral("."), Change::OthersWritableSticky } } << QString() << QString();
    QTest::newRow("module owned by another user")
        << Changes { { Graph, Change::OwnedByNobody } } << name(Graph) + OpenToOthers + FileOwned << Graph;
}

void TestRuntimeFiles::problem()
{
    QFETCH(Changes, changes);
    QFETCH(QString, expected);
    QFETCH(QString, where);
    if (needsRoot(changes) && ::geteuid() != 0)
        QSKIP("only root gives a file to another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeFolder(dir.path(), changes));
    const QString problem = RuntimeFileProblem(dir.path());
    QCOMPARE(firstLines(problem, 2), expected);
    if (!where.isEmpty())
        QVERIFY2(problem.contains(QStringLiteral("　") + QDir::cleanPath(dir.filePath(where)) + QStringLiteral("\r\n")),
            qPrintable(problem));
}

void TestRuntimeFiles::unreadableFile()
{
    if (::geteuid() == 0)
        QSKIP("root reads a file whatever its permissions");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeFolder(dir.path(), {}));
    QFile qm(dir.filePath(Qm));
    QVERIFY(qm.setPermissions(QFileDevice::Permissions()));
    const QString problem = RuntimeFileProblem(dir.path());
    QVERIFY(qm.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString prefix = QStringLiteral("qtbase_ja.qmを読み込めません: ");
    QVERIFY2(problem.startsWith(prefix) && problem.size() > prefix.size(), qPrintable(problem));
}

// The check itself, for any user: the owner may be the user or root; a link is followed, and the
// folders on the way to where it leads count as much as those on the way to the link.
void TestRuntimeFiles::othersCanWrite_data()
{
    QTest::addColumn<uid_t>("owner"); // of the file and its folder
    QTest::addColumn<uid_t>("user");
    QTest::addColumn<bool>("linked"); // reached through a link into a folder of its own
    QTest::addColumn<mode_t>("targetFolderMode"); // that folder's rights
    QTest::addColumn<OthersWrite::Kind>("kind");
    QTest::addColumn<QString>("where"); // "file", "folder" or "target folder"
    using Kind = OthersWrite::Kind;
    QTest::newRow("the user's") << uid_t(1234) << uid_t(1234) << false << mode_t(0755) << Kind::None << QString();
    QTest::newRow("root's, for another user")
        << uid_t(0) << uid_t(1234) << false << mode_t(0755) << Kind::None << QString();
    QTest::newRow("another user's") << uid_t(1234) << uid_t(4321) << false << mode_t(0755) << Kind::FileOwned
                                    << QStringLiteral("file");
    QTest::newRow("linked into a closed folder")
        << uid_t(0) << uid_t(0) << true << mode_t(0755) << Kind::None << QString();
    QTest::newRow("linked into a folder open to all")
        << uid_t(0) << uid_t(0) << true << mode_t(0777) << Kind::FolderWritable << QStringLiteral("target folder");
}

void TestRuntimeFiles::othersCanWrite()
{
    QFETCH(uid_t, owner);
    QFETCH(uid_t, user);
    QFETCH(bool, linked);
    QFETCH(mode_t, targetFolderMode);
    QFETCH(OthersWrite::Kind, kind);
    QFETCH(QString, where);
    if (owner != ::geteuid() && ::geteuid() != 0)
        QSKIP("only root gives a file to another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("folder")) && root.mkpath(QStringLiteral("target")));
    const QString target = root.filePath(QStringLiteral("target/lib.so"));
    const QString file = root.filePath(QStringLiteral("folder/lib.so"));
    QFile made(linked ? target : file);
    QVERIFY(made.open(QIODevice::WriteOnly) && made.write("module") == 6);
    made.close();
    if (linked)
        QVERIFY(QFile::link(target, file));
    for (const QString& path : { root.path(), root.filePath(QStringLiteral("folder")), target, file,
             root.filePath(QStringLiteral("target")) }) {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            continue;
        QVERIFY(::lchown(QFile::encodeName(path).constData(), owner, static_cast<gid_t>(-1)) == 0);
        if (!QFileInfo(path).isSymLink())
            QVERIFY(::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644) == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(root.filePath(QStringLiteral("target"))).constData(), targetFolderMode) == 0);

    const OthersWrite found = OthersCanWrite(file, user);
    QCOMPARE(found.kind, kind);
    const QMap<QString, QString> places { { QStringLiteral("file"), file },
        { QStringLiteral("target folder"), QFileInfo(root.filePath(QStringLiteral("target"))).canonicalFilePath() } };
    QCOMPARE(found.where, places.value(where));
    if (kind == OthersWrite::Kind::FileOwned)
        QCOMPARE(found.owner, QStringLiteral("1234"));
}

// In a child process: the program ends with the message, and the box shows it under the application
// title.
void TestRuntimeFiles::verifyEndsTheProgram_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<QString>("message"); // its first line
    QTest::newRow("all delivered") << Changes {} << QString();
    QTest::newRow("first missing") << Changes { { Qm, Change::Missing } } << QStringLiteral("qtbase_ja.qm") + NotFound;
    QTest::newRow("second changed") << Changes { { Sqlite, Change::FlippedByte } }
                                    << QStringLiteral("libsqlite3.so.0") + Mismatch;
    QTest::newRow("graph module changed")
        << Changes { { Graph, Change::FlippedByte } } << QStringLiteral("libkeyflow_graph.so") + Mismatch;
    QTest::newRow("sound module group-writable")
        << Changes { { Sound, Change::GroupWritable } } << QStringLiteral("libkeyflow_sound.so") + OpenToOthers;
    QTest::newRow("kana table changed") << Changes { { Kana, Change::FlippedByte } }
                                        << QStringLiteral("data/kana-romaji.tsv") + Mismatch;
}

void TestRuntimeFiles::verifyEndsTheProgram()
{
    QFETCH(Changes, changes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeFolder(dir.path(), changes));

    QProcess probe;
    probe.start(QStringLiteral(KF_VERIFY_PROBE), { dir.path() });
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    const QString err = QString::fromUtf8(probe.readAllStandardError());
    if (message.isEmpty()) {
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(out, QStringLiteral("passed\n"));
        QCOMPARE(err, QString());
        return;
    }
    QCOMPARE(probe.exitCode(), 1);
    // The whole message, once in the box and once on standard error, and nothing after it runs.
    const QString whole = RuntimeFileProblem(dir.path());
    QCOMPARE(firstLines(whole, 1), message);
    QCOMPARE(out, QStringLiteral("box [Keyflow] ") + whole + u'\n');
    QCOMPARE(err, QStringLiteral("Keyflow: ") + whole + u'\n');
}

QTEST_GUILESS_MAIN(TestRuntimeFiles)
#include "tst_runtimefiles.moc"
