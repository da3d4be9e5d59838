// The loading of the reader module (MeCab), the first time a text needs its readings.
#pragma once

#include "sentencereader.h"

#include <QString>

#include <functional>
#include <memory>

namespace keyflow {

// The IPA dictionary, named rather than left to MeCab's default: another dictionary package
// (unidic-mecab) takes Debian's default over once it is installed.
inline constexpr char IpaDictionaryFolder[] = "/var/lib/mecab/dic/ipadic-utf8";

// The reader module and the reader it opens, kept for the rest of the run once open. Nothing is
// loaded before the first open(); a failed open is tried again at the next, so that a package
// installed meanwhile is found.
class ReaderModule {
public:
    // `moduleFolder` holds libkeyflow_reader.so (the program folder when empty).
    explicit ReaderModule(
        QString moduleFolder = {}, QString dictionaryFolder = QString::fromLatin1(IpaDictionaryFolder));
    ~ReaderModule();
    ReaderModule(const ReaderModule&) = delete;
    ReaderModule& operator=(const ReaderModule&) = delete;

    // The reader; null where MeCab, its dictionary or the module is missing, with `error` set to a
    // text for the learner that names the package to install.
    SentenceReader* open(QString& error);
    bool isOpen() const { return m_reader != nullptr; }

private:
    struct Library;
    QString m_moduleFolder;
    QString m_dictionaryFolder;
    std::unique_ptr<Library> m_library;
    std::unique_ptr<SentenceReader> m_reader;
};

// The first words of every message that says a text's readings cannot be made, and the whole of it where
// nothing more is known.
QString CannotReadText();

// How the text core asks for a reader, only when a sentence needs one: null with `error` set where
// there is none. ReaderModule::open in the program, a fixed reader in tests.
using OpenReader = std::function<SentenceReader*(QString& error)>;

} // namespace keyflow
