#pragma once

// The framework's source editor for technical texts (SQL, INI-style definitions, XML): a QScintilla editor placed
// in a container, with highlighting by mode and the search and replace functions with their keys.

#include "lib/controls/Qsci.h"
#include "platform/core/Exception.h"

#include <QObject>
#include <QString>

class TovkSynEditSearchReplace;

TAVEK_EXCEPTION_CLASS(EOvkSynEditWrapperException, Exception)

enum TovkSynEditHighlighterMode { hlmNone, hlmSQL, hlmXML, hlmINI, hlmFilterINI, hlmXmlGenXML };

class TovkSynEditWrapper : public QObject {
    Q_OBJECT
public:
    explicit TovkSynEditWrapper(QWidget *Parent);
    ~TovkSynEditWrapper() override;

    QsciScintilla *editor() const { return FEditor; }
    TovkSynEditSearchReplace *SearchReplace() const { return FSearchReplace; }
    QWidget *Parent() const { return FParent; }

    // The editor's lines as one text with CR LF; written, it replaces them and clears the undo history.
    QString Text() const;
    void setText(const QString &value);
    bool ShowLineNumbers() const { return FShowLineNumbers; }
    void setShowLineNumbers(bool value);
    TovkSynEditHighlighterMode ActiveHighlighter() const { return FActiveHighlighter; }
    void setActiveHighlighter(TovkSynEditHighlighterMode value);

    void SearchText();
    void ReplaceText();
    void ContinueSearch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FParent = nullptr;
    bool FShowLineNumbers = true;
    QsciScintilla *FEditor = nullptr;
    TovkSynEditSearchReplace *FSearchReplace = nullptr;
    QsciLexerProperties *FIniHighlighter = nullptr;
    QsciLexerSQL *FSqlHighlighter = nullptr;
    QsciLexerXML *FXMLHighlighter = nullptr;
    TovkSynEditHighlighterMode FActiveHighlighter = hlmNone;
};
