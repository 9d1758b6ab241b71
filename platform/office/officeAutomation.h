#pragma once

// The office programs as automation objects: an application of the class "Word.Application" or
// "Excel.Application" with its open documents (workbooks), carried out by the office program of this system
// from its command line. Every call that goes wrong raises an EOleError.
//
// What the command line allows: opening a document in a window of its own (read-only for viewing), printing it
// and exporting it as PDF. The office program saves a document that the user edits itself, when the user tells
// it to; so a document whose window is still open cannot be saved from here. Page setup and protection are
// written into Office Open XML files directly (platform/office/officePageSetup.h, officeProtection.h).

#include "platform/office/officePageSetup.h"
#include "platform/office/oleError.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class OfficeWindow;
class TOfficeApplication;

// One document (workbook) that an application has opened.
class TOfficeDocument {
public:
    TOfficeDocument(TOfficeApplication *application, const QString &fullName, bool readOnly);
    virtual ~TOfficeDocument();
    TOfficeDocument(const TOfficeDocument &) = delete;
    TOfficeDocument &operator=(const TOfficeDocument &) = delete;

    TOfficeApplication *Application() const { return m_application; }
    // The absolute file name.
    const QString &FullName() const { return m_fullName; }
    bool ReadOnly() const { return m_readOnly; }

    // Shows the document in a window of its own when the application is visible and it has not been shown yet.
    virtual void Activate();
    // Nothing to do once the window is closed (the office program saved what the user wanted); raises while the
    // window is still open.
    virtual void Save();
    // Saves first when asked, closes the window without saving and removes the document from its application,
    // which deletes it.
    void Close(bool saveChanges);
    // Prints the file (at least once) on the application's active printer.
    virtual void PrintOut(int copies);
    // Writes the document as PDF to OutputFileName, replacing a file of that name. A page setup that has been set
    // is applied to a copy in the private temporary folder (a binary file is first saved as Office Open XML by the
    // office program), which is converted instead; when it cannot be applied the document keeps its own layout.
    // An Office Open XML file that is no readable archive raises, as the office program would take it for text.
    virtual void ExportAsFixedFormat(const QString &outputFileName);
    // Word: the page setup of the selection (the first section); Excel: that of the active sheet.
    TPageSetup &PageSetup() { return m_pageSetup; }
    // Protects the document against editing (Word in Office Open XML only), in its file at once; NoReset has no
    // counterpart there (form fields keep their values). Raises for other files and while its window is open.
    virtual void Protect(const QString &password, bool noReset, int type);
    // True once the window that showed the document has been closed by the user.
    virtual bool WindowClosed() const;
    // The window that shows the document; none before Activate.
    OfficeWindow *Window() const { return m_window.get(); }

protected:
    // Closes the window without saving.
    virtual void closeWindow();

private:
    TOfficeApplication *m_application;
    QString m_fullName;
    bool m_readOnly;
    TPageSetup m_pageSetup;
    std::unique_ptr<OfficeWindow> m_window;
};

class TOfficeApplication {
public:
    explicit TOfficeApplication(const QString &className);
    virtual ~TOfficeApplication();
    TOfficeApplication(const TOfficeApplication &) = delete;
    TOfficeApplication &operator=(const TOfficeApplication &) = delete;

    const QString &ClassName() const { return m_className; }
    bool Visible() const;
    // Making the application visible shows its documents.
    void setVisible(bool visible);
    QString ActivePrinter() const;
    double InchesToPoints(double inches) const;
    void setActivePrinter(const QString &printer);

    // Opens an existing file and makes it the active document; shown at once when the application is visible.
    TOfficeDocument *Open(const QString &fileName, bool readOnly = false);
    int Count() const;
    // 1-based, as the office programs count.
    TOfficeDocument *Item(int index) const;
    // The document opened last; none when no document is open.
    TOfficeDocument *ActiveDocument() const;
    // The same, raising the office program's error when no document is open.
    TOfficeDocument &RequireActiveDocument() const;
    // Shows every document that has not been shown yet.
    void Activate();
    // Ends the application: its documents are forgotten, windows that the user still has open stay open.
    // Every later call raises the error of a program that has gone away.
    void Quit();

    // Removes and deletes one of its documents.
    void removeDocument(TOfficeDocument *document);

protected:
    // Tests give their documents another behaviour.
    virtual std::unique_ptr<TOfficeDocument> newDocument(const QString &fullName, bool readOnly);

private:
    void checkRunning() const;

    QString m_className;
    bool m_visible = false;
    bool m_quit = false;
    QString m_activePrinter;
    std::vector<std::unique_ptr<TOfficeDocument>> m_documents;
};

// A reference to an application object; empty means none.
using OleVariant = std::shared_ptr<TOfficeApplication>;

// Starts a new application of the class (the class name is compared without regard to case). Raises EOleSysError
// for a class that the system does not know, also when no office program is installed.
OleVariant CreateOleObject(const QString &className);
// The application of the class that was started last and has not ended; raises EOleSysError when there is none.
OleVariant GetActiveOleObject(const QString &className);

// Tests make the applications themselves; an empty factory restores the office program.
using OleFactory = std::function<OleVariant(const QString &className)>;
void setOleFactory(OleFactory factory);

// The office programs' messages that callers look for.
QString oleRpcServerUnavailableText();
QString oleNoDocumentOpenText();
