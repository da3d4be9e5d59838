#pragma once

// Runs a test executable again in a child process that sees only one set of fonts: a private
// fontconfig file lists a folder of links to the files of that set's families alone.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace keyflow::test {

struct FontSet {
    QString name;
    QStringList families; // every one must be installed for the set to be tried
    QStringList absent; // families the child must not find
};

inline const QList<FontSet>& fontSets()
{
    static const QList<FontSet> sets {
        { QStringLiteral("ipa"), { QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic") },
            { QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans Mono CJK JP") } },
        { QStringLiteral("noto"), { QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans Mono CJK JP") },
            { QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic") } },
        { QStringLiteral("nocjk"), { QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono") },
            { QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                QStringLiteral("Noto Sans Mono CJK JP") } },
    };
    return sets;
}

inline const char* const FontSetVariable = "KEYFLOW_TEST_FONT_SET";

// The set this process runs under; empty when it sees the machine's own fonts.
inline QString childFontSet()
{
    return qEnvironmentVariable(FontSetVariable);
}

// In a child: checks that the font database holds the set's families and none of its absent ones,
// so that a test under a set really runs with those fonts.
inline bool fontsAreThoseOf(const QString& setName, QString& why)
{
    const QStringList found = QFontDatabase::families();
    for (const FontSet& set : fontSets()) {
        if (set.name != setName)
            continue;
        for (const QString& family : set.families)
            if (!found.contains(family))
                why += QStringLiteral("missing %1; ").arg(family);
        for (const QString& family : set.absent)
            if (found.contains(family))
                why += QStringLiteral("unexpected %1; ").arg(family);
        return why.isEmpty();
    }
    why = QStringLiteral("no font set ") + setName;
    return false;
}

// The font files of one family, as the machine's fontconfig lists them.
inline QStringList fontFiles(const QString& family)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("fc-list"));
    if (tool.isEmpty())
        return {};
    QProcess list;
    list.start(tool, { QStringLiteral(":family=") + family, QStringLiteral("file") });
    if (!list.waitForFinished(60000))
        return {};
    QStringList files;
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString file = line.section(u':', 0, 0).trimmed();
        if (!file.isEmpty() && !files.contains(file))
            files.append(file);
    }
    return files;
}

// Writes a private fontconfig file into the folder that lists the set's families alone, and returns
// its path; empty, with the reason, when the set is unknown or one of its families is not installed.
inline QString fontSetConfig(const QString& setName, const QString& folder, QString& why)
{
    const FontSet* chosen = nullptr;
    for (const FontSet& set : fontSets())
        if (set.name == setName)
            chosen = &set;
    if (!chosen) {
        why = QStringLiteral("no font set ") + setName;
        return QString();
    }
    const QString fontDir = QDir(folder).filePath(QStringLiteral("fonts"));
    QDir().mkpath(fontDir);
    for (const QString& family : chosen->families) {
        const QStringList files = fontFiles(family);
        if (files.isEmpty()) {
            why = QStringLiteral("%1 is not installed (or fc-list is missing)").arg(family);
            return QString();
        }
        for (const QString& file : files) {
            const QString link = QDir(fontDir).filePath(QFileInfo(file).fileName());
            if (!QFileInfo::exists(link) && !QFile::link(file, link)) {
                why = QStringLiteral("cannot link ") + file;
                return QString();
            }
        }
    }
    const QString config = QDir(folder).filePath(QStringLiteral("fonts.conf"));
    QFile out(config);
    if (!out.open(QIODevice::WriteOnly)) {
        why = QStringLiteral("cannot write ") + config;
        return QString();
    }
    out.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                             "<fontconfig>\n  <dir>%1</dir>\n  <cachedir>%2</cachedir>\n"
                             // The machine's own rendering settings and aliases, which list no folder.
                             "  <include ignore_missing=\"yes\">conf.d</include>\n</fontconfig>\n")
                  .arg(fontDir.toHtmlEscaped(), QDir(folder).filePath(QStringLiteral("cache")).toHtmlEscaped())
                  .toUtf8());
    return config;
}

// Runs this executable again with the given test functions under the font set. Skips the calling
// test when the set's fonts are not installed here.
inline void runUnderFontSet(const QString& setName, const QStringList& functions)
{
    if (!childFontSet().isEmpty())
        QSKIP("a child under a font set starts no further children");
    QVERIFY(std::any_of(fontSets().begin(), fontSets().end(), [&](const FontSet& set) { return set.name == setName; }));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString why;
    const QString config = fontSetConfig(setName, dir.path(), why);
    if (config.isEmpty())
        QSKIP(qPrintable(why));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    env.insert(QString::fromLatin1(FontSetVariable), setName);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), functions);
    QVERIFY(child.waitForStarted());
    QVERIFY2(child.waitForFinished(240000), "the child under the font set did not finish");
    const QString output = QString::fromUtf8(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    // A child that skipped everything proved nothing.
    QVERIFY2(!output.contains(QLatin1String("SKIP   :")), qPrintable(output));
}

} // namespace keyflow::test
