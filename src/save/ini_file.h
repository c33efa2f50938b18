#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The settings file's INI format: CP932, CR LF, one empty line after each section; sections and
// keys match without regard to case. Reading normalises the text (trimmed lines, no comments, no
// empty lines, nothing before the first section), and every update writes it back whole.
class IniFile {
public:
    // Starts empty when the file does not exist. False when it exists but cannot be read.
    bool open(const QString& path);
    void parse(const QStringList& lines);

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Replaces an existing entry in place, or appends it to its section, or appends the section.
    void writeString(const QString& section, const QString& key, const QString& value);
    // Writes the whole content to the file opened, through a temporary file. False on failure.
    bool updateFile() const;
    // The whole content as updateFile() writes it.
    QByteArray bytes() const;
    QStringList lines() const;
    // How the file trims keys and values: only the space and the control characters go.
    static QString trimmed(const QString& s);

    // A yes-or-no setting of its own key ("1" or "0"), read or written alone: everything else in
    // the file stays as it is. A file that cannot be read gives the default.
    static bool readFlag(const QString& path, const QString& section, const QString& key, bool defaultValue);
    static bool writeFlag(const QString& path, const QString& section, const QString& key, bool value);

private:
    struct Line {
        bool isEntry = false;
        QString key;   // entries
        QString value; // entries
        QString text;  // lines that are no entry
    };
    struct Section {
        QString name;
        QList<Line> lines;
    };
    const Section* findSection(const QString& name) const;

    QString m_path;
    QList<Section> m_sections;
};
