/*
 * Declares the dialog as a set of properties over its widgets: the option and text getters read
 * the widgets directly, so no second copy of these values can drift apart from what the user sees.
 * Only the mode is a field of its own. The caller sets the properties, opens the dialog and, once
 * it is accepted, reads them back.
 */
#pragma once

// The text editor's modal search dialog: a search page and a replace page that share the search field and the
// options panel, and the histories of both texts.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TfmSynEditSearchReplace : public QDialog {
    Q_OBJECT
public:
    explicit TfmSynEditSearchReplace(QWidget *parent = nullptr);

    bool SearchBackwards() const;
    void setSearchBackwards(bool value);
    bool SearchCaseSensitive() const;
    void setSearchCaseSensitive(bool value);
    bool SearchFromCursor() const;
    void setSearchFromCursor(bool value);
    bool SearchInSelectionOnly() const;
    void setSearchInSelectionOnly(bool value);
    bool SearchWholeWords() const;
    void setSearchWholeWords(bool value);
    bool SearchRegularExpression() const;
    void setSearchRegularExpression(bool value);

    QString SearchText() const;
    void setSearchText(const QString &value);
    QString ReplaceText() const;
    void setReplaceText(const QString &value);
    // The first 10 entries joined by CR LF; written, one entry per line.
    QString SearchTextHistory() const;
    void setSearchTextHistory(const QString &value);
    QString ReplaceTextHistory() const;
    void setReplaceTextHistory(const QString &value);

    bool ReplaceMode() const { return FReplaceMode; }
    // Selects the page as well as the mode, so call it before the dialog is opened.
    void setReplaceMode(bool value);

    // Built in the constructor and owned by Qt's parent chain, so they must not be deleted
    // separately.
    QTabWidget *pcSearchReplace = nullptr;
    QWidget *tsSearch = nullptr;
    QWidget *tsReplace = nullptr;
    QLabel *lblSearch = nullptr;
    QComboBox *cbSearchText = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *lblReplace = nullptr;
    QComboBox *cbReplaceText = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnCancel2 = nullptr;
    // Exists once and sits on the current page, as do lblSearch and cbSearchText.
    QWidget *pnSearchOptions = nullptr;
    QCheckBox *cbSearchCaseSensitive = nullptr;
    QCheckBox *cbSearchFromCursor = nullptr;
    QCheckBox *cbSearchSelectedOnly = nullptr;
    QCheckBox *cbSearchWholeWords = nullptr;
    QPushButton *btnReset = nullptr;
    QGroupBox *rgSearchDirection = nullptr;
    QRadioButton *rbForward = nullptr;
    QRadioButton *rbBackward = nullptr;
    QGroupBox *rgSearchMode = nullptr;
    QRadioButton *rbNormal = nullptr;
    QRadioButton *rbRegex = nullptr;

private:
    void buildOptions();
    QWidget *buildPage(QPushButton *action, QPushButton *cancel);
    // Needs both pages and all shared widgets to exist.
    void pageChanged();
    void closeWith(bool replaceMode);
    void reset();

    // Set by setReplaceMode and overwritten by the action button that closes the dialog.
    bool FReplaceMode = false;
};
