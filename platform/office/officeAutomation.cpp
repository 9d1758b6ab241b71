/*
 * Offers Word and Excel automation objects in the style of COM, backed by an external office
 * program that runs as jobs or windows on files. CreateOleObject registers an application in a
 * shared list, GetActiveOleObject finds it there again, and Quit takes it out. An application owns
 * its documents, and a document holds a path and perhaps a window rather than content, so
 * printing, export and protection work on the file on disk. After Quit, the application's public
 * calls throw as if the COM server were gone.
 */
#include "platform/office/officeAutomation.h"

#include "platform/office/officeProgram.h"
#include "platform/office/officeProtection.h"
#include "platform/office/ooxmlPackage.h"
#include "platform/win/winReplaceFile.h"
#include "platform/zip/ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const QString WordClass = QStringLiteral("Word.Application");
const QString ExcelClass = QStringLiteral("Excel.Application");

// Applications that have been started and not ended, oldest first.
std::vector<OleVariant> &runningApplications()
{
    // The list holds shared references, so an application lives on after the routine that created
    // it lets go, until it quits or its windows have been closed.
    static std::vector<OleVariant> applications;
    return applications;
}

// The office program ends for the user with the last window closed. An application that no routine holds forgets the
// documents whose windows the user closed, and so their processes and profiles; true when that left it none: it has
// ended then. One a routine holds stays as it is: the routine may be using its documents.
bool endedForTheUser(const OleVariant &app)
{
    // A count of 1 is the list's own reference. An application without documents is kept, since no
    // window was closed to end it.
    if (app.use_count() > 1 || app->Count() == 0)
        return false;
    // Runs backwards because Close removes the document and shifts the later indexes down.
    for (int i = app->Count(); i >= 1; --i)
        if (app->Item(i)->WindowClosed())
            app->Item(i)->Close(false);
    return app->Count() == 0;
}

void forgetEndedApplications()
{
    std::erase_if(runningApplications(), endedForTheUser);
}

// Empty until setOleFactory is called; CreateOleObject then builds the applications itself.
OleFactory &oleFactory()
{
    static OleFactory factory;
    return factory;
}

bool knownClass(const QString &className)
{
    return className.compare(WordClass, Qt::CaseInsensitive) == 0
        || className.compare(ExcelClass, Qt::CaseInsensitive) == 0;
}

// Shared by three cases: an unknown class, an office program that is not executable, and a factory
// that returns nothing.
QString invalidClassText()
{
    return QStringLiteral("Ungültige Klassenzeichenfolge");
}

OleVariant officeApplication(const QString &className)
{
    if (!knownClass(className) || !QFileInfo(officeProgram()).isExecutable())
        throw EOleSysError(invalidClassText());
    // Stores the class name in its standard spelling, whatever case the caller used.
    return std::make_shared<TOfficeApplication>(
        className.compare(WordClass, Qt::CaseInsensitive) == 0 ? WordClass : ExcelClass);
}

// Copies a finished file to its place. The copy goes to a file beside the target first, so that a file of that name
// stays as it was until the new one is there in full: the temporary folder may lie on another disk, where a move
// is a copy as well.
void replaceFile(const QString &source, const QString &target)
{
    // The writer reports by its return value: an empty string is success, anything else is the
    // reason shown in the exception below.
    const FileReplaceOutcome outcome = replaceFileByWriter(target, [&source](const QString &temp) {
        QFile in(source);
        QFile out(temp);
        if (!in.open(QIODevice::ReadOnly))
            return in.errorString();
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return out.errorString();
        while (!in.atEnd()) {
            const QByteArray block = in.read(65536);
            // An empty block counts as a failure only together with an error.
            if (block.isEmpty() && in.error() != QFileDevice::NoError)
                return in.errorString();
            if (out.write(block) != block.size())
                return out.errorString();
        }
        // Buffered data may fail to reach the disk only now, for instance when it is full, so
        // flush and close are checked before the target is replaced.
        if (!out.flush())
            return out.errorString();
        out.close();
        return out.error() == QFileDevice::NoError ? QString() : out.errorString();
    });
    if (!outcome.ok())
        throw EOleException(QStringLiteral("Die Datei ") + target + QStringLiteral(" kann nicht geschrieben werden: ")
            + outcome.reason);
}

// The office program reads a damaged archive as text and would make a PDF of its bytes.
void requireArchive(const QString &fileName)
{
    QByteArray content;
    QString error;
    // An Office Open XML package must contain this entry, so reading it shows that the archive
    // opens and is of the right kind.
    if (!zipReadEntry(fileName, QStringLiteral("[Content_Types].xml"), content, error))
        throw EOleException(QStringLiteral("Die Datei ") + fileName
            + QStringLiteral(" ist beschädigt oder kein Office-Dokument: ") + error);
}

// The file as Office Open XML in Folder: a copy, or for a binary file what the office program saves of it; empty
// when the office program cannot save it so.
QString openXmlCopy(const QString &fileName, const QString &folder)
{
    const QFileInfo file(fileName);
    if (isOoxmlWordFile(fileName) || isOoxmlExcelFile(fileName)) {
        const QString copy = folder + u'/' + file.fileName();
        if (!QFile::copy(fileName, copy))
            return QString();
        // QFile::copy takes over the permissions too; a copy of a read-only file could not be
        // changed by applyPageSetup.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }
    // Suffixes beginning with "do", such as doc and dot, count as Word files; the rest are treated
    // as workbooks.
    const QString format = file.suffix().startsWith(QLatin1String("do"), Qt::CaseInsensitive) ? QStringLiteral("docx")
                                                                                              : QStringLiteral("xlsx");
    try {
        runOfficeJob(officeConvertArguments(fileName, folder, format));
    } catch (const EOleError &) {
        // A failed conversion is not an error here: pageSetupCopy takes the empty name as a sign
        // to use the original file.
        return QString();
    }
    // The program names its output after the input: "Brief.v2.doc" becomes "Brief.v2.docx", hence
    // completeBaseName, which cuts just the last suffix.
    const QString saved = folder + u'/' + file.completeBaseName() + u'.' + format;
    return QFileInfo::exists(saved) ? saved : QString();
}

// The file to convert: the copy with the page setup applied, or the file itself when the page setup cannot be
// applied (the copy then would only cost time).
QString pageSetupCopy(const QString &fileName, const QString &folder, const TPageSetup &setup)
{
    const QString copy = openXmlCopy(fileName, folder);
    if (copy.isEmpty())
        return fileName;
    try {
        applyPageSetup(copy, setup);
        return copy;
    } catch (const EOleError &) {
        return fileName;
    }
}

} // namespace

// --- Document --------------------------------------------------------------------------------------------------

TOfficeDocument::TOfficeDocument(TOfficeApplication *application, const QString &fullName, bool readOnly)
    : m_application(application)
    , m_fullName(fullName)
    , m_readOnly(readOnly)
{
}

TOfficeDocument::~TOfficeDocument() = default;

// Opens a window if the application is visible and the document has not had one. m_window stays
// set after the user closes it, so a closed window is not opened a second time.
void TOfficeDocument::Activate()
{
    if (m_application->Visible() && !m_window)
        m_window = std::make_unique<OfficeWindow>(m_fullName, m_readOnly);
}

// Writes nothing itself, as the file on disk is the document. While the window runs, the user's
// changes may exist only there, so the call is refused.
void TOfficeDocument::Save()
{
    if (m_window && m_window->isRunning())
        throw EOleException(QStringLiteral("Das Dokument ") + m_fullName
            + QStringLiteral(" ist im Office-Programm noch geöffnet. Speichern und schließen Sie es bitte dort."));
}

// If Save throws, the document stays open and in the list. removeDocument destroys this object and
// so has to be the last statement.
void TOfficeDocument::Close(bool saveChanges)
{
    if (saveChanges)
        Save();
    closeWindow();
    m_application->removeDocument(this);
}

// Runs one job per copy, one after the other; zero or a negative number still prints once. If a
// job throws, the copies before it have already been handed over.
void TOfficeDocument::PrintOut(int copies)
{
    for (int copy = 0; copy < std::max(1, copies); ++copy)
        runOfficeJob(officePrintArguments(m_fullName, m_application->ActivePrinter()));
}

// Converts into a temporary folder and moves the result into place only when it exists, so a
// failed export leaves an earlier PDF untouched. The page setup goes into a copy, which keeps the
// document's own file unchanged.
void TOfficeDocument::ExportAsFixedFormat(const QString &outputFileName)
{
    if (isOoxmlWordFile(m_fullName) || isOoxmlExcelFile(m_fullName))
        requireArchive(m_fullName);
    // The copy and its folder go away in every case.
    const std::unique_ptr<QTemporaryDir> copyDir
        = m_pageSetup.isSet() ? officeTempDir(QStringLiteral("copy")) : nullptr;
    const QString source = copyDir ? pageSetupCopy(m_fullName, copyDir->path(), m_pageSetup) : m_fullName;
    const std::unique_ptr<QTemporaryDir> outDir = officeTempDir(QStringLiteral("pdf"));
    const QString output = runOfficeJob(officeConvertArguments(source, outDir->path(), QStringLiteral("pdf")));
    // The name follows the source actually converted, which may be the copy: "Brief.docx" gives
    // "Brief.pdf" in outDir.
    const QString produced = outDir->filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".pdf"));
    // The job can return without throwing and still leave no PDF; its output is then the only
    // explanation available. outDir must outlive replaceFile, since its destructor deletes the
    // PDF.
    if (!QFileInfo::exists(produced))
        throw EOleException(QStringLiteral("Das Dokument ") + m_fullName
            + QStringLiteral(" wurde nicht als PDF ausgegeben: ") + output);
    replaceFile(produced, QFileInfo(outputFileName).absoluteFilePath());
}

// Works on the file by its path, so a running window blocks it. noReset has no effect here.
void TOfficeDocument::Protect(const QString &password, bool /*noReset*/, int type)
{
    if (m_window && m_window->isRunning())
        throw EOleException(QStringLiteral("Das Dokument ") + m_fullName
            + QStringLiteral(" ist im Office-Programm noch geöffnet und kann nicht geschützt werden."));
    protectWordFile(m_fullName, password, type);
}

// False for a document that never had a window, which keeps endedForTheUser from dropping
// documents opened invisibly.
bool TOfficeDocument::WindowClosed() const
{
    return m_window && !m_window->isRunning();
}

void TOfficeDocument::closeWindow()
{
    if (m_window)
        m_window->close();
}

// --- Application -----------------------------------------------------------------------------------------------

TOfficeApplication::TOfficeApplication(const QString &className)
    : m_className(className)
{
}

TOfficeApplication::~TOfficeApplication() = default;

bool TOfficeApplication::Visible() const
{
    checkRunning();
    return m_visible;
}

// Showing opens the windows still missing. Hiding leaves open windows alone and only keeps later
// documents from getting one.
void TOfficeApplication::setVisible(bool visible)
{
    checkRunning();
    m_visible = visible;
    if (visible)
        Activate();
}

QString TOfficeApplication::ActivePrinter() const
{
    checkRunning();
    return m_activePrinter;
}

double TOfficeApplication::InchesToPoints(double inches) const
{
    checkRunning();
    // The qualifier picks the free function; without it the method would call itself without end.
    return ::InchesToPoints(inches);
}

void TOfficeApplication::setActivePrinter(const QString &printer)
{
    checkRunning();
    // Just remembered: it is read at the next PrintOut and not checked here.
    m_activePrinter = printer;
}

// Adds a document even if the same file is open already. The pointer returned belongs to the
// application and is valid until the document is closed or the application quits; it survives
// further calls of Open because the list holds pointers, not objects.
TOfficeDocument *TOfficeApplication::Open(const QString &fileName, bool readOnly)
{
    checkRunning();
    const QFileInfo file(fileName);
    if (!file.isFile())
        throw EOleException(QStringLiteral("Die Datei ") + fileName + QStringLiteral(" wurde nicht gefunden."));
    // The absolute path keeps the document tied to its file if the working directory changes
    // later.
    m_documents.push_back(newDocument(file.absoluteFilePath(), readOnly));
    TOfficeDocument *document = m_documents.back().get();
    if (m_visible)
        document->Activate();
    return document;
}

int TOfficeApplication::Count() const
{
    checkRunning();
    return static_cast<int>(m_documents.size());
}

// Counts from 1 as Office collections do: Item(1) is the oldest open document, and 0 throws.
TOfficeDocument *TOfficeApplication::Item(int index) const
{
    checkRunning();
    if (index < 1 || index > Count())
        throw EOleException(QStringLiteral("Der angeforderte Member der Auflistung existiert nicht."));
    return m_documents.at(index - 1).get();
}

// The document opened last among those still open, or null if there is none. Window focus and
// Activate play no part in it.
TOfficeDocument *TOfficeApplication::ActiveDocument() const
{
    checkRunning();
    return m_documents.empty() ? nullptr : m_documents.back().get();
}

// For callers that cannot go on without a document: it throws where ActiveDocument returns null.
TOfficeDocument &TOfficeApplication::RequireActiveDocument() const
{
    TOfficeDocument *document = ActiveDocument();
    if (!document)
        throw EOleException(oleNoDocumentOpenText());
    return *document;
}

void TOfficeApplication::Activate()
{
    checkRunning();
    for (const auto &document : m_documents)
        document->Activate();
}

// Destroys the documents without calling Save, and pointers to them become invalid. A second Quit
// throws.
void TOfficeApplication::Quit()
{
    checkRunning();
    m_quit = true;
    m_documents.clear();
    auto &running = runningApplications();
    // Comes last because the list may hold the final reference to this object; no member may be
    // touched afterwards.
    running.erase(
        std::remove_if(running.begin(), running.end(), [this](const OleVariant &app) { return app.get() == this; }),
        running.end());
}

// Compares addresses, so a second document on the same file stays. The erase destroys the
// document, usually in the middle of its own Close.
void TOfficeApplication::removeDocument(TOfficeDocument *document)
{
    m_documents.erase(std::remove_if(m_documents.begin(), m_documents.end(),
                          [document](const auto &own) { return own.get() == document; }),
        m_documents.end());
}

std::unique_ptr<TOfficeDocument> TOfficeApplication::newDocument(const QString &fullName, bool readOnly)
{
    return std::make_unique<TOfficeDocument>(this, fullName, readOnly);
}

// Callers may still hold a shared reference after Quit; the object then exists but answers like a
// COM server that has ended.
void TOfficeApplication::checkRunning() const
{
    if (m_quit)
        throw EOleSysError(oleRpcServerUnavailableText());
}

// --- Objects ---------------------------------------------------------------------------------------------------

OleVariant CreateOleObject(const QString &className)
{
    forgetEndedApplications();
    // A factory that has been set replaces the built-in creation entirely, including its checks of
    // the class name and the office program.
    OleVariant application = oleFactory() ? oleFactory()(className) : officeApplication(className);
    if (!application)
        throw EOleSysError(invalidClassText());
    runningApplications().push_back(application);
    return application;
}

// Finds a running application but does not start one. Ended applications are dropped first, so one
// whose windows the user has closed is not handed out again.
OleVariant GetActiveOleObject(const QString &className)
{
    forgetEndedApplications();
    const auto &running = runningApplications();
    // Searches from the end, so the application started last wins when several share a class.
    const auto found = std::find_if(running.rbegin(), running.rend(),
        [&className](const OleVariant &app) { return app->ClassName().compare(className, Qt::CaseInsensitive) == 0; });
    if (found == running.rend())
        throw EOleSysError(QStringLiteral("Vorgang nicht verfügbar"));
    return *found;
}

// Affects later calls of CreateOleObject; applications already running stay as they are.
void setOleFactory(OleFactory factory)
{
    oleFactory() = std::move(factory);
}

QString oleRpcServerUnavailableText()
{
    return QStringLiteral("Der RPC-Server ist nicht verfügbar.");
}

QString oleNoDocumentOpenText()
{
    return QStringLiteral("Dieser Befehl ist nicht verfügbar, weil kein Dokument geöffnet ist.");
}
