#pragma once

// Office automation of qzvLib: Word documents and Excel workbooks opened for viewing, editing or printing, the
// wait for the user behind a non-modal notice, saving and closing afterwards, document protection, the PDF
// export and the installed office version.
//
// The office program of this system works from its command line: what it cannot do there (the print dialog,
// resetting a mail merge, protecting a document that is not in Office Open XML) is answered with the framework's
// "not available" message.

#include "platform/office/officeAutomation.h"

#include <QString>

// --- Helpers -------------------------------------------------------------------------------------------------------

// "doc", "docx", "dot", "DOTM", ...: at most 4 characters whose first three are "doc" or "dot".
bool IsWordFileExt(const QString &ext);
// The same with "xls" and "xlt".
bool IsExcelFileExt(const QString &ext);
// "xlsx" ("xltx") above Word 2003, else "xls" ("xlt").
QString GetExcelFileExt(bool templateExt = false);
// The version number registered under the class's "CurVer" key; 0 when it cannot be read.
int OfficeMajorVersion(const QString &className);
// "Word 2010", "Excel k.A. (> 2016)", ...
QString OfficeVersionText(const QString &className);

// A new application object; three attempts, the third failure is passed on.
void CreateOle(const QString &className, OleVariant &v);
// Word: a new object. Other classes: the running application when there is one (WasRunning), else a new one
// (one retry, the second failure passed on).
void GetOrCreateOle(const QString &className, bool &wasRunning, OleVariant &v);
// Ends the application and empties V; errors are ignored.
void CloseOle(OleVariant &v);
bool OleIsEmpty(const OleVariant &v);
// Brings the document (Word) or the active workbook (Excel) forward; false when that fails.
bool OleActivate(const OleVariant &v, bool isWord);
// Prints the active document (workbook); errors are ignored.
void OlePrint(const OleVariant &v, const QString &className, int copies, bool printDialog);

// The one non-modal notice: shown unless one is shown already; always true.
bool ShowHinweisNonModal(const QString &text, int mode);
void ReleaseHinweisNonModal();
// A fresh password for document protection (15 hexadecimal digits), kept nowhere.
QString DocPasswordText();

// --- Documents -----------------------------------------------------------------------------------------------------

bool WordOpenDocument(const QString &fileName, const QString &printer, bool print, bool visible, int copies, bool wait,
    bool protect, bool sequence, bool quitApp, bool printDialog, bool viewOnly, bool fromDatabase);
bool ExcelOpenWorkbook(const QString &fileName, const QString &printer, bool print, bool visible, int copies, bool wait,
    bool protect, bool sequence, bool quitApp, bool printDialog, bool viewOnly, bool fromDatabase);
// Waits behind the notice (with Wait), then saves (unless ViewOnly or the user cancelled) and closes the document
// DocName - that document only. True when the user chose to continue or save, or without Wait.
bool OleWaitAndClose(OleVariant &v, const QString &docName, bool isWord, bool resetMailMerge, bool wait, bool viewOnly,
    bool sequence, bool quitApp, bool fromDatabase);
// Protection of a Word document against editing (filling in form fields only for type 2) with a password that is
// kept nowhere; the file is read-only afterwards. Errors are ignored; 0.
int DocProtect(const QString &fileName, int protectionType);
// Converts a Word or Excel file beside itself to PDF, Word in the orientation of Portrait, Excel's active sheet
// alone in it on A4 one page wide, and deletes it; FileName then names the PDF. False, with FileName unchanged, for
// another file type, a missing file, a failed conversion or an empty PDF.
bool ConvertToPdf(QString &fileName, bool portrait);
