// The text editor in its SQL mode with a 5 MB text of 100,000 lines: replacing every one of the 100,000
// occurrences of an identifier through the replace dialog ("Ja zu allen" at the first question) until the editor has
// painted, against PCRE2's global substitution of the same bytes set into a bare editor with the same lexer and
// painted.
#include "BenchRatio.h"

#include "lib/controls/Qsci.h"
#include "lib/controls/SynEditConfirmReplaceDialog.h"
#include "lib/controls/SynEditSearchDialog.h"
#include "lib/controls/ovkSynEditWrapper.h"
#include "lib/editors/ovkMemoEditForm.h"
#include "lib/foundation/qzvMessages.h"

// pcre2.h needs the width before it is included; 8 maps the unsuffixed names to the functions that
// work on bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int lines = 100000;
constexpr int editorWidth = 1200;
constexpr int editorHeight = 800;
const QByteArray identifier = "kunde_nr";
const QByteArray replacement = "kunden_id";

// About 5 MB: each line names the identifier once.
QString sqlText()
{
    QString text;
    text.reserve(lines * 52);
    for (int i = 0; i < lines; ++i) {
        // The break goes before each line but the first, so the text does not end in an empty
        // line.
        if (i > 0)
            text += QStringLiteral("\r\n");
        // Zero padding keeps all lines equally long: i = 100 gives 000100 and, from 100 % 97 = 3,
        // Muster03.
        text += QStringLiteral("   or (k.%1 = %2 and k.bez like 'Muster%3%%')")
                    .arg(QLatin1String(identifier))
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(i % 97, 2, 10, QLatin1Char('0'));
    }
    return text;
}

// The modal window that comes up next, once it is up.
template <class Dialog> void onNextModal(std::function<void(Dialog *)> reaction)
{
    // Arm this before the call that opens the dialog: that call blocks in the dialog's event loop,
    // and the timer fires there.
    QTimer::singleShot(0, [reaction] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        // The cast gives null both for no modal window and for one of another class. Exiting keeps
        // an unexpected dialog from waiting for input forever.
        if (!dialog) {
            std::fprintf(stderr, "editor_bench: the expected dialog did not come up\n");
            std::exit(1);
        }
        reaction(dialog);
    });
}

void paint(QsciScintilla *editor)
{
    // repaint() paints before it returns, where update() would only queue it, so the painting
    // falls into the timed call.
    editor->viewport()->repaint();
}

QByteArray substituteAll(const QByteArray &subject)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    // PCRE2_LITERAL takes the identifier as plain characters, with no pattern syntax in it.
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(identifier.constData()), identifier.size(),
        PCRE2_LITERAL | PCRE2_UTF, &error, &offset, nullptr);
    pcre2_match_data *match = pcre2_match_data_create_from_pattern(code, nullptr);
    // Each match grows from 8 to 9 bytes, at most an eighth of the subject, so a quarter more is
    // enough, and the 64 leave room for the closing zero. 800 bytes hold at most 100 matches: 900
    // bytes in a buffer of 1064.
    QByteArray result(subject.size() + subject.size() / 4 + 64, Qt::Uninitialized);
    PCRE2_SIZE length = result.size();
    pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(subject.constData()), subject.size(), 0,
        PCRE2_SUBSTITUTE_GLOBAL, match, nullptr, reinterpret_cast<PCRE2_SPTR>(replacement.constData()),
        replacement.size(), reinterpret_cast<PCRE2_UCHAR *>(result.data()), &length);
    // length went in as the buffer's capacity and comes back as the bytes written, without the
    // closing zero.
    result.truncate(qsizetype(length));
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    return result;
}

void benchReplaceAll(int repetitions)
{
    const QString text = sqlText();
    const QByteArray bytes = text.toUtf8();

    TfrmovkMemoEditForm form;
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.resize(editorWidth, editorHeight);
    if (!form.prepare(TfrmovkMemoEditForm::stateSQL, QStringLiteral("SQL"), text, true, false, QString(), 0)) {
        std::fprintf(stderr, "editor_bench: the SQL mode did not open\n");
        std::exit(1);
    }
    form.show();
    // Handles the events that showing the form queued, so they do not fall into a timed round.
    QCoreApplication::processEvents();
    QsciScintilla *editor = form.SynEdit->editor();

    QWidget bare;
    bare.setAttribute(Qt::WA_DontShowOnScreen);
    bare.resize(editorWidth, editorHeight);
    auto *plain = new QsciScintilla(&bare);
    plain->resize(editorWidth, editorHeight);
    // With UTF-8 on, the bytes go into the editor as they are, without a conversion.
    plain->setUtf8(true);
    plain->setLexer(new QsciLexerSQL(plain));
    bare.show();
    QCoreApplication::processEvents();

    const std::vector<BenchVariant> variants {
        { "framework",
            [&] {
                // The reactions are nested in the order the dialogs open: the first one fills in
                // the search dialog and arms the second before its click brings up the question.
                onNextModal<TfmSynEditSearchReplace>([](TfmSynEditSearchReplace *d) {
                    d->setSearchText(QString::fromLatin1(identifier));
                    d->setReplaceText(QString::fromLatin1(replacement));
                    onNextModal<TfmSynEditConfirmReplaceDialog>(
                        [](TfmSynEditConfirmReplaceDialog *c) { c->btnReplaceAll->click(); });
                    d->btnReplace->click();
                });
                form.SynEdit->ReplaceText();
                paint(editor);
                benchSink = benchSink + editor->length();
            },
            [&] {
                // The round before left the replacement in the text; without the original put
                // back, the next run would find no identifier to replace.
                form.SynEdit->setText(text);
                editor->setCursorPosition(0, 0);
                paint(editor);
            } },
        { "pcre2",
            [&] {
                const QByteArray result = substituteAll(bytes);
                // SCI_SETTEXT reads up to a zero byte, which QByteArray keeps behind its data.
                plain->SendScintilla(QsciScintillaBase::SCI_SETTEXT, result.constData());
                paint(plain);
                benchSink = benchSink + plain->length();
            },
            [&] {
                // Puts the original back, so each round replaces the same content and not the
                // result of the round before.
                plain->SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData());
                paint(plain);
            } },
    };
    // The framework is variants[0], so a ratio of 3.00 means it took three times as long as the
    // PCRE2 side.
    benchRatio("editor/sql-mode/replace-all-100k", variants, repetitions, 3.0);
    // The last round's text is still in the editor, since the original is restored before a run
    // and not after it.
    if (!form.SynEdit->Text().contains(QString::fromLatin1(replacement))) {
        std::fprintf(stderr, "editor_bench: nothing was replaced\n");
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the QApplication, which picks its platform when constructed; a platform
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Messages go to the console: a message box would wait for a person.
    auto *io = new TovkCustomIO(&app);
    SetIOService(io);
    benchReplaceAll(7);
    return 0;
}
