#include "editor/mecab_reading.h"

#include "text/kana.h"

#include <mecab.h>

#include <QByteArrayView>
#include <string>
#include <vector>

namespace {

// The reading is the eighth field of an entry; unknown tokens have only seven.
constexpr int ReadingField = 7;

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

std::optional<QString> MecabReading::phonetic(const QString& line) {
    if (!load()) return std::nullopt;
    const QByteArray sentence = line.toUtf8();
    m_lattice->set_sentence(sentence.constData(), static_cast<size_t>(sentence.size()));
    if (!m_tagger->parse(m_lattice.get())) return std::nullopt;

    QByteArray reading;
    const char* const begin = sentence.constData();
    const char* const end = begin + sentence.size();
    const char* done = nullptr; // end of the last token
    for (const MeCab::Node* node = m_lattice->bos_node(); node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        // The analysis drops the white space between tokens; the reading keeps it, as English
        // sayings need their spaces. Space before the first token or after the last is dropped.
        if (done && node->surface >= done && node->surface <= end) reading.append(done, node->surface - done);
        const QByteArrayView yomi = field(QByteArrayView(node->feature), ReadingField);
        if (yomi.isEmpty() || yomi == "*")
            reading.append(node->surface, node->length);
        else
            reading.append(yomi);
        if (node->surface >= begin && node->surface + node->length <= end)
            done = node->surface + node->length;
    }
    return Kana::toHiragana(QString::fromUtf8(reading));
}
