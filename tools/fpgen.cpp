// Writes the table of the files the start verifies with their fingerprints, computed by the same code
// that checks them at start-up: each file's place in the portable folder, then the file the build delivers.
//   kf_fpgen <output.cpp> (<folder>/<name> <delivered file>)...
#include "fingerprint.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {
// Messages name a file of the program folder by its name, as they always have, and any other by its
// place in the portable folder; in lower case.
QString MessageName(const QString& place)
{
    const QString bin = QStringLiteral("bin/");
    return (place.startsWith(bin) ? place.mid(bin.size()) : place).toLower();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: kf_fpgen <output.cpp> (<folder>/<name> <delivered file>)...\n");
        return 2;
    }
    QString out;
    QTextStream s(&out);
    s << "// Generated at build time from the files delivered into the program folder.\n"
      << "#include \"runtimefiles.h\"\n\nnamespace keyflow {\n\nconst RuntimeFile RuntimeFiles[] = {\n";
    for (int i = 2; i + 1 < argc; i += 2) {
        const QString place = QString::fromUtf8(argv[i]);
        QString fp;
        if (const keyflow::Outcome read = keyflow::FileFingerprint(QString::fromLocal8Bit(argv[i + 1]), fp);
            !read.ok()) {
            std::fprintf(stderr, "kf_fpgen: cannot read %s: %s\n", argv[i + 1], qPrintable(read.errorText));
            return 1;
        }
        s << "    { \"" << place << "\", \"" << MessageName(place) << "\", \"" << fp << "\" },\n";
    }
    s << "};\n\nconst int RuntimeFileCount = " << (argc - 2) / 2 << ";\n\n} // namespace keyflow\n";
    s.flush();

    QFile file(QString::fromLocal8Bit(argv[1]));
    // Leave an unchanged table alone so that nothing is rebuilt for it.
    if (file.open(QIODevice::ReadOnly) && file.readAll() == out.toUtf8())
        return 0;
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "kf_fpgen: cannot write %s\n", argv[1]);
        return 1;
    }
    file.write(out.toUtf8());
    return 0;
}
