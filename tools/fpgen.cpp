// Writes the table of delivered runtime files with their fingerprints, computed by the same code
// that checks them at start-up.
//   kf_fpgen <output.cpp> <file>...
#include "fingerprint.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kf_fpgen <output.cpp> <file>...\n");
        return 2;
    }
    QString out;
    QTextStream s(&out);
    s << "// Generated at build time from the files delivered into the program folder.\n"
      << "#include \"runtimefiles.h\"\n\nnamespace keyflow {\n\nconst RuntimeFile RuntimeFiles[] = {\n";
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QString fp;
        if (const keyflow::Outcome read = keyflow::FileFingerprint(path, fp); !read.ok()) {
            std::fprintf(stderr, "kf_fpgen: cannot read %s: %s\n", argv[i], qPrintable(read.errorText));
            return 1;
        }
        const QString name = QFileInfo(path).fileName();
        s << "    { \"" << name << "\", \"" << name.toLower() << "\", \"" << fp << "\" },\n";
    }
    s << "};\n\nconst int RuntimeFileCount = " << (argc - 2) << ";\n\n} // namespace keyflow\n";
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
