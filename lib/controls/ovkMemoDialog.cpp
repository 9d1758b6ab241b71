/*
 * Shows a text in a dialog that can be closed, printed or, for a failed SQL statement, edited and
 * repeated. The two window functions build a TovkMemoDialog on the stack, set up its memo and
 * buttons, and run it modally; installTextDialogs hands them to the data layer as its text
 * windows. The statement window puts the caption in front as an SQL comment line, so the error
 * position is shifted before the selection and the line is removed again before the statement goes
 * back. The text must be loaded before GotoSelection, since offsets are resolved against the
 * loaded text.
 */
#include "lib/controls/ovkMemoDialog.h"

#include "lib/controls/ovkMemoBasic.h"
#include "lib/data/GloParams.h"
#include "lib/foundation/TextFill.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString FIXED_FONT = QStringLiteral("Courier New");

// Pixels per memo line and the memo's border, as the scrolling of the error position counts them.
constexpr int LINE_HEIGHT = 14;
constexpr int MEMO_BORDER = 51;

// Only the family changes, the size stays. Equal character widths keep the columns of a statement
// or table aligned.
void useFixedFont(TovkMemoBasic *memo)
{
    QFont font = memo->font();
    font.setFamily(FIXED_FONT);
    memo->setFont(font);
}

// Offsets move by the header's length, a line number by the header's one line.
QString shiftedErrorPos(const QString &errorPos, const QString &header)
{
    // With a header of 6 characters, its CR LF included, offset 10 becomes 16, while "2;5" becomes
    // "3;5": the column does not change. A text of neither form is passed on as it is.
    if (strIsInteger(errorPos, true))
        return QString::number(errorPos.trimmed().toInt() + header.size());
    if (!errorPos.contains(u';'))
        return errorPos;
    return QString::number(StrToIntSafe(getTokenSemi(errorPos, 1)) + 1) + u';' + getTokenSemi(errorPos, 2);
}

// Only the header line put in front is taken away: a line of the statement that reads alike stays.
QString withoutHeader(const QString &text, const QString &header)
{
    // When the user has deleted or changed the header, nothing is cut off and the text is returned
    // whole.
    return text.startsWith(header, Qt::CaseInsensitive) ? text.mid(header.size()) : text;
}

} // namespace

TovkMemoDialog::TovkMemoDialog(QWidget *parent)
    : QDialog(parent)
    , Memo(new TovkMemoBasic(this))
    , btnOk(new QPushButton(QStringLiteral("&Schließen"), this))
    , btnCancel(new QPushButton(QStringLiteral("A&bbrechen"), this))
    , btnPrint(new QPushButton(QStringLiteral("&Drucken"), this))
    , pnSynEdit(new QWidget(this))
{
    resize(640, 420);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The dialog sees the memo's keys before the memo does, which lets Enter close a read-only
    // text.
    Memo->installEventFilter(this);
    // Stays hidden unless the statement window offers a retry.
    btnCancel->hide();
    pnSynEdit->hide();

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(btnPrint);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo, 1);
    layout->addWidget(pnSynEdit);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrint, &QPushButton::clicked, this, &TovkMemoDialog::btnPrintClick);
}

// Defined here, where QPrinter is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TovkMemoDialog::~TovkMemoDialog() = default;

bool TovkMemoDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo && event->type() == QEvent::KeyPress && MemoKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TovkMemoDialog::MemoKeyDown(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // In an editable memo Enter has to insert a line break, so the key is left to the memo.
    if (!enter || !Memo->isReadOnly())
        return false;
    accept();
    return true;
}

void TovkMemoDialog::btnPrintClick()
{
    // Made at the first print and kept, so that a second try after an error starts with the
    // settings already chosen.
    if (!FPrinter) {
        FPrinter = std::make_unique<QPrinter>();
        FPrinter->setPageSize(QPageSize(QPageSize::A4));
    }
    FPrinter->setDocName(windowTitle());
    QPrintDialog dialog(FPrinter.get(), this);
    if (dialog.exec() == QDialog::Accepted) {
        // The page is a document of its own: the title is printed above the text without changing
        // the memo.
        QTextDocument page;
        page.setDefaultFont(Memo->font());
        QTextCursor cursor(&page);
        QTextCharFormat title;
        title.setFontWeight(QFont::Bold);
        cursor.insertText(windowTitle(), title);
        cursor.insertBlock();
        // The empty format ends the bold type of the title.
        cursor.insertText(Memo->toPlainText(), QTextCharFormat());
        page.print(FPrinter.get());
        // The dialog stays open for another try when the printer or file did not take the page.
        if (FPrinter->printerState() == QPrinter::Error) {
            ShowError(QStringLiteral("Der Text konnte nicht gedruckt werden."));
            return;
        }
    }
    accept();
}

int TovkMemoDialog::positionOfLineAndColumn(const QString &selection) const
{
    const int line = StrToIntSafe(getTokenSemi(selection, 1));
    const int column = StrToIntSafe(getTokenSemi(selection, 2));
    // GotoSelection takes -1 as no position and leaves the selection alone. A part that is no
    // number is expected to end here as well.
    if (line < 1)
        return -1;
    // The first line starts at offset 0, so its column, counted from 1, is one more than the
    // offset.
    if (line == 1)
        return Memo->positionOfOffset(column - 1);
    const QTextBlock block = Memo->document()->findBlockByNumber(line - 1);
    // A line beyond the end falls back to the caret, and the word there is selected.
    if (!block.isValid())
        return Memo->textCursor().position();
    // The block's length includes its separator, so the column stops behind the last character. In
    // a line of 2 characters that starts at 20, column 5 gives 20 + 2 = 22.
    return block.position() + std::clamp(column - 1, 0, block.length() - 1);
}

void TovkMemoDialog::GotoSelection(const QString &_sSelection)
{
    if (IsEmptyText(_sSelection))
        return;
    const int position = strIsInteger(_sSelection, true) ? Memo->positionOfOffset(_sSelection.trimmed().toInt())
                                                         : positionOfLineAndColumn(_sSelection);
    if (position < 0)
        return;
    Memo->selectWordAt(position);
    scrollSelectionIntoView();
}

void TovkMemoDialog::scrollSelectionIntoView()
{
    if (Memo->height() <= 50)
        return;
    // A memo 331 pixels high counts as (331 - 51) / 14 = 20 lines.
    const int visible = (Memo->height() - MEMO_BORDER) / LINE_HEIGHT;
    const int line = Memo->textCursor().blockNumber();
    // Counted from the top, where a new dialog's memo stands; the caret move may have scrolled it already.
    if (line - visible - 2 >= 0)
        Memo->verticalScrollBar()->setValue(line - visible - 1);
}

bool showSqlErrorWindow(const QString &Caption, QString &SQLText, bool AllowRetry, const QString &ErrorPos)
{
    // With the setting on, the user is asked first; a No ends the call with SQLText unchanged and
    // no retry.
    if (gloBool(QStringLiteral("GloShowQueryForSQLError"))
        && !AskYesNo(QStringLiteral("Es ist ein technischer Fehler in einer Datenbankabfrage aufgetreten. "
                                    "Benachrichtigen Sie bitte Ihren System-Administrator zur Aktualisierung Ihres "
                                    "Systems.")
            + CRLF + CRLF + QStringLiteral("Wollen Sie Details zu dem Fehler ansehen?")))
        return false;

    TovkMemoDialog dialog;
    dialog.setWindowTitle(Caption);
    dialog.Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    dialog.Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    useFixedFont(dialog.Memo);
    dialog.btnCancel->setVisible(AllowRetry);
    if (AllowRetry) {
        dialog.btnOk->setText(QStringLiteral("&Wiederholen"));
        dialog.btnOk->setFixedWidth(100);
        // Without the default role Enter does not press the button, so a statement is not repeated
        // by accident.
        dialog.btnOk->setDefault(false);
        dialog.btnOk->setAutoDefault(false);
    }
    const QString header = QStringLiteral("-- ") + Caption + CRLF;
    dialog.Memo->setText(header + SQLText);
    CenterForm(&dialog);
    // Shown before the selection, so that the memo has its height for the scrolling.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.GotoSelection(shiftedErrorPos(ErrorPos, header));
    // Without AllowRetry the same button merely closes the window, so an accepted dialog is not
    // enough for a retry.
    const bool retry = dialog.exec() == QDialog::Accepted && AllowRetry;
    if (retry)
        SQLText = withoutHeader(dialog.Memo->Text(), header);
    return retry;
}

void showMemoWindow(const QString &Caption, const QString &Text, bool WordWrap, int Height, int Width)
{
    TovkMemoDialog dialog;
    dialog.setWindowTitle(Caption);
    dialog.Memo->setLineWrapMode(WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    dialog.Memo->setHorizontalScrollBarPolicy(WordWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    useFixedFont(dialog.Memo);
    dialog.Memo->setText(Text);
    // Besides blocking edits, this makes Enter close the window through MemoKeyDown.
    dialog.Memo->setReadOnly(true);
    dialog.btnOk->setText(QStringLiteral("&Schließen"));
    dialog.btnOk->setDefault(true);
    // A size of zero or less keeps the dialog's own 640 by 420 for that direction.
    dialog.resize(Width > 0 ? Width : dialog.width(), Height > 0 ? Height : dialog.height());
    CenterForm(&dialog);
    dialog.exec();
}

TextDialogs installTextDialogs()
{
    return installTextDialogs(TextDialogs { showSqlErrorWindow, showMemoWindow });
}
