#pragma once

// The class library's ini files: TIniFile writes every change straight through to its file, TMemIniFile keeps
// the file in memory until UpdateFile.
//
// Both keep the file as its lines: reading looks at the lines, writing changes only the line of the key (or adds
// one), so comments, blank lines, unknown lines and the order of everything stay as they were. Sections and keys
// are found without regard to case; when a name occurs twice, the first one counts. Keys and values are trimmed.
//
// A file is read as UTF-8 or UTF-16 when it begins with the byte order mark of one, otherwise as Windows-1252. It is
// written back in the same form; a Windows-1252 file that has to hold a character the code page lacks is written as
// UTF-8 with byte order mark instead, so that nothing is lost. A new file gets CR LF line ends, an existing file keeps
// its own. Writing goes to a temporary file in the same folder that then replaces the file.

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

// Raised when an ini file cannot be written or a name or value cannot be stored as one line of it.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const QString &message);
    QString message() const;
};

class IniDocument;

class TCustomIniFile {
public:
    explicit TCustomIniFile(const QString &fileName);
    virtual ~TCustomIniFile();
    TCustomIniFile(const TCustomIniFile &) = delete;
    TCustomIniFile &operator=(const TCustomIniFile &) = delete;

    const QString &FileName() const { return m_fileName; }
    // True when the file exists but could not be read: the ini file is then empty.
    bool Unreadable() const;

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;
    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const;
    // The value as a decimal or hexadecimal ("$", "0x") integer; Default when it is missing or no number.
    int ReadInteger(const QString &section, const QString &ident, int defaultValue) const;
    // ReadInteger with 1 or 0 as default, true when the number is not 0.
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;

    void WriteString(const QString &section, const QString &ident, const QString &value);
    void WriteInteger(const QString &section, const QString &ident, int value);
    // Writes "1" or "0".
    void WriteBool(const QString &section, const QString &ident, bool value);

    // The key names of the section in file order (a repeated key appears each time).
    void ReadSection(const QString &section, QStringList &keys) const;
    // The section names in file order, each once.
    void ReadSections(QStringList &sections) const;
    // One line Key=Value per key of the section, in file order.
    void ReadSectionValues(const QString &section, QStringList &lines) const;

    // Removes the section line and every line up to the next section.
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &ident);

    virtual void UpdateFile() = 0;

protected:
    // TIniFile reads its file again before each access when the file has changed, and writes it after each change.
    virtual void beforeAccess() const { }
    virtual void afterChange() { }

    void loadFromFile() const;
    void saveToFile() const;
    IniDocument &document() const { return *m_document; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

private:
    QString m_fileName;
    std::unique_ptr<IniDocument> m_document;
};

class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const QString &fileName);
    // Every change is already in the file.
    void UpdateFile() override { }

protected:
    void beforeAccess() const override;
    void afterChange() override;
};

class TMemIniFile : public TCustomIniFile {
public:
    // An empty file name gives an ini file that lives in memory only.
    explicit TMemIniFile(const QString &fileName = QString());

    // The whole file as lines, comments included.
    void GetStrings(QStringList &lines) const;
    void SetStrings(const QStringList &lines);
    void Clear();
    // Takes another file name; with reload the content is read from that file.
    void Rename(const QString &fileName, bool reload);
    // Writes the content to the file; nothing for an ini file without file name.
    void UpdateFile() override;
};
