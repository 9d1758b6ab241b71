#pragma once

// The framework's source editor for technical texts (SQL, INI-style definitions, XML): a QScintilla editor placed
// in a container, with highlighting by mode, a code proposal and parameter hints per language, the search and
// replace functions with their keys, settings from an XML file, and the text loaded from and saved to a field.

#include "lib/controls/Qsci.h"
#include "lib/controls/SynEditCodeProposal.h"
#include "lib/controls/SynEditSettings.h"

#include <QKeyCombination>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QIODevice;
class QTimer;
class TOvkSynEditPopupMenu;
class TSynFilterIniLexer;
class TovkDatasource;
class TovkSynEditSearchReplace;

enum TovkSynEditHighlighterMode { hlmNone, hlmSQL, hlmXML, hlmINI, hlmFilterINI, hlmXmlGenXML };

class TovkSynEditWrapper : public QObject {
    Q_OBJECT
public:
    // The user-list id of the code proposal.
    static constexpr int CodeProposalList = 1;

    explicit TovkSynEditWrapper(QWidget *Parent);
    ~TovkSynEditWrapper() override;

    QsciScintilla *editor() const { return FEditor; }
    TovkSynEditSearchReplace *SearchReplace() const { return FSearchReplace; }
    TOvkSynEditPopupMenu *PopupMenu() const { return FPopupMenu; }
    QWidget *Parent() const { return FParent; }
    TovkDatasource *Datasource() const;
    void setDatasource(TovkDatasource *value);
    QString Fieldname() const { return FFieldname; }
    void setFieldname(const QString &value) { FFieldname = value; }

    // The keys of the editor's functions. "<" stands for the key that carries it on German keyboards.
    QKeyCombination SearchShortCut() const { return FSearchShortCut; }
    void setSearchShortCut(QKeyCombination value) { FSearchShortCut = value; }
    QKeyCombination ReplaceShortCut() const { return FReplaceShortCut; }
    void setReplaceShortCut(QKeyCombination value) { FReplaceShortCut = value; }
    QKeyCombination AutocompleteShortCut() const { return FAutocompleteShortCut; }
    void setAutocompleteShortCut(QKeyCombination value) { FAutocompleteShortCut = value; }
    QKeyCombination CalltipsShortCut() const { return FCalltipsShortCut; }
    void setCalltipsShortCut(QKeyCombination value) { FCalltipsShortCut = value; }
    QKeyCombination ContinueSearchShortCut() const { return FContinueSearch; }
    void setContinueSearchShortCut(QKeyCombination value) { FContinueSearch = value; }

    // The editor's lines as one text with CR LF; written, it replaces them and clears the undo history.
    QString Text() const;
    void setText(const QString &value);
    bool ShowLineNumbers() const { return FShowLineNumbers; }
    void setShowLineNumbers(bool value);
    TovkSynEditHighlighterMode ActiveHighlighter() const { return FActiveHighlighter; }
    void setActiveHighlighter(TovkSynEditHighlighterMode value);

    // Reads and applies the settings; after an error the box "Laden der Synedit Settings fehlgeschlagen. ..." and
    // false, and the settings before stay.
    bool LoadSettings(QIODevice *SettingStream);
    bool LoadSettingsFromFile(const QString &FileName);

    // The text from and to the field Fieldname of Datasource; EOvkSynEditWrapperException without an active one.
    void Load();
    void Save();

    void SearchText();
    void ReplaceText();
    void ContinueSearch();
    // The code proposal (Ctrl+Space) and the parameter hint (Ctrl+Shift+Space, "(" after a pause).
    void ExecuteCodeProposal();
    void ExecuteParamHint();

    // What the language loaded last gave the proposals.
    const QStringList &CodeCompletionList() const { return FCodeCompletionList; }
    const QStringList &ParamCompletionList() const { return FParamCompletionList; }
    const QList<TSynProposalItem> &ProposalItems() const { return FProposalItems; }
    bool hasLanguage(const QString &name) const { return FLanguageList.contains(name); }
    // The parameter text and the highlighted parameter of the hint shown; -1 while none is shown.
    int ParamHintFunction() const { return FHintFunction; }
    int ParamHintParameter() const { return FHintParameter; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Settings (ovkSynEditWrapperSettings.cpp).
    void applySettings(const TSynEditSettings &settings);
    void applyEditorSettings();
    void applyGutter();
    void applyAttribute(const TSynAttributeSetting &attribute);
    void setOptions(const QStringList &options);
    // Proposals and hints (ovkSynEditWrapperProposal.cpp).
    void createProposals();
    void clearProposals();
    void loadLanguage(const TovkCodeProposalLanguage &language);
    void proposalChosen(int id, const QString &text);
    void characterAdded(int character);
    void cancelParamHint();

    void checkDatasource() const;
    void focusNextField();

    QWidget *FParent = nullptr;
    bool FShowLineNumbers = true;
    QPointer<QsciScintilla> FEditor;
    TovkSynEditSearchReplace *FSearchReplace = nullptr;
    TOvkSynEditPopupMenu *FPopupMenu = nullptr;
    QPointer<TovkDatasource> FDataSource;
    QString FFieldname;
    QKeyCombination FSearchShortCut = Qt::ControlModifier | Qt::Key_Less;
    QKeyCombination FReplaceShortCut = Qt::ControlModifier | Qt::Key_H;
    QKeyCombination FAutocompleteShortCut = Qt::ControlModifier | Qt::Key_Space;
    QKeyCombination FCalltipsShortCut = Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Space;
    QKeyCombination FContinueSearch = Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Less;
    QsciLexerProperties *FIniHighlighter = nullptr;
    QsciLexerSQL *FSqlHighlighter = nullptr;
    QsciLexerXML *FXMLHighlighter = nullptr;
    TSynFilterIniLexer *FIniFilterHighlighter = nullptr;
    TovkSynEditHighlighterMode FActiveHighlighter = hlmNone;
    QString FParamsStart = QStringLiteral("(");
    QString FParamsEnd = QStringLiteral(")");
    QString FParamsSeperator = QStringLiteral(",");
    QStringList FCodeCompletionList;
    QStringList FParamCompletionList;
    QMap<QString, TovkCodeProposalLanguage> FLanguageList;
    // The code proposal's items (image, displayed text, inserted text) and those the open list shows.
    QList<TSynProposalItem> FProposalItems;
    QList<TSynProposalItem> FShownItems;
    QTimer *FParamsTimer = nullptr;
    int FHintFunction = -1;
    int FHintParameter = -1;
    // The editor element of the settings file; until one is read the editor keeps its own look.
    bool FHasEditorSettings = false;
    TSynEditorSettings FEditorSettings;
};
