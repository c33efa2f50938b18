#include "editor/mecab_reading.h"

#include "text/kana.h"

#include <mecab.h>

#include <QByteArrayView>
#include <string>
#include <vector>

namespace {

// The part of speech is the first field of an entry, the reading the eighth, the pronunciation
// the ninth; unknown tokens have only seven.
constexpr int ReadingField = 7;
constexpr int PronunciationField = 8;

QByteArrayView field(QByteArrayView feature, int index) {
    for (int i = 0; i < index; ++i) {
        const qsizetype comma = feature.indexOf(',');
        if (comma < 0) return {};
        feature = feature.sliced(comma + 1);
    }
    const qsizetype comma = feature.indexOf(',');
    return comma < 0 ? feature : feature.first(comma);
}

} // namespace

MecabReading::MecabReading(QString dictionary) : m_dictionary(std::move(dictionary)) {}

MecabReading::~MecabReading() = default;

bool MecabReading::load() {
    if (m_lattice) return true;
    // An empty resource file keeps the user's and the system's settings out: only the named
    // dictionary counts.
    std::vector<std::string> args{"mecab", "-r", "/dev/null", "-d", m_dictionary.toStdString()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::unique_ptr<MeCab::Model> model(MeCab::createModel(static_cast<int>(argv.size()), argv.data()));
    if (!model) return false;
    std::unique_ptr<MeCab::Tagger> tagger(model->createTagger());
    std::unique_ptr<MeCab::Lattice> lattice(model->createLattice());
    if (!tagger || !lattice) return false;
    m_model = std::move(model);
    m_tagger = std::move(tagger);
    m_lattice = std::move(lattice);
    return true;
}

std::optional<QList<ReadingConverter::Word>> MecabReading::tokens(const QString& line, bool asSpoken) {
    if (!load()) return std::nullopt;
    const QByteArray sentence = line.toUtf8();
    m_lattice->set_sentence(sentence.constData(), static_cast<size_t>(sentence.size()));
    if (!m_tagger->parse(m_lattice.get())) return std::nullopt;

    QList<Word> words;
    const char* const begin = sentence.constData();
    const char* const end = begin + sentence.size();
    const char* done = nullptr; // end of the last token
    for (const MeCab::Node* node = m_lattice->bos_node(); node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        // The analysis drops the white space between tokens; the reading keeps it, as English
        // sayings need their spaces. Space before the first token or after the last is dropped.
        if (done && node->surface >= done && node->surface <= end && node->surface > done)
            words.append({QString::fromUtf8(done, node->surface - done), {}});
        const QString written = QString::fromUtf8(node->surface, static_cast<qsizetype>(node->length));
        const QByteArrayView feature(node->feature);
        QByteArrayView yomi = field(feature, ReadingField);
        // Only the particles: the pronunciation field also writes long vowels as ー, which the
        // speech engine would read less well than the kana of the reading.
        if (asSpoken && field(feature, 0) == "助詞") {
            const QByteArrayView said = field(feature, PronunciationField);
            if (!said.isEmpty() && said != "*") yomi = said;
        }
        words.append({written, yomi.isEmpty() || yomi == "*" ? QString() : Kana::toHiragana(QString::fromUtf8(yomi))});
        if (node->surface >= begin && node->surface + node->length <= end)
            done = node->surface + node->length;
    }
    return words;
}

QString MecabReading::joined(const QList<Word>& words) {
    QString out;
    for (const Word& w : words)
        out += w.reading.isEmpty() ? w.written : w.reading;
    return Kana::toHiragana(out);
}

std::optional<QString> MecabReading::phonetic(const QString& line) {
    const std::optional<QList<Word>> w = tokens(line, false);
    if (!w) return std::nullopt;
    return joined(*w);
}

std::optional<QString> MecabReading::spoken(const QString& line) {
    const std::optional<QList<Word>> w = tokens(line, true);
    if (!w) return std::nullopt;
    return joined(*w);
}

std::optional<QList<ReadingConverter::Word>> MecabReading::words(const QString& line) {
    return tokens(line, false);
}
