#pragma once

// Match definitions: the ini-like text that describes one record selection, read from a definition file in the
// configured directory. The sections header, params, refsql, pickitems and filter are known; everything else
// stays in the source lines and is written back unchanged.

#include "platform/core/Exception.h"

#include <QString>
#include <QStringList>

class QIODevice;
class TMatchControl;

// A file whose header does not fit its name, and a parent chain that returns to itself or runs too deep.
TAVEK_EXCEPTION_CLASS(ENoConfigFile, Exception)
// No host is attached, so the configuration cannot be asked.
TAVEK_EXCEPTION_CLASS(ENoContext, Exception)

// A configuration object read from lines, a file or a stream.
class TovkSystemConfig {
public:
    explicit TovkSystemConfig(bool AIsTemplate = false);
    virtual ~TovkSystemConfig() = default;
    TovkSystemConfig(const TovkSystemConfig &) = delete;
    TovkSystemConfig &operator=(const TovkSystemConfig &) = delete;

    bool IsTemplate() const { return FIsTemplate; }
    int SVNRevision = 0;

    // The configuration chapter and ident under which the host names the directory of such files.
    virtual void GetConfigIdent(QString &AChapter, QString &AIdent) const = 0;
    // Whether the lines are a valid configuration for that file; the base answers true.
    virtual bool CheckConfig(const QString &AFileName, const QStringList &ALines) const;
    virtual void LoadFromStringList(const QStringList &AStringList) = 0;
    virtual void SaveToStringList(QStringList &AStringList) = 0;

    // The directory of the configuration files with a trailing "/", empty when the host has no entry; raises
    // ENoContext without a host.
    QString GetConfigPath() const;

    // UTF-8 with byte order mark, else Windows-1252. Raises EFOpenError for a file that cannot be read and
    // ENoConfigFile when CheckConfig refuses the lines.
    void LoadFromFile(const QString &AFileName);
    // Reads lines without the check.
    void LoadFromStream(QIODevice &AStream);
    // A file keeps its encoding (see platform/ini); a stream gets UTF-8 with byte order mark.
    void SaveToFile(const QString &AFileName);
    void SaveToStream(QIODevice &AStream);

protected:
    bool FIsTemplate = false;
};

class TovkMatchDefinition : public TovkSystemConfig {
public:
    using TovkSystemConfig::TovkSystemConfig;

    QString Caption;
    QString Code;
    const QStringList &Filter() const { return FFilter; }
    void setFilter(const QStringList &Value) { FFilter = Value; }
    const QStringList &Params() const { return FParams; }
    void setParams(const QStringList &Value) { FParams = Value; }
    const QStringList &PickItems() const { return FPickItems; }
    void setPickItems(const QStringList &Value) { FPickItems = Value; }
    const QStringList &Sql() const { return FSql; }
    void setSql(const QStringList &Value) { FSql = Value; }
    // The lines as last loaded or saved.
    const QStringList &Source() const { return FSource; }

    // Chapter "Developer", ident "MatchDefPath".
    void GetConfigIdent(QString &AChapter, QString &AIdent) const override;
    // header alias "matchdef" and code equal to the file's base name, both without regard to case.
    bool CheckConfig(const QString &AFileName, const QStringList &ALines) const override;
    void LoadFromStringList(const QStringList &AStringList) override;
    void SaveToStringList(QStringList &AStringList) override;

    // The file of the code in the definition directory, its name found without regard to case; empty when
    // there is no directory, no such file, or the code could leave the directory (a path separator, "..").
    QString CodeFileName(const QString &ACode) const;
    bool CodeFileExists(const QString &ACode) const;
    // Raises EFOpenError when the file is missing.
    void LoadFromCodeFile(const QString &ACode);
    // Hands the four section texts to TMatchControl::matchLoadParams.
    void LoadMatchControl(TMatchControl &MatchControl) const;

private:
    void readHeader(const QStringList &Lines, QString &ParentCode);
    void readSections(const QStringList &Lines);
    void inheritFrom(const QString &ParentCode);
    void replaceRefSkz();
    // The value of a parameter line of Params, compared without regard to case; Found tells whether it has one.
    QString paramValue(const QString &Name, bool *Found = nullptr) const;

    QStringList FFilter;
    QStringList FParams;
    QStringList FPickItems;
    QStringList FSql;
    QStringList FSource;
    // The codes whose loading led here, outermost first: a parent chain that returns or runs too deep is refused.
    QStringList FLoadingChain;
};
