#pragma once

// The way from the memos to the framework's text editor, which lives on a higher floor: the editor's unit installs
// its entry routine here, and the memos call it through callMemoEditText.

#include <QString>

#include <functional>

class QWidget;

// How the text editor stores a text; the memos only pass it on.
enum TTextSaveMode { smDefaultMode, smOnlyinDataRow, smOnlyinTextTable };

// The arguments of the editor's MemoEditText, in its order.
struct MemoEditRequest {
    QString Caption;
    QString Text;
    bool Editable = true;
    bool NoWordWrap = false;
    bool TextBlocks = false;
    QString FormName;
    QString Text1;
    QString Text2;
    TTextSaveMode SaveMode = smDefaultMode;
    bool FixedFont = false;
    int MaxLength = 0;
};

// True and Result = the edited text when the user confirmed; false when cancelled (Result then holds the text).
using MemoEditTextFunction = std::function<bool(const MemoEditRequest &Request, QString &Result)>;

// The editor's unit installs its routine; an empty function removes it.
void setMemoEditTextHook(MemoEditTextFunction Function);
// Without an installed editor the call is refused with an internal warning and answers false.
bool callMemoEditText(const MemoEditRequest &Request, QString &Result);

// The name of the form that holds Control; blank when it is on no form or the form has no name.
QString holdingFormName(const QWidget *Control);
