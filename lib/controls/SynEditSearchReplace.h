#pragma once

// The search-and-replace runner of one text editor: it keeps the options, texts and histories between searches,
// opens the dialogs and drives the search engines over the editor's bytes.

#include "lib/controls/Qsci.h"
#include "lib/controls/SynEditConfirmReplaceDialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class TfmSynEditSearchReplace;
class TovkSynEditSearchEngine;
struct TSynSearchHit;

class TovkSynEditSearchReplace : public QObject {
    Q_OBJECT
public:
    explicit TovkSynEditSearchReplace(QObject *parent = nullptr);
    ~TovkSynEditSearchReplace() override;

    QsciScintilla *editor() const { return FEditor; }
    void setEditor(QsciScintilla *value);
    QString SearchText() const { return FSearchText; }
    QString ReplaceText() const { return FReplaceText; }

    void ShowSearchDialog();
    void ShowReplaceDialog();
    void ContinueSearch();

    // The editor's replace-text event: asks before replacing Search (found at Line and the byte Column) by Replace.
    TSynReplaceAction ReplaceTextEvent(const QString &Search, const QString &Replace, int Line, int Column);

    TfmSynEditSearchReplace *searchReplaceDialog() const { return FSearchReplaceDialog; }
    TfmSynEditConfirmReplaceDialog *confirmReplaceDialog() const { return FConfirmReplaceDialog; }

private:
    void showDialog(bool replaceMode);
    void takeOverDialog();
    void DoSearchReplaceText();
    void replaceHits(const TovkSynEditSearchEngine &engine, const QByteArray &text, const QList<TSynSearchHit> &hits);
    void notFound();
    void selectHit(qsizetype start, qsizetype end, bool caretAtStart);

    TfmSynEditSearchReplace *FSearchReplaceDialog = nullptr;
    TfmSynEditConfirmReplaceDialog *FConfirmReplaceDialog = nullptr;
    QString FSearchText;
    QString FSearchHistory;
    QString FReplaceText;
    QString FReplaceHistory;
    bool FSearchBackwards = false;
    bool FSearchCaseSensitive = false;
    bool FSearchFromCaret = true;
    bool FSearchSelectionOnly = false;
    bool FSearchTextAtCaret = false;
    bool FSearchWholeWords = false;
    bool FSearchRegex = false;
    bool FReplaceMode = false;
    QPointer<QsciScintilla> FEditor;
    std::unique_ptr<TovkSynEditSearchEngine> FSynEditSearch;
    std::unique_ptr<TovkSynEditSearchEngine> FSynEditRegexSearch;
};
