// The reader module: sentences read with MeCab on the IPA dictionary.
#include "sentencereader.h"

#include <mecab.h>

#include <QFileInfo>

#include <memory>
#include <string>
#include <vector>

namespace keyflow {

namespace {

    // The IPA dictionary's features: part of speech (four fields), conjugation type and form, base
    // form, reading, pronunciation. The reading keeps particles as written (は, へ, を); the
    // pronunciation would give わ, え, お.
    constexpr int ReadingField = 7;

    // The field of a MeCab feature line: comma-separated, a field holding a comma or a quote is
    // quoted with its quotes doubled.
    std::string FeatureField(const char* feature, int wanted)
    {
        std::string field;
        int index = 0;
        bool quoted = false;
        for (const char* c = feature; *c; ++c) {
            if (quoted) {
                if (*c == '"' && c[1] == '"') {
                    field += '"';
                    ++c;
                } else if (*c == '"') {
                    quoted = false;
                } else {
                    field += *c;
                }
            } else if (*c == '"') {
                quoted = true;
            } else if (*c == ',') {
                if (index == wanted)
                    return field;
                ++index;
                field.clear();
            } else {
                field += *c;
            }
        }
        return index == wanted ? field : std::string();
    }

    // Katakana (ァ to ヶ) as hiragana; ー and the rest as they are.
    QString Hiragana(QString text)
    {
        for (QChar& c : text) {
            if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
                c = QChar(c.unicode() - 0x60);
        }
        return text;
    }

    class MecabReader final : public SentenceReader {
    public:
        MecabReader(std::unique_ptr<MeCab::Model> model, std::unique_ptr<MeCab::Tagger> tagger,
            std::unique_ptr<MeCab::Lattice> lattice)
            : m_model(std::move(model))
            , m_tagger(std::move(tagger))
            , m_lattice(std::move(lattice))
        {
        }

        QList<ReaderWord> read(const QString& sentence) override
        {
            QList<ReaderWord> words;
            const QByteArray bytes = sentence.toUtf8();
            m_lattice->set_sentence(bytes.constData(), std::size_t(bytes.size()));
            if (!m_tagger->parse(m_lattice.get())) {
                // Not seen with a sentence of text; the sentence stays whole, without a reading.
                words.append(ReaderWord { sentence, {} });
                return words;
            }
            for (const MeCab::Node* node = m_lattice->bos_node(); node; node = node->next) {
                if (node->stat == MECAB_BOS_NODE)
                    continue;
                // The spaces MeCab passes over come before the node's surface, inside its raw length.
                const int spaces = int(node->rlength) - int(node->length);
                if (spaces > 0) {
                    const QString blank = QString::fromUtf8(node->surface - spaces, spaces);
                    words.append(ReaderWord { blank, blank });
                }
                if (node->stat == MECAB_EOS_NODE)
                    break;
                ReaderWord word;
                word.surface = QString::fromUtf8(node->surface, int(node->length));
                if (node->stat != MECAB_UNK_NODE) {
                    const std::string reading = FeatureField(node->feature, ReadingField);
                    if (!reading.empty() && reading != "*")
                        word.reading = Hiragana(QString::fromStdString(reading));
                }
                words.append(std::move(word));
            }
            return words;
        }

    private:
        // The tagger and the lattice belong to the model: they go first.
        std::unique_ptr<MeCab::Model> m_model;
        std::unique_ptr<MeCab::Tagger> m_tagger;
        std::unique_ptr<MeCab::Lattice> m_lattice;
    };

    SentenceReader* Open(const QString& dictionaryFolder, QString& error)
    {
        const std::string folder = QFileInfo(dictionaryFolder).absoluteFilePath().toStdString();
        // The dictionary's own settings stand in for the system's MeCab settings, so that neither
        // another default dictionary nor a user dictionary named there comes in.
        const std::string settings = folder + "/dicrc";
        std::string arguments[] = { "keyflow", "-r", settings, "-d", folder };
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        std::unique_ptr<MeCab::Model> model(MeCab::Model::create(int(argv.size()), argv.data()));
        if (!model) {
            error = QString::fromUtf8(MeCab::getLastError());
            return nullptr;
        }
        std::unique_ptr<MeCab::Tagger> tagger(model->createTagger());
        std::unique_ptr<MeCab::Lattice> lattice(model->createLattice());
        if (!tagger || !lattice) {
            error = QString::fromUtf8(MeCab::getLastError());
            return nullptr;
        }
        return new MecabReader(std::move(model), std::move(tagger), std::move(lattice));
    }

} // namespace

} // namespace keyflow

extern "C" Q_DECL_EXPORT keyflow::SentenceReader* keyflow_create_sentence_reader_v1(
    const QString& dictionaryFolder, QString& error)
{
    return keyflow::Open(dictionaryFolder, error);
}
