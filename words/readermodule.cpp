// The loading of the reader module and the messages where MeCab or its dictionary is missing.
#include "readermodule.h"

#include <QCoreApplication>
#include <QLibrary>

namespace keyflow {

QString CannotReadText()
{
    return QStringLiteral("文章の読みを作れません。");
}

struct ReaderModule::Library {
    // Never unloaded: the reader it made lives as long as the module object.
    QLibrary library;
};

ReaderModule::ReaderModule(QString moduleFolder, QString dictionaryFolder)
    : m_moduleFolder(std::move(moduleFolder))
    , m_dictionaryFolder(std::move(dictionaryFolder))
{
}

ReaderModule::~ReaderModule()
{
    m_reader.reset();
}

SentenceReader* ReaderModule::open(QString& error)
{
    error.clear();
    if (m_reader)
        return m_reader.get();
    if (!m_library) {
        const QString folder = m_moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_moduleFolder;
        auto library = std::make_unique<Library>();
        // The very file the start verified, by its whole name: never another name the loader would try.
        library->library.setFileName(folder + u'/' + QStringLiteral("libkeyflow_reader.so"));
        if (!library->library.load()) {
            const QString why = library->library.errorString();
            // The module is there but the MeCab library it links is not.
            if (why.contains(QStringLiteral("libmecab")))
                error = CannotReadText()
                    + QStringLiteral("MeCab のライブラリがありません。パッケージ libmecab2（または libmecab-dev）を"
                                     "インストールしてください。");
            else
                error = CannotReadText() + QStringLiteral("読みのモジュールを読み込めません: ") + why;
            return nullptr;
        }
        m_library = std::move(library);
    }
    const auto create
        = reinterpret_cast<CreateSentenceReaderFunction>(m_library->library.resolve(CreateSentenceReaderName));
    if (!create) {
        error
            = CannotReadText() + QStringLiteral("読みのモジュールが正しくありません: ") + m_library->library.fileName();
        return nullptr;
    }
    QString why;
    m_reader.reset(create(m_dictionaryFolder, why));
    if (!m_reader) {
        error = CannotReadText()
            + QStringLiteral(
                "MeCab の IPA 辞書がありません（%1）。パッケージ mecab-ipadic-utf8 をインストールしてください。")
                  .arg(m_dictionaryFolder);
        return nullptr;
    }
    return m_reader.get();
}

} // namespace keyflow
