/*
 * Asks and informs the user through a message box with a check box, file dialogs, a notice form
 * and a choice dialog. MessageDlgCheck and ShowAbfrageDlg run modally and return the answer, while
 * the notice form keeps its answer in iResult and closes. In the choice dialog setup must fill the
 * item lists first, then place memo, group and buttons in that order, because each step needs the
 * sizes found before it; fitting to the screen comes last. Since setup appends to the radio button
 * list, it is run once per dialog.
 */
#include "lib/foundation/MessageDlgCheck.h"

#include "lib/foundation/KeyModifiers.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/Exception.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

// --- Message dialog with check box ---------------------------------------------------------------------------

namespace {

// One row ties a button's kind to its modal result, caption and Qt role. The table is searched in
// both directions, by kind in buttonKindOf and by result in ModalResultToBtn, so a new button
// needs just one new row with a result of its own.
struct ButtonKind {
    TMsgDlgBtn kind;
    TModalResult result;
    const char *caption;
    QMessageBox::ButtonRole role;
};

// The captions are the class library's English button texts, whatever the language of the message.
const ButtonKind ButtonKinds[] = {
    { mbYes, mrYes, "&Yes", QMessageBox::YesRole },
    { mbNo, mrNo, "&No", QMessageBox::NoRole },
    { mbOK, mrOk, "OK", QMessageBox::AcceptRole },
    { mbCancel, mrCancel, "Cancel", QMessageBox::RejectRole },
    { mbAbort, mrAbort, "&Abort", QMessageBox::RejectRole },
    { mbRetry, mrRetry, "&Retry", QMessageBox::AcceptRole },
    { mbIgnore, mrIgnore, "&Ignore", QMessageBox::AcceptRole },
    { mbAll, mrAll, "&All", QMessageBox::YesRole },
    { mbNoToAll, mrNoToAll, "N&o to All", QMessageBox::NoRole },
    { mbYesToAll, mrYesToAll, "Yes to &All", QMessageBox::YesRole },
    { mbHelp, mrHelp, "&Help", QMessageBox::HelpRole },
};

const ButtonKind *buttonKindOf(TMsgDlgBtn kind)
{
    for (const ButtonKind &entry : ButtonKinds) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

// A kind without a row gives mrNone, which no row carries, so ModalResultToBtn then raises its
// exception.
TModalResult modalResultOf(TMsgDlgBtn kind)
{
    const ButtonKind *entry = buttonKindOf(kind);
    return entry ? entry->result : mrNone;
}

QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtInformation:
        break;
    }
    return QMessageBox::Information;
}

// The buttons in the order of their kinds, each once.
TMsgDlgButtons orderedButtons(const TMsgDlgButtons &buttons)
{
    TMsgDlgButtons ordered = buttons;
    std::sort(ordered.begin(), ordered.end());
    // std::unique drops only neighbouring duplicates, which is why the list is sorted first.
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    return ordered;
}

// One width for all buttons: the first button's width or the widest caption plus 16; the row is centred.
void layoutButtons(QMessageBox &box, const QList<QPushButton *> &buttons)
{
    if (buttons.isEmpty())
        return;
    int width = buttons.first()->sizeHint().width();
    for (QPushButton *button : buttons) {
        // The "&" marks the access key and takes no room on the button, so "Yes to &All" is
        // measured as "Yes to All".
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        width = qMax(width, button->fontMetrics().horizontalAdvance(text) + 16);
    }
    for (QPushButton *button : buttons)
        button->setFixedWidth(width);
    // The button row belongs to QMessageBox itself and can be reached only by searching its
    // children.
    if (auto *buttonBox = box.findChild<QDialogButtonBox *>())
        buttonBox->setCenterButtons(true);
}

} // namespace

QString MessageDlgCheckDefaultCaption()
{
    return QStringLiteral("Don't show this dialog again");
}

TMsgDlgBtn ModalResultToBtn(TModalResult result)
{
    for (const ButtonKind &entry : ButtonKinds) {
        if (entry.result == result)
            return entry.kind;
    }
    throw EovkException(QStringLiteral("ModalResultToBtn: unknown modalresult ") + QString::number(result));
}

TModalResult MessageDlgCheck(const QString &Caption, const QString &Msg, TMsgDlgType DlgType,
    const TMsgDlgButtons &Buttons, TModalResult DefaultButton, int HelpCtx, bool &DontShow, const QString &CheckCaption)
{
    // A flag already set on entry suppresses the dialog, and the caller gets the default answer at
    // once.
    if (DontShow)
        return DefaultButton;

    QMessageBox box(iconOf(DlgType), QString(), Msg);
    if (!Caption.isEmpty())
        box.setWindowTitle(Caption);
    box.setProperty("HelpContext", HelpCtx);

    QHash<QAbstractButton *, TModalResult> results;
    QList<QPushButton *> buttons;
    for (TMsgDlgBtn kind : orderedButtons(Buttons)) {
        const TModalResult result = modalResultOf(kind);
        // The way through ModalResultToBtn raises EovkException for a kind without a row, so entry
        // is never null in the lines below.
        const ButtonKind *entry = buttonKindOf(ModalResultToBtn(result));
        QPushButton *button = box.addButton(QString::fromLatin1(entry->caption), entry->role);
        results.insert(button, result);
        buttons << button;
        if (result == DefaultButton) {
            box.setDefaultButton(button);
            button->setFocus();
        }
        // Abort has the reject role as well; with both buttons present Qt could not tell by role
        // which one Escape means.
        if (kind == mbCancel)
            box.setEscapeButton(button);
    }
    layoutButtons(box, buttons);

    auto *check = new QCheckBox(CheckCaption.isEmpty() ? MessageDlgCheckDefaultCaption() : CheckCaption);
    check->setChecked(false);
    box.setCheckBox(check);

    box.exec();
    // The check box is read while the message box that owns it still exists. The tick counts
    // whichever button was pressed, Cancel included.
    DontShow = check->isChecked();
    // mrCancel stands in when the box was closed without one of the buttons added above.
    return results.value(box.clickedButton(), mrCancel);
}

// --- System error text -----------------------------------------------------------------------------------------

QString ErrorMsg(int Code)
{
    // The absolute value of INT_MIN does not exist; the system has no text for it either way.
    const int code = Code < 0 && Code != INT_MIN ? -Code : Code;
    // A negative code is looked up by its absolute value, -5 as 5. This also keeps -1 away from
    // qt_error_string, which takes it as a request for the last error.
    return qt_error_string(code);
}

// --- File dialogs -------------------------------------------------------------------------------------------------

QStringList FilterTextToNameFilters(const QString &filter)
{
    QStringList nameFilters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Splitting an empty text still yields one empty part, which would otherwise become a filter
    // without a description.
    if (filter.isEmpty())
        return nameFilters;
    // The parts alternate between description and patterns: "Texts|*.txt;*.log" becomes "Texts
    // (*.txt *.log)". A last description without patterns gets "*".
    for (int i = 0; i < parts.size(); i += 2) {
        const QString patternText = i + 1 < parts.size() ? parts.at(i + 1) : QStringLiteral("*");
        QStringList patterns;
        for (const QString &pattern : patternText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            // On Windows "*.*" also matches names without an extension.
            patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
        }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        nameFilters << parts.at(i).trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                + QLatin1Char(')');
    }
    return nameFilters;
}

TovkFileDialog::TovkFileDialog(QWidget *owner, AcceptMode mode)
    : QFileDialog(owner)
{
    // The size, position and view mode set in placeDetailed act on Qt's own dialog; the system's
    // dialog would not follow them.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(mode);
}

void TovkFileDialog::setFilterText(const QString &filter)
{
    m_filterText = filter;
    setNameFilters(FilterTextToNameFilters(filter));
}

bool TovkFileDialog::Execute()
{
    return exec() == QDialog::Accepted;
}

void TovkFileDialog::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    // Placing waits for a posted event, so it runs after Qt has finished showing the dialog and is
    // not overridden by that. The event queue takes ownership of the event and deletes it.
    if (m_openDialogDetail)
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(DetailEventType)));
}

bool TovkFileDialog::event(QEvent *event)
{
    if (event->type() == static_cast<QEvent::Type>(DetailEventType)) {
        placeDetailed();
        return true;
    }
    return QFileDialog::event(event);
}

void TovkFileDialog::placeDetailed()
{
    const QSize reference = placementReference();
    resize(740, 400);
    // The offsets 370 and 200 are half the size set above: a reference of 1920 x 1080 puts the
    // corner at 590, 340.
    move(reference.width() / 2 - 370, reference.height() / 2 - 200);
    setViewMode(QFileDialog::Detail);
    repaint();
}

static QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

TovkOpenDialog::TovkOpenDialog(QWidget *owner)
    : TovkFileDialog(owner, QFileDialog::AcceptOpen)
{
    setFileMode(QFileDialog::ExistingFile);
}

QSize TovkOpenDialog::placementReference() const
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The first visible main window in Qt's list gives the size; without one the primary screen
    // does.
    for (QWidget *window : windows) {
        if (qobject_cast<QMainWindow *>(window) && window->isVisible())
            return window->size();
    }
    return screenSize();
}

TovkSaveDialog::TovkSaveDialog(QWidget *owner)
    : TovkFileDialog(owner, QFileDialog::AcceptSave)
{
    setFileMode(QFileDialog::AnyFile);
    // Qt no longer asks before an existing file is chosen, so a caller that must not overwrite has
    // to ask on its own.
    setOption(QFileDialog::DontConfirmOverwrite, true);
}

QSize TovkSaveDialog::placementReference() const
{
    return screenSize();
}

// --- Notice form --------------------------------------------------------------------------------------------------

TfrmHinweisNonModal::TfrmHinweisNonModal(QWidget *AOwner)
    : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Hinweis"));
    setModal(false);
    memoMessage = new QPlainTextEdit(this);
    memoMessage->setReadOnly(true);
    memoMessage->setFrameShape(QFrame::NoFrame);
    btnJa = new QPushButton(QStringLiteral("&Weiter"), this);
    btnOk = new QPushButton(QStringLiteral("&Schließen"), this);
    btnNein = new QPushButton(QStringLiteral("&Abbrechen"), this);
    // Both confirming buttons answer 1 and "Abbrechen" answers 2, so the reader of iResult need
    // not know which mode was shown.
    connect(btnJa, &QPushButton::clicked, this, [this] { answer(1); });
    connect(btnOk, &QPushButton::clicked, this, [this] { answer(1); });
    connect(btnNein, &QPushButton::clicked, this, [this] { answer(2); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnJa);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnNein);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memoMessage);
    layout->addLayout(buttons);

    resize(684, 140);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfrmHinweisNonModal::setModus(int iModus)
{
    // Mode 0 offers just "Schließen", mode 1 a choice of two, and mode 2 the same choice with the
    // captions for saving. Other values leave the buttons as they are, and before the first call
    // all three are visible.
    switch (iModus) {
    case 0:
        btnOk->show();
        btnJa->hide();
        btnNein->hide();
        break;
    case 2:
        btnJa->setText(QStringLiteral("Speichern"));
        btnNein->setText(QStringLiteral("Abbrechen"));
        Q_FALLTHROUGH();
    case 1:
        btnOk->hide();
        btnJa->show();
        btnNein->show();
        break;
    default:
        break;
    }
}

void TfrmHinweisNonModal::keyPressEvent(QKeyEvent *event)
{
    // Only the buttons answer: Qt would press the first one ("Speichern", "&Weiter") on Return and close on Escape,
    // which leaves the document unsaved. A focused button takes Return itself.
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && pressedAlone(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmHinweisNonModal::answer(int result)
{
    // The answer is stored before closing, so code that reacts to the close already finds it.
    // Closing from the title bar does not pass through here and leaves iResult unchanged.
    iResult = result;
    close();
}

// --- Choice dialog ------------------------------------------------------------------------------------------------

namespace {
const int StartWidth = 300;
const int Margin = 8;
const int ItemStep = 18;
const int ButtonWidth = 75;
const int ButtonHeight = 25;
// Holds two buttons with 6 pixels to the left, 6 between them and 8 to the right: 6 + 75 + 6 + 75
// + 8 = 170.
const int PanelWidth = 2 * ButtonWidth + 20;

// The height of Text as a plain-text memo lays it out in Width: its paragraphs wrapped at word boundaries, each
// line as high as the text layout makes it, which is a little more than the font's line spacing.
int wrappedTextHeight(const QFont &Font, const QString &Text, int Width)
{
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal height = 0;
    // Each paragraph gets a layout of its own. An empty one still yields one line, so blank lines
    // count towards the height.
    for (const QString &paragraph : Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        QTextLayout layout(paragraph, Font);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the height is read and the next line is created,
            // because it decides how much text this line takes.
            line.setLineWidth(Width);
            height += line.height();
        }
        layout.endLayout();
    }
    // Rounded up, so that a fraction of a pixel does not cut off the last line.
    return qCeil(height);
}
} // namespace

TfrmAbfrageDlg::TfrmAbfrageDlg(QWidget *AOwner)
    : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Abfrage"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    // The text width plus 8 must hold the text: keep the memo's inner margins within those 8 pixels.
    Memo1->document()->setDocumentMargin(2);
    // The memo is made as high as its text; only a memo cut to the screen's height scrolls (fitToScreen). A scroll
    // bar shown while the memo is being sized would narrow the text, which then wraps and no longer fits.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = Memo1->palette();
    // With the button colour as its background the read-only memo looks like part of the form
    // rather than an input field.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    Memo1->setPalette(palette);
    rbg = new QGroupBox(this);
    panelButton = new QWidget(this);
    btnOk = new QPushButton(QStringLiteral("OK"), panelButton);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), panelButton);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAbfrageDlg::setup(const QString &ACaption, const QString &AText, const QString &AGroupCaption,
    const QString &AItems, const QString &AHints, int ADefault, bool ACancel)
{
    setWindowTitle(ACaption);
    Memo1->setPlainText(AText);
    rbg->setTitle(AGroupCaption);

    strSplit(&ssItems, AItems, QStringLiteral(";"), true, true);
    strSplit(&ssHints, AHints, QStringLiteral(";"), true, true);
    iLen = int(ssItems.size());
    // Items and hints run in parallel, and layoutItems reads both lists with one index, so the
    // hints are brought to the number of items.
    StringsSetCount(ssHints, iLen);
    // Taken from the argument, because the list has been brought to the item count and no longer
    // tells whether hints were given.
    bHints = !AHints.isEmpty();

    int width = StartWidth;
    if (bHints) {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // layoutItems takes 18 of these 38 pixels off again, which leaves 20 beside the text for
        // the radio button's circle. A bold caption of 300 pixels therefore asks for a width of
        // 338.
        for (const QString &item : std::as_const(ssItems))
            width = qMax(width, metrics.horizontalAdvance(item) + 38);
    }
    const int groupTop = layoutMemo(AText, width);
    // A long text line may have widened the memo. Group and buttons take over that width, so the
    // memo has to be laid out before them.
    width = qMax(width, Memo1->width());
    const int groupHeight = layoutItems(width);
    rbg->setGeometry(Margin, groupTop, width, groupHeight);
    layoutButtons(Margin + width + 10, groupTop, width, groupHeight, ACancel);
    // right() names the last pixel inside the panel, hence the + 1 before the margin of 10. With a
    // width of 300 the panel starts at 318 and ends at 487, and the form becomes 498 wide.
    setFixedSize(panelButton->geometry().right() + 1 + 10, groupTop + groupHeight + 36);
    fitToScreen();

    // The default counts from 1; a value outside the list, such as 0, preselects nothing.
    if (ADefault >= 1 && ADefault <= aRdb.size())
        aRdb.at(ADefault - 1)->setChecked(true);
}

// Places the memo and answers the group's top; the memo is hidden for a blank text.
int TfrmAbfrageDlg::layoutMemo(const QString &AText, int width)
{
    if (IsEmptyText(AText)) {
        Memo1->hide();
        // Even the hidden memo gets the width, because setup reads it back afterwards.
        Memo1->setGeometry(Margin, Margin, width, 0);
        return Margin;
    }
    const QFontMetrics metrics(Memo1->font());
    int widest = 0;
    for (const QString &line : AText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    width = qMax(width, widest + 8);
    // The text wraps inside the memo's frame and document margins, which the memo's height has to hold as well: a
    // memo too low for its text scrolls it. The style sets the frame's width when it polishes the memo.
    Memo1->ensurePolished();
    const int chrome = 2 * (Memo1->frameWidth() + qCeil(Memo1->document()->documentMargin()));
    const int textHeight = wrappedTextHeight(Memo1->font(), AText, width - chrome);
    // One line more than the text needs is added as reserve, measured with the same layout as the
    // text itself.
    Memo1->setGeometry(
        Margin, Margin, width, textHeight + wrappedTextHeight(Memo1->font(), QStringLiteral(" "), width) + chrome);
    // bottom() is the last pixel inside the memo, so a height of 60 ends at 67 and puts the group
    // at 67 + 1 + 8 = 76.
    return Memo1->geometry().bottom() + 1 + Margin;
}

// Creates a radio button and a hint label per item; answers the group's height.
int TfrmAbfrageDlg::layoutItems(int width)
{
    QFont bold = font();
    bold.setBold(true);
    int top = 18;
    for (int i = 0; i < iLen; ++i) {
        auto *radio = new QRadioButton(ssItems.at(i), rbg);
        if (bHints)
            radio->setFont(bold);
        radio->setGeometry(8, top, width - 18, 17);
        // An empty item is hidden but keeps its place in aRdb, so the numbers of the items after
        // it do not shift.
        radio->setVisible(!ssItems.at(i).isEmpty());
        radio->installEventFilter(this);
        aRdb << radio;

        auto *label = new QLabel(ssHints.at(i), rbg);
        label->setWordWrap(true);
        // The label is as high as its wrapped hint needs at this width, so a long hint pushes the
        // items below it further down.
        label->setGeometry(26, top + 18, width - 30, label->heightForWidth(width - 30));
        label->setVisible(!ssHints.at(i).isEmpty());
        aLbl << label;

        // The form is not shown yet, so isVisible would be false for each label; isVisibleTo tells
        // whether it will appear with the group. Two items without hints take 18 + 18 + 18 = 54,
        // and the group becomes 60 high.
        top += label->isVisibleTo(rbg) ? label->height() + 24 : ItemStep;
    }
    return top + 6;
}

void TfrmAbfrageDlg::layoutButtons(int groupLeft, int groupTop, int groupWidth, int groupHeight, bool ACancel)
{
    Q_UNUSED(groupWidth);
    panelButton->setGeometry(groupLeft, groupTop, PanelWidth, groupHeight);
    // The buttons sit at the bottom of the panel, level with the group's lower end: a group 60
    // high puts them at 60 - 25 - 4 = 31.
    const int top = groupHeight - ButtonHeight - 4;
    const int right = PanelWidth - 8 - ButtonWidth;
    btnCancel->setGeometry(right, top, ButtonWidth, ButtonHeight);
    btnOk->setGeometry(right - 6 - ButtonWidth, top, ButtonWidth, ButtonHeight);
    if (!ACancel) {
        btnCancel->hide();
        // Without a Cancel button OK moves into its place at the right, so no gap remains there.
        btnOk->setGeometry(btnCancel->geometry());
    }
}

// A form higher than nine tenths of the screen gives up the excess at the memo, which then scrolls.
void TfrmAbfrageDlg::fitToScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // On a screen 1000 pixels high the limit is 900, so a form of 960 has an excess of 60. Memo
    // height, group, panel and form are all corrected by this one amount.
    const int excess = height() - screen->geometry().height() * 9 / 10;
    if (excess <= 0)
        return;
    Memo1->resize(Memo1->width(), qMax(0, Memo1->height() - excess));
    rbg->move(rbg->x(), rbg->y() - excess);
    panelButton->move(panelButton->x(), panelButton->y() - excess);
    setFixedSize(width(), height() - excess);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CenterForm(this);
}

int TfrmAbfrageDlg::selectedItem() const
{
    // Answers count from 1 like the default in setup, which leaves 0 for no selection.
    for (int i = 0; i < aRdb.size(); ++i) {
        if (aRdb.at(i)->isChecked())
            return i + 1;
    }
    return 0;
}

bool TfrmAbfrageDlg::eventFilter(QObject *watched, QEvent *event)
{
    auto *radio = qobject_cast<QRadioButton *>(watched);
    if (radio && event->type() == QEvent::MouseButtonDblClick) {
        // The item is checked before accept ends the dialog, because selectedItem reads the choice
        // from the buttons afterwards. Returning true keeps the double click from reaching the
        // radio button itself.
        radio->setChecked(true);
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int ShowAbfrageDlg(QWidget *AOwner, const QString &ACaption, const QString &AText, const QString &AGroupCaption,
    const QString &AItems, const QString &AHints, int ADefault, bool ACancel)
{
    if (IsEmptyText(AItems))
        return 0;
    TfrmAbfrageDlg dialog(AOwner);
    dialog.setup(ACaption, AText, AGroupCaption, AItems, AHints, ADefault, ACancel);
    // A result of 0 covers both a cancelled dialog and OK without a selection; the caller cannot
    // tell them apart.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedItem() : 0;
}
