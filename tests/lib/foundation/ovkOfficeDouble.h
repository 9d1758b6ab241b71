#pragma once

#include "platform/office/officeAutomation.h"

#include "tests/platform/office/OfficeTestSupport.h"

#include <QQueue>
#include <QStringList>

#include <memory>

// Office applications for tests, made by the automation layer while an OfficeDouble lives. They start no
// program: each call that would reach the office program is written to the log ("Save a.doc", "Close a.doc",
// "PrintOut a.doc 2 Drucker", "Activate a.doc"), and scripted errors can be raised on the next saves.
class OfficeDouble {
public:
    struct State {
        QStringList log;
        // Messages raised (as EOleException) by the next saves, one each.
        QQueue<QString> saveErrors;
        // Creations that fail before one succeeds.
        int createFailures = 0;
        int created = 0;
        // Documents whose office window counts as closed by the user.
        QStringList closedWindows;
        // What an export writes as the PDF.
        QByteArray pdfContent = "%PDF-1.4";
    };

    class Document : public TOfficeDocument {
    public:
        Document(TOfficeApplication *application, const QString &fullName, bool readOnly, std::shared_ptr<State> state)
            : TOfficeDocument(application, fullName, readOnly)
            , m_state(std::move(state))
        {
        }

        void Activate() override { record(QStringLiteral("Activate")); }
        void Save() override
        {
            record(QStringLiteral("Save"));
            if (!m_state->saveErrors.isEmpty())
                throw EOleException(m_state->saveErrors.dequeue());
        }
        void PrintOut(int copies) override
        {
            record(QStringLiteral("PrintOut"), QString::number(copies) + u' ' + Application()->ActivePrinter());
        }
        void ExportAsFixedFormat(const QString &outputFileName) override
        {
            record(QStringLiteral("Export"), outputFileName);
            writeTestFile(outputFileName, m_state->pdfContent);
        }
        bool WindowClosed() const override { return m_state->closedWindows.contains(name()); }

    protected:
        void closeWindow() override { record(QStringLiteral("Close")); }

    private:
        QString name() const { return FullName().section(u'/', -1); }
        void record(const QString &call, const QString &detail = QString())
        {
            m_state->log.append(QString(call + u' ' + name() + u' ' + detail).trimmed());
        }

        std::shared_ptr<State> m_state;
    };

    class Application : public TOfficeApplication {
    public:
        Application(const QString &className, std::shared_ptr<State> state)
            : TOfficeApplication(className)
            , m_state(std::move(state))
        {
        }

    protected:
        std::unique_ptr<TOfficeDocument> newDocument(const QString &fullName, bool readOnly) override
        {
            return std::make_unique<Document>(this, fullName, readOnly, m_state);
        }

    private:
        std::shared_ptr<State> m_state;
    };

    OfficeDouble()
    {
        setOleFactory([state = m_state](const QString &className) -> OleVariant {
            if (state->createFailures > 0) {
                --state->createFailures;
                throw EOleSysError(QStringLiteral("Server-Ausführung fehlgeschlagen"));
            }
            ++state->created;
            return std::make_shared<Application>(className, state);
        });
    }

    // Ends every application that is still running.
    ~OfficeDouble()
    {
        quitRunningOffices();
        setOleFactory({});
    }

    OfficeDouble(const OfficeDouble &) = delete;
    OfficeDouble &operator=(const OfficeDouble &) = delete;

    State &state() { return *m_state; }
    QStringList &log() { return m_state->log; }

    // True when the application has ended (every call then raises).
    static bool hasQuit(const OleVariant &application)
    {
        try {
            application->Count();
            return false;
        } catch (const EOleError &) {
            return true;
        }
    }

    // The running application of the class, or none.
    static OleVariant running(const QString &className)
    {
        try {
            return GetActiveOleObject(className);
        } catch (const EOleError &) {
            return OleVariant();
        }
    }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
