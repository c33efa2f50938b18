#include "save/ini_file.h"

#include "platform/text_lines.h"

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

// Only the space and the control characters; an ideographic space stays.
QString IniFile::trimmed(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

bool IniFile::open(const QString& path) {
    m_path = path;
    m_sections.clear();
    QStringList lines;
    switch (TextLines::load(path, lines)) {
    case WholeFile::ReadResult::Missing: return true;
    case WholeFile::ReadResult::Unreadable: return false;
    case WholeFile::ReadResult::Read: break;
    }
    parse(lines);
    return true;
}

void IniFile::parse(const QStringList& raw) {
    m_sections.clear();
    Section* current = nullptr;
    for (const QString& r : raw) {
        const QString line = trimmed(r);
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            m_sections.append(Section{trimmed(line.mid(1, line.size() - 2)), {}});
            current = &m_sections.last();
            continue;
        }
        if (!current) continue; // before the first section
        Line l;
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0) {
            l.isEntry = true;
            l.key = trimmed(line.left(eq));
            l.value = trimmed(line.mid(eq + 1));
        } else {
            l.text = line;
        }
        current->lines.append(l);
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    for (const Section& s : m_sections) {
        if (sameName(s.name, name)) return &s;
    }
    return nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    if (const Section* s = findSection(section)) {
        for (const Line& l : s->lines) {
            if (l.isEntry && sameName(l.key, key)) return l.value;
        }
    }
    return defaultValue;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    Section* target = nullptr;
    for (Section& s : m_sections) {
        if (sameName(s.name, section)) {
            target = &s;
            break;
        }
    }
    if (!target) {
        m_sections.append(Section{section, {}});
        target = &m_sections.last();
    }
    for (Line& l : target->lines) {
        if (l.isEntry && sameName(l.key, key)) {
            l.value = value;
            return;
        }
    }
    Line l;
    l.isEntry = true;
    l.key = key;
    l.value = value;
    target->lines.append(l);
}

QStringList IniFile::lines() const {
    QStringList out;
    for (const Section& s : m_sections) {
        out << QStringLiteral("[") + s.name + QStringLiteral("]");
        for (const Line& l : s.lines) out << (l.isEntry ? l.key + u'=' + l.value : l.text);
        out << QString();
    }
    return out;
}

bool IniFile::updateFile() const { return TextLines::write(m_path, lines()); }

QByteArray IniFile::bytes() const {
    return TextLines::encode(lines());
}

bool IniFile::readFlag(const QString& path, const QString& section, const QString& key, bool defaultValue) {
    IniFile ini;
    if (!ini.open(path)) return defaultValue;
    const QString v = ini.readString(section, key, QString());
    if (v == QLatin1String("1")) return true;
    if (v == QLatin1String("0")) return false;
    return defaultValue;
}

bool IniFile::writeFlag(const QString& path, const QString& section, const QString& key, bool value) {
    IniFile ini;
    if (!ini.open(path)) return false;
    ini.writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
    return ini.updateFile();
}
