// Tests of the verification of the runtime files at start.
#include "runtimefiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace keyflow;

namespace {
const QString Qm = QStringLiteral("qtbase_ja.qm");
const QString Sqlite = QStringLiteral("libsqlite3.so.0");
const QString NotFound = QStringLiteral("が見つかりません");
const QString Mismatch = QStringLiteral("がダウンロードしたときのものとは不一致です");

// How the fixture program folder differs from the one the build stages.
enum class Change { None, Missing, Folder, FlippedByte, ExtraByte };
} // namespace
Q_DECLARE_METATYPE(Change)

class TestRuntimeFiles : public QObject {
    Q_OBJECT

private slots:
    void tableListsTheDeliveredFiles();
    void problem_data();
    void problem();
    void unreadableFile();
    void verifyEndsTheProgram_data();
    void verifyEndsTheProgram();

private:
    // A program folder holding the staged runtime files, each altered as asked.
    static bool makeFolder(const QString& folder, Change qm, Change sqlite);
};

bool TestRuntimeFiles::makeFolder(const QString& folder, Change qm, Change sqlite)
{
    const QString staged = QStringLiteral(KEYFLOW_STAGE_DIR "/bin/");
    for (const auto& [name, change] : { std::pair { Qm, qm }, std::pair { Sqlite, sqlite } }) {
        const QString target = folder + u'/' + name;
        if (change == Change::Missing)
            continue;
        if (change == Change::Folder) {
            if (!QDir().mkpath(target))
                return false;
            continue;
        }
        QFile source(staged + name);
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
    }
    return true;
}

void TestRuntimeFiles::tableListsTheDeliveredFiles()
{
    QCOMPARE(RuntimeFileCount, 2);
    QCOMPARE(QString::fromUtf8(RuntimeFiles[0].fileName), Qm);
    QCOMPARE(QString::fromUtf8(RuntimeFiles[1].fileName), Sqlite);
    for (int i = 0; i < RuntimeFileCount; ++i) {
        const QString name = QString::fromUtf8(RuntimeFiles[i].messageName);
        QCOMPARE(name, name.toLower());
        QCOMPARE(qstrlen(RuntimeFiles[i].fingerprint), size_t(14));
    }
}

void TestRuntimeFiles::problem_data()
{
    QTest::addColumn<Change>("qm");
    QTest::addColumn<Change>("sqlite");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all delivered") << Change::None << Change::None << QString();
    QTest::newRow("both missing") << Change::Missing << Change::Missing << Qm + NotFound;
    QTest::newRow("first missing") << Change::Missing << Change::None << Qm + NotFound;
    QTest::newRow("second missing") << Change::None << Change::Missing << Sqlite + NotFound;
    QTest::newRow("folder in place of the first") << Change::Folder << Change::None << Qm + NotFound;
    QTest::newRow("second with a changed byte") << Change::None << Change::FlippedByte << Sqlite + Mismatch;
    QTest::newRow("first one byte longer") << Change::ExtraByte << Change::None << Qm + Mismatch;
    QTest::newRow("first changed, second missing") << Change::FlippedByte << Change::Missing << Qm + Mismatch;
}

void TestRuntimeFiles::problem()
{
    QFETCH(Change, qm);
    QFETCH(Change, sqlite);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeFolder(dir.path(), qm, sqlite));
    QCOMPARE(RuntimeFileProblem(dir.path()), expected);
}

void TestRuntimeFiles::unreadableFile()
{
    if (::geteuid() == 0)
        QSKIP("root reads a file whatever its permissions");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeFolder(dir.path(), Change::None, Change::None));
    QFile qm(dir.path() + u'/' + Qm);
    QVERIFY(qm.setPermissions(QFileDevice::Permissions()));
    const QString problem = RuntimeFileProblem(dir.path());
    QVERIFY(qm.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString prefix = Qm + QStringLiteral("を読み込めません: ");
    QVERIFY2(problem.startsWith(prefix) && problem.size() > prefix.size(), qPrintable(problem));
}

void TestRuntimeFiles::verifyEndsTheProgram_data()
{
    QTest::addColumn<Change>("qm");
    QTest::addColumn<Change>("sqlite");
    QTest::addColumn<QString>("message");
    QTest::newRow("all delivered") << Change::None << Change::None << QString();
    QTest::newRow("first missing") << Change::Missing << Change::None << Qm + NotFound;
    QTest::newRow("second changed") << Change::None << Change::FlippedByte << Sqlite + Mismatch;
}

void TestRuntimeFiles::verifyEndsTheProgram()
{
    QFETCH(Change, qm);
    QFETCH(Change, sqlite);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeFolder(dir.path(), qm, sqlite));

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
    } else {
        QCOMPARE(probe.exitCode(), 1);
        // The box shows the message under the application title, and nothing after it runs.
        QCOMPARE(out, QStringLiteral("box [Keyflow] ") + message + u'\n');
        QCOMPARE(err, QStringLiteral("Keyflow: ") + message + u'\n');
    }
}

QTEST_GUILESS_MAIN(TestRuntimeFiles)
#include "tst_runtimefiles.moc"
