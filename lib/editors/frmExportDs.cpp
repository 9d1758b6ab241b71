/*
 * Lets the user choose format, target and rows, and exports a data source or the grid or tree list
 * over it as text, spreadsheet, PDF, HTML or XML. The caller runs Prepare before exec; OK then
 * leads through runExport, which settles the edits, checks the target, branches by format, and
 * logs and finishes a successful run. Text is written from the data source itself, the other
 * formats by the grid or tree list, so a bare data source offers text alone. Text files and PDFs
 * are built in a work folder beside the target and moved over it at the end, so a failed run
 * leaves the old file.
 */
#include "lib/editors/frmExportDs.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/FormSettings.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/files/DataSourceExport.h"
#include "lib/files/ExportFinish.h"
#include "lib/files/OpenExportedFile.h"
#include "lib/files/TempCopies.h"
#include "lib/foundation/Directories.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkOffice.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/grid/GridSaveToFile.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/runlog/DBProtocol.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/ovkMatchEdit.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// This text is both the item offered and what callTextExporter compares the text qualifier with,
// so the two must stay the same.
const QString NoneItem = QStringLiteral("(kein)");
const QString AnsiCode = QStringLiteral("ANSI_STRICT");
// Every spreadsheet written here is xlsx, whatever office version is registered.
const QString SpreadsheetExt = QStringLiteral("xlsx");
const QString BlankedCharactersText = QStringLiteral("Steuerzeichen durch Leerzeichen ersetzt");

QString undeletableText(const QString &fileName)
{
    return QStringLiteral("Die Datei ") + fileName
        + QStringLiteral(" kann nicht überschrieben werden. Schließen Sie bitte die Datei in anderen Anwendungen oder "
                         "wählen Sie einen anderen Dateinamen aus.");
}

// A folder of the export's own beside the target; the target's folder is made when missing, as the other exports
// make it. Null after the error is shown.
std::unique_ptr<QTemporaryDir> workFolderBeside(const QString &fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QFileInfo(folder).isDir() && !EnsureDirectory(folder, false, true))
        return nullptr;
    // The folder and whatever is left in it go with the returned object, so the caller has to hold
    // it until the finished file was moved out. Lying beside the target, it is as a rule on the
    // same volume, which spares the closing move a copy.
    auto work = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.export-XXXXXX"));
    if (work->isValid())
        return work;
    ShowError(undeletableText(fileName));
    return nullptr;
}

// A match edit over fixed items under the caption that also takes any other text. Coded items read "value;text":
// the edit keeps the value and shows the text.
TovkMatchEdit *pickList(
    QWidget *parent, const QString &name, const QString &caption, const QStringList &items, bool coded = false)
{
    auto *edit = new TovkMatchEdit(parent);
    edit->setObjectName(name);
    TMatchControl *list = edit->MatchControl();
    const QString textField = QStringLiteral("BEZ");
    // A coded list takes its value from CODE and shows BEZ; a plain one uses BEZ for both. So the
    // item "ANSI_STRICT;Windows (ANSI)" has the value ANSI_STRICT, while "Semikolon" is its own
    // value.
    list->InitPickList(QString(), caption, coded ? QStringLiteral("CODE") : textField, textField, true, false);
    list->SetPickItems(items);
    list->ColumnLabelList = caption;
    return edit;
}

QCheckBox *checkEdit(QWidget *parent, const QString &name, const QString &text, const QString &hint = QString())
{
    auto *check = new QCheckBox(text, parent);
    check->setObjectName(name);
    check->setToolTip(hint);
    return check;
}

template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A name without extension gets the given one.
QString withDefaultExt(const QString &fileName, const QString &ext)
{
    // "liste" with ".HTM" becomes "liste.HTM", and "liste.html" stays. Whatever follows the last
    // dot counts as an extension, so "liste.2" stays as well.
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + ext : fileName;
}

// The framework's exceptions give their message in UTF-8 through what().
QString exceptionText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// Control may be a grid, a tree list, some other widget or null. The casts leave null for what it
// is not, and the rest of the dialog tells its cases apart by these two pointers. The controls
// have to be built before the rules are connected to them.
TfrmExportDs::TfrmExportDs(QWidget *Owner, TDataSource *DataSource, QWidget *Control)
    : QDialog(Owner)
    , ds(DataSource)
    , m_grid(qobject_cast<TovkDBGrid *>(Control))
    , m_tree(qobject_cast<TovkDBTreeList *>(Control))
{
    setObjectName(QStringLiteral("frmExportDs"));
    setWindowTitle(QStringLiteral("Export"));
    buildControls();
    connectRules();
}

// --- Building ------------------------------------------------------------------------------------------------------

void TfrmExportDs::buildControls()
{
    lst1 = named(new QListWidget(this), QStringLiteral("lst1"));
    // The row number serves as the format index: it is compared with fmtText to fmtXml and saved
    // as the mode of the standard. The order of these items must therefore match those constants,
    // and moving one would also change what an already saved standard selects.
    lst1->addItems({ QStringLiteral("Text-Datei (*.csv)"), QStringLiteral("Excel-Datei (*.xls(x))"),
        QStringLiteral("HTML-Datei (*.htm)"), QStringLiteral("XML-Datei (*.xml)") });
    lst1->setMaximumWidth(170);

    edFile = named(new QLineEdit(this), QStringLiteral("edFile"));
    edFile->setMinimumWidth(320);
    btnFileOpen = named(new QToolButton(this), QStringLiteral("btnFileOpen"));
    btnFileOpen->setText(QStringLiteral("..."));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Export nach......"), this));
    fileRow->addWidget(edFile, 1);
    fileRow->addWidget(btnFileOpen);

    panelAuswahl = named(new QGroupBox(QStringLiteral("Export für"), this), QStringLiteral("panelAuswahl"));
    rbAuswahlCur = named(new QRadioButton(QStringLiteral("ausgewählten Datensatz")), QStringLiteral("rbAuswahlCur"));
    rbAuswahlSel
        = named(new QRadioButton(QStringLiteral("alle markierten Datensätze")), QStringLiteral("rbAuswahlSel"));
    rbAuswahlAll
        = named(new QRadioButton(QStringLiteral("alle angezeigten Datensätze")), QStringLiteral("rbAuswahlAll"));
    // The radio buttons were made without a parent. Adding them to this layout makes the group box
    // their parent, and sharing that parent is what makes them exclude one another.
    auto *choice = new QVBoxLayout(panelAuswahl);
    for (QRadioButton *button : { rbAuswahlCur, rbAuswahlSel, rbAuswahlAll })
        choice->addWidget(button);

    chkExcelNativeFormat
        = checkEdit(this, QStringLiteral("chkExcelNativeFormat"), QStringLiteral("Zellen-Formatierung verwenden"));
    chkExcelPDF = checkEdit(this, QStringLiteral("chkExcelPDF"), QStringLiteral("Als PDF ausgeben"));
    chkHochformat = checkEdit(this, QStringLiteral("chkHochformat"), QStringLiteral("Hochformat"));

    auto *right = new QVBoxLayout;
    right->addLayout(fileRow);
    right->addWidget(panelAuswahl);
    for (QCheckBox *check : { chkExcelNativeFormat, chkExcelPDF, chkHochformat })
        right->addWidget(check);
    right->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(lst1);
    top->addLayout(right, 1);

    btnDetails = named(new QPushButton(QStringLiteral("<< Details"), this), QStringLiteral("btnDetails"));
    chkAutoOpen = checkEdit(this, QStringLiteral("chkAutoOpen"), QStringLiteral("öffnen"));
    chkAutoZip = checkEdit(this, QStringLiteral("chkAutoZip"), QStringLiteral("ZIP"));
    chkAutoEMail = checkEdit(this, QStringLiteral("chkAutoEMail"), QStringLiteral("EMail"));
    btnOk = named(new QPushButton(QStringLiteral("Ok"), this), QStringLiteral("btnOk"));
    btnCancel = named(new QPushButton(QStringLiteral("A&bbruch"), this), QStringLiteral("btnCancel"));
    btnOk->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnDetails);
    for (QCheckBox *check : { chkAutoOpen, chkAutoZip, chkAutoEMail })
        bottom->addWidget(check);
    bottom->addStretch(1);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);

    panelDetails = buildDetails();
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(panelDetails);
    main->addLayout(bottom);
}

QWidget *TfrmExportDs::buildDetails()
{
    auto *panel = named(new QWidget(this), QStringLiteral("panelDetails"));
    // The separators are kept by name, not as characters. These texts are what the saved standard
    // holds and what callTextExporter passes on, so renaming an item would leave saved standards
    // with a name the list no longer has.
    cmbFeld = pickList(panel, QStringLiteral("cmbFeld"), QStringLiteral("Feldtrenner"),
        { QStringLiteral("Semikolon"), QStringLiteral("Komma"), QStringLiteral("Punkt"), QStringLiteral("Doppelpunkt"),
            QStringLiteral("#"), QStringLiteral("|"), QStringLiteral("Tab"), QStringLiteral("Leerzeichen"), NoneItem });
    cmbSatz = pickList(panel, QStringLiteral("cmbSatz"), QStringLiteral("Satztrenner"),
        { QStringLiteral("CrLf"), QStringLiteral("Cr"), QStringLiteral("Lf") });
    cmbDeci = pickList(panel, QStringLiteral("cmbDeci"), QStringLiteral("Dezimaltrenner"),
        { QStringLiteral(","), QStringLiteral(".") });
    cmbText = pickList(panel, QStringLiteral("cmbText"), QStringLiteral("Texttrenner"),
        { NoneItem, QStringLiteral("'"), QStringLiteral("\"") });
    cmbTextFormat = pickList(panel, QStringLiteral("cmbTextFormat"), QStringLiteral("Format"),
        { AnsiCode + QStringLiteral(";Windows (ANSI)"), QStringLiteral("UTF8_mit_BOM;UTF-8 mit BOM"),
            QStringLiteral("UTF8_ohne_BOM;UTF-8 ohne BOM") },
        true);
    chkCapt = checkEdit(panel, QStringLiteral("chkCapt"), QStringLiteral("mit Feldnamen als Überschrift"));
    cb_FixLen = checkEdit(panel, QStringLiteral("cb_FixLen"), QStringLiteral("feste Länge"));
    edLen = named(new QLineEdit(panel), QStringLiteral("edLen"));
    edLen->setToolTip(QStringLiteral("Memofelder werden auf die eingestellte Länge gekürzt"));
    chkAppend = checkEdit(panel, QStringLiteral("chkAppend"), QStringLiteral("an bestehende Datei/Tabelle anhängen"),
        QStringLiteral("Falls die Datei bereits existiert werden die Daten am Ende angehängt"));
    chkProtokoll = checkEdit(panel, QStringLiteral("chkProtokoll"), QStringLiteral("mit Protokoll"),
        QStringLiteral("Es wird eine Protokolldatei in das gleiche Verzeichnis geschrieben"));
    chkClip = checkEdit(panel, QStringLiteral("chkClip"), QStringLiteral("in Zwischenablage"),
        QStringLiteral("Ausgabe nicht in Datei sondern in Zwischenablage"));
    btnSave = named(new QPushButton(QStringLiteral("Speichern"), panel), QStringLiteral("btnSave"));
    btnSave->setToolTip(QStringLiteral("Einstellungen als Standard speichern"));
    btnStandard = named(new QPushButton(QStringLiteral("Standard"), panel), QStringLiteral("btnStandard"));

    auto *grid = new QGridLayout(panel);
    const QList<std::pair<QString, QWidget *>> labelled = {
        { QStringLiteral("Feld............................"), cmbFeld },
        { QStringLiteral("Satz.............................."), cmbSatz },
        { QStringLiteral("Dezimal......................."), cmbDeci },
        { QStringLiteral("Text.............................."), cmbText },
        { QStringLiteral("Länge............................"), edLen },
        { QStringLiteral("Textformat"), cmbTextFormat },
    };
    for (int row = 0; row < labelled.size(); ++row) {
        grid->addWidget(new QLabel(labelled[row].first, panel), row, 0);
        grid->addWidget(labelled[row].second, row, 1);
    }
    // The five check boxes fill column 2 from row 0 to 4, beside the labelled edits. row is then
    // 5, so the two buttons end up next to the sixth edit, the text format.
    int row = 0;
    for (QWidget *widget : std::initializer_list<QWidget *> { chkCapt, cb_FixLen, chkAppend, chkProtokoll, chkClip })
        grid->addWidget(widget, row++, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnStandard);
    grid->addLayout(buttons, row, 2);
    return panel;
}

void TfrmExportDs::connectRules()
{
    connect(lst1, &QListWidget::currentRowChanged, this, [this] { applyFormatRules(); });
    connect(lst1, &QListWidget::itemDoubleClicked, this, [this] { btnOkClick(); });
    connect(chkExcelPDF, &QCheckBox::toggled, this, [this] { replaceFileExt(); });
    // Appended rows follow rows that are already in the file, where a caption line would stand in
    // the middle of the data. The handler acts on ticking alone, so the user can tick the caption
    // again afterwards.
    connect(chkAppend, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkCapt->setChecked(false);
    });
    // Opening excludes ZIP and mail, and mail brings ZIP with it. The boxes change one another
    // through their toggled signals, which ends by itself because setChecked sends none when the
    // state stays the same. With opening ticked, a tick on mail turns ZIP on, ZIP's handler turns
    // opening off, and the handler here returns at once for the off state.
    connect(chkAutoOpen, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        chkAutoZip->setChecked(false);
        chkAutoEMail->setChecked(false);
    });
    connect(chkAutoZip, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkAutoOpen->setChecked(false);
    });
    connect(chkAutoEMail, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        chkAutoZip->setChecked(true);
        chkAutoOpen->setChecked(false);
    });
    connect(btnDetails, &QPushButton::clicked, this, [this] { setDetailsShown(panelDetails->isHidden()); });
    connect(btnFileOpen, &QToolButton::clicked, this, [this] { btnFileOpenClick(); });
    // WidgetShortcut limits F2 to the time when the file edit has the focus, so the key stays free
    // for the other controls of the dialog.
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), edFile, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f2, &QShortcut::activated, this, [this] { btnFileOpenClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        runGuarded(this, QStringLiteral("TfrmExportDs.btnSaveClick"), [this] {
            settlePickLists();
            SaveExportStandard(currentStandard());
        });
    });
    connect(btnStandard, &QPushButton::clicked, this, [this] { setFactoryDefaults(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// --- Preparing -----------------------------------------------------------------------------------------------------

void TfrmExportDs::Prepare(int FormatIndex, const QString &FileName, const QString &FilePath, bool bOpen)
{
    panelAuswahl->setVisible(m_grid || m_tree);
    setDetailsShown(false);

    QString name = FileName.trimmed();
    QString dir = FilePath.trimmed();
    // Without a name from the caller the last exported file supplies both name and folder, even
    // over a given FilePath. If there is none, the name is export.txt in FilePath, or in the
    // temporary folder when that is empty too. A last file "kunden.csv" with HTML as the chosen
    // format is thus proposed as "kunden.htm" in its old folder.
    if (name.isEmpty()) {
        const QString last = LoadExportLastFile();
        name = last.isEmpty() ? QStringLiteral("export.txt") : GetFileName(last);
        dir = last.isEmpty() ? dir : GetFileDir(last);
    }
    // The order matters from here on. The standard selects its own format, which a given
    // FormatIndex then overrides; the extension can be fitted once the format is settled and the
    // edit holds a name; and the proposal for the rows asks for the final format.
    applyStandard(LoadExportStandard());
    if (FormatIndex >= 0)
        selectFormat(FormatIndex);
    if (dir.trimmed().isEmpty())
        dir = gloText(QStringLiteral("GloTempPath"));
    chkAutoOpen->setChecked(bOpen);
    edFile->setText(JoinPath(dir, name));
    replaceFileExt();
    chkExcelNativeFormat->setChecked(LoadExportCellFormats());
    proposeRows();
}

// After the format: a text export fixes the choice to all shown rows.
void TfrmExportDs::proposeRows()
{
    // With two or more selected rows the selection is proposed. A single one may be no more than
    // the row the cursor stands on, so 0 or 1 selected rows propose all of them.
    if (m_grid && formatIndex() != fmtText)
        (m_grid->SelectedCount() >= 2 ? rbAuswahlSel : rbAuswahlAll)->setChecked(true);
    else
        rbAuswahlAll->setChecked(true);
}

void TfrmExportDs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formInitEditStyle(this);
    lst1->setFocus();
}

void TfrmExportDs::setFactoryDefaults()
{
    applyStandard(ExportStandard());
}

// The format goes first because it enables or disables the other controls: chkClip takes the saved
// choice only while it is enabled, which means for text. The caption is set before append, and
// append going from off to on unticks it again through its handler, so a standard holding both
// ends up with append alone.
void TfrmExportDs::applyStandard(const ExportStandard &standard)
{
    selectFormat(standard.mode);
    cmbFeld->SetValue(standard.fieldSep);
    cmbSatz->SetValue(standard.recordSep);
    cmbDeci->SetValue(standard.decimalSep);
    cmbText->SetValue(standard.textQualifier);
    chkCapt->setChecked(standard.caption);
    cmbTextFormat->SetValue(standard.textFormat);
    edLen->setText(standard.memoLen);
    chkAppend->setChecked(standard.append);
    chkProtokoll->setChecked(standard.protocol);
    chkClip->setChecked(standard.clipboard && chkClip->isEnabled());
}

// Must read the same fields that applyStandard writes, or a saved setting would not come back. The
// fixed-length box belongs to neither, so it keeps its state when a standard is applied.
ExportStandard TfrmExportDs::currentStandard() const
{
    ExportStandard standard;
    standard.mode = formatIndex();
    standard.fieldSep = cmbFeld->Value();
    standard.recordSep = cmbSatz->Value();
    standard.decimalSep = cmbDeci->Value();
    standard.textQualifier = cmbText->Value();
    standard.caption = chkCapt->isChecked();
    standard.textFormat = textFormatCode();
    standard.memoLen = edLen->text();
    standard.append = chkAppend->isChecked();
    standard.protocol = chkProtokoll->isChecked();
    standard.clipboard = chkClip->isChecked();
    return standard;
}

// An index the list does not offer leaves no format chosen.
void TfrmExportDs::selectFormat(int index)
{
    // formatIndex also asks whether the item is selected, so for an index out of range both the
    // current row and the selection are dropped.
    lst1->setCurrentRow(index >= 0 && index < lst1->count() ? index : -1);
    if (lst1->currentRow() < 0)
        lst1->clearSelection();
    // Called directly, because the list reports a change of row and stays silent when the same row
    // is set again; the rules have to hold after Prepare in that case too.
    applyFormatRules();
}

QString TfrmExportDs::textFormatCode() const
{
    return cmbTextFormat->Value().trimmed();
}

// The edit matches a changed text only when it is left, and that waits for the focus to settle: a click on a button
// comes first.
void TfrmExportDs::settlePickLists()
{
    // An edit that is in the middle of a match is passed over, so that the match is not started a
    // second time from within itself. Callers run this before they read the values; otherwise they
    // would get the value from before the last typing.
    for (TovkMatchEdit *edit : { cmbFeld, cmbSatz, cmbDeci, cmbText, cmbTextFormat })
        if (edit->isModified() && !edit->IsMatching())
            edit->DoMatch(false);
}

// --- Control rules -------------------------------------------------------------------------------------------------

void TfrmExportDs::applyFormatRules()
{
    const bool text = formatIndex() == fmtText;
    for (QWidget *control : std::initializer_list<QWidget *> { btnDetails, cmbFeld, cmbSatz, cmbDeci, cmbText,
             cb_FixLen, chkCapt, edLen, cmbTextFormat, chkClip, chkAppend, chkProtokoll })
        control->setEnabled(text);
    // Clipboard and details belong to text. Without this the tick would remain in a box the user
    // can no longer change, and currentStandard would save it along with another format.
    if (!text) {
        chkClip->setChecked(false);
        setDetailsShown(false);
    }
    // Text is written from the whole data source, so there is no choice of rows. The choice moves
    // to all rows before the other two buttons are disabled, since a disabled button would keep
    // its mark and prepareRows goes by it.
    if (text)
        rbAuswahlAll->setChecked(true);
    rbAuswahlCur->setEnabled(!text && !m_tree);
    rbAuswahlSel->setEnabled(!text && !m_tree);
    const bool spreadsheet = formatIndex() == fmtSpreadsheet;
    for (QCheckBox *check : { chkExcelNativeFormat, chkExcelPDF, chkHochformat })
        check->setVisible(spreadsheet);
    // Stands last because the extension depends on the chosen format. The PDF box keeps its tick
    // while hidden, so returning to the spreadsheet brings back the pdf extension.
    replaceFileExt();
}

void TfrmExportDs::setDetailsShown(bool shown)
{
    // isHidden gives the panel's own state even before the dialog is on screen, when isVisible is
    // false for all its children. Prepare relies on this, as it folds the panel before exec.
    if (shown == !panelDetails->isHidden())
        return;
    // The height being left is stored for the state it belongs to, so that toggling the details
    // returns to the size the user gave the dialog in that state.
    if (panelDetails->isHidden())
        MinDialogHeigth = height();
    else
        MaxDialogHeigth = height();
    panelDetails->setVisible(shown);
    for (QPushButton *button : { btnSave, btnStandard })
        button->setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
    const int remembered = shown ? MaxDialogHeigth : MinDialogHeigth;
    adjustSize();
    // The stored height is applied to a dialog on screen alone; before that the size from
    // adjustSize stands. The minimum hint is the lower bound, as the layout may need more room now
    // than when the height was stored.
    if (remembered > 0 && isVisible())
        resize(width(), std::max(remembered, minimumSizeHint().height()));
}

QString TfrmExportDs::formatExt() const
{
    switch (formatIndex()) {
    case fmtText:
        return QStringLiteral("csv");
    case fmtSpreadsheet:
        return chkExcelPDF->isChecked() ? QStringLiteral("pdf") : SpreadsheetExt;
    case fmtHtml:
        return QStringLiteral("htm");
    case fmtXml:
        return QStringLiteral("xml");
    default:
        return QString();
    }
}

void TfrmExportDs::replaceFileExt()
{
    QString fileName = edFile->text();
    const QString ext = formatExt();
    // An empty name stays empty instead of turning into a bare extension such as ".csv", and
    // without a chosen format there is no extension to set.
    if (fileName.trimmed().isEmpty() || ext.isEmpty())
        return;
    edFile->setText(ChangeFileExtTo(fileName, ext));
}

void TfrmExportDs::btnFileOpenClick()
{
    QString description;
    QString ext;
    switch (formatIndex()) {
    case fmtText:
        description = QStringLiteral("CSV-Dateien");
        ext = QStringLiteral("csv;txt");
        break;
    case fmtSpreadsheet:
        description = chkExcelPDF->isChecked() ? QStringLiteral("PDF-Dateien") : QStringLiteral("Excel-Dateien");
        ext = formatExt();
        break;
    case fmtHtml:
        description = QStringLiteral("HTML-Dateien");
        ext = QStringLiteral("htm;html");
        break;
    case fmtXml:
        description = QStringLiteral("XML-Dateien");
        ext = QStringLiteral("xml");
        break;
    default:
        IntWarning(QStringLiteral("TfrmExportDs.btnFileOpenClick( : ListItemIndex ungueltig"), this);
        return;
    }
    const QString chosen
        = SelectSaveFile(this, sCaption, GetFileDir(edFile->text()), GetFileName(edFile->text()), description, ext);
    // The chosen name is taken as it is. "liste.txt" stays so for a text export, since runExport
    // leaves a text file's extension alone; a later change of format and back makes it "liste.csv"
    // through replaceFileExt.
    if (!chosen.isEmpty())
        edFile->setText(chosen);
}

// --- Results -------------------------------------------------------------------------------------------------------

QString TfrmExportDs::fileText() const
{
    return edFile->text();
}

bool TfrmExportDs::openTicked() const
{
    return chkAutoOpen->isChecked();
}

int TfrmExportDs::formatIndex() const
{
    // In Qt an item can be current without being selected, for instance after a Ctrl click on it.
    // That counts as no format chosen and gives -1.
    return lst1->currentItem() && lst1->currentItem()->isSelected() ? lst1->currentRow() : -1;
}

// --- OK ------------------------------------------------------------------------------------------------------------

void TfrmExportDs::btnOkClick()
{
    // Reached from the OK button and from a double click in the format list. bResult becomes true
    // after a complete export; on false or an exception the dialog stays open with its entries for
    // another try. Exceptions have to end here, as Qt does not support them leaving a slot into
    // its event loop.
    try {
        if (!runExport())
            return;
        bResult = true;
        accept();
    } catch (const Exception &error) {
        ShowException(error, this);
    } catch (const std::exception &error) {
        ShowError(exceptionText(error));
    }
}

bool TfrmExportDs::runExport()
{
    // Cleared so that a text left from earlier work is not shown as the reason when this run
    // fails.
    setGloText(QStringLiteral("GloError"), QString());
    settlePickLists();
    QString fileName = edFile->text().trimmed();
    MakeValidFileName(fileName, true, false);
    edFile->setText(fileName);
    const int format = formatIndex();
    // With no format chosen the index is -1 and the run ends here. The test counts on fmtText
    // being the lowest and fmtXml the highest constant, and the branches below count on nothing
    // else getting past it.
    if (format < fmtText || format > fmtXml) {
        IntWarning(QStringLiteral("TfrmExportDs.btnOkClick : Modus nicht unterstuetzt"), this);
        return false;
    }
    const bool toClipboard = format == fmtText && chkClip->isChecked();
    // A grid's spreadsheet becomes a PDF when asked; a tree list's stays a spreadsheet.
    if (format == fmtSpreadsheet)
        ChangeFileExtTo(fileName, !m_tree && chkExcelPDF->isChecked() ? QStringLiteral("pdf") : SpreadsheetExt);
    else if (format == fmtHtml)
        fileName = withDefaultExt(fileName, QStringLiteral(".HTM"));
    else if (format == fmtXml)
        fileName = withDefaultExt(fileName, QStringLiteral(".XML"));
    // The file edit names the file written, which the caller takes back.
    edFile->setText(fileName);
    // The clipboard has no target to check. For a file the question comes before any rows are
    // prepared, so a refusal costs nothing and leaves the dialog open.
    if (!toClipboard && !targetAccepted(fileName, format == fmtText && chkAppend->isChecked()))
        return false;

    bool done = false;
    // Reset for each run, as the dialog can run again after a failure and the log would otherwise
    // carry the count of the earlier attempt.
    blankedCharacters = 0;
    {
        // The scope closes before the messages and the final steps below, so that they do not run
        // under the wait cursor.
        HourglassScope hourglass;
        if (format == fmtText)
            done = exportText(fileName, toClipboard);
        else if (format == fmtSpreadsheet)
            done = exportSpreadsheet(fileName);
        else
            done = exportMarkup(fileName, format);
    }
    // An empty GloError means there is nothing to add, for instance when the user answered no to
    // the question in exportText or the error was shown where it arose.
    if (!done) {
        const QString error = gloText(QStringLiteral("GloError")).trimmed();
        if (!error.isEmpty())
            ShowInfo(error);
        return false;
    }
    writeRunLog(toClipboard ? QStringLiteral("clipboard") : fileName);
    if (!toClipboard)
        finishFile(fileName);
    return true;
}

// An existing target is replaced only when confirmed and only when a file can replace it; nothing is deleted here.
bool TfrmExportDs::targetAccepted(const QString &fileName, bool appending)
{
    // Appending skips the question but not the test: exportText writes a complete copy with the
    // new rows and puts it in the place of the old file, so that file must be replaceable in this
    // case too.
    if (!appending && !ConfirmOverwrite(fileName))
        return false;
    if (IsReplaceableFile(fileName))
        return true;
    ShowError(undeletableText(fileName));
    return false;
}

// --- Text ----------------------------------------------------------------------------------------------------------

bool TfrmExportDs::exportText(const QString &fileName, bool toClipboard)
{
    // The exporters take a TovkDatasource. Refusing any other source here is what lets
    // callTextExporter use its own cast without a test.
    if (!qobject_cast<TovkDatasource *>(ds)) {
        ShowNotAvailable();
        return false;
    }
    // A no ends the run and keeps the dialog open. After a yes the chosen format stays in its
    // edit, since the fixed-width export is given no text format at all.
    if (cb_FixLen->isChecked() && textFormatCode() != AnsiCode
        && !AskYesNo(QStringLiteral("Der Export mit fester Feldlänge unterstützt nur das ANSI-Format.") + CRLF
            + QStringLiteral("Soll die Ausgabe im ANSI-Format erfolgen?")))
        return false;
    // The text goes by the data source's visible fields: the grid hands its shown columns and captions to them.
    bool allRows = true;
    prepareRows(allRows);
    TDataSet *dataSet = ds->DataSet();
    dataSet->DisableControls();
    // The guard switches the controls on again on each way out, including an exception. A missed
    // call would leave everything bound to the data set without updates.
    const auto enable = qScopeGuard([dataSet] { dataSet->EnableControls(); });
    if (toClipboard) {
        QString writeError;
        const bool done = callTextExporter(QStringLiteral("clipboard"), false, &writeError);
        // An error text outweighs the result, because the fixed-width export can go on past an
        // error and still come to its end.
        if (writeError.isEmpty())
            return done;
        ShowError(writeError);
        return false;
    }
    const bool append = chkAppend->isChecked();
    QString target = fileName;
    QString original;
    // The target may be changed here to a temporary copy, with the name asked for kept in
    // original. From here on target is the file to work on, and the last line of the method copies
    // it back when the two differ.
    if (!copyFileToTempPathInit(target, original, append, false))
        return false;
    // The exporter writes a file of the target's name in a folder of its own beside the target, its protocol going
    // by the target; appending starts from a copy of the old file, so a failed export leaves it as it was.
    const std::unique_ptr<QTemporaryDir> work = workFolderBeside(target);
    if (!work)
        return false;
    const QString written = work->filePath(QFileInfo(target).fileName());
    // The function passed in does the work and answers with a text: empty lets temp take the
    // target's place, any other text gives up and the target stays. Its steps are to fetch the old
    // file when appending, to export into the work folder, and to move the result to temp.
    const int replaced = ReplaceFileByWriter(target, [&](const QString &temp) {
        if (append && QFileInfo::exists(target) && !FileCopy(target, written, false))
            return LastWinErrorText();
        // The fixed-width export carries on past an error: its half-written file must not replace the target.
        QString writeError;
        // An exception is turned into the same kind of error text, so that ReplaceFileByWriter can
        // finish in its usual way instead of being left halfway.
        try {
            if (!callTextExporter(written, append, &writeError, target))
                return QStringLiteral("Die Datei kann nicht geöffnet werden");
        } catch (const std::exception &error) {
            return exceptionText(error);
        }
        if (!writeError.isEmpty())
            return writeError;
        return FileMove(written, temp) ? QString() : LastWinErrorText();
    });
    if (replaced != 0)
        return false;
    return original.isEmpty() || original == target || copyFileFromTempPath(target, original);
}

// Serves both the clipboard, under the name "clipboard", and files. The fixed-width export is
// handed writeError, while the other one reports by its result alone, so an empty writeError does
// not by itself mean success. The item "Tab" goes to the fixed-width export as the character and
// to the other one as the name. A length that is empty or not a number is passed as 0.
bool TfrmExportDs::callTextExporter(
    const QString &fileName, bool append, QString *writeError, const QString &protocolFor)
{
    auto *source = qobject_cast<TovkDatasource *>(ds);
    const QString qualifier = cmbText->Value() == NoneItem ? QString() : cmbText->Value();
    // The fixed-width export knows no separator names but "Leerzeichen": it gets the separators the names stand for
    // ("(kein)" none).
    if (cb_FixLen->isChecked())
        return ExportDatasourceFixed(source, fileName, QString(), cmbDeci->Value(), SeparatorByName(cmbFeld->Value()),
            SeparatorByName(cmbSatz->Value()), edLen->text().trimmed().toInt(), chkCapt->isChecked(), append,
            chkProtokoll->isChecked(), writeError, protocolFor);
    return ExportDatasourceToText(source, fileName, QString(), cmbDeci->Value(), cmbFeld->Value(), cmbSatz->Value(),
        StrToTextFormat(textFormatCode()), qualifier, chkCapt->isChecked(), append, chkProtokoll->isChecked(), false,
        QString(), protocolFor);
}

// --- Grid and tree list --------------------------------------------------------------------------------------------

// The grid's rows as chosen: all shown, the selected ones, or the focused one alone.
void TfrmExportDs::prepareRows(bool &allRows)
{
    // allRows is true without a grid, where there is no selection to go by. For the focused row, a
    // selection of none or several rows is cleared: with 3 rows selected the grid is left with the
    // focused one. A single selected row is kept and is the one exported.
    allRows = !m_grid || rbAuswahlAll->isChecked();
    if (m_grid && rbAuswahlCur->isChecked() && m_grid->SelectedCount() != 1)
        m_grid->ClearSelection();
    if (m_grid)
        m_grid->PrepareForExport();
    if (m_tree)
        m_tree->PrepareForExport();
}

// save2File answers 0 for success, so its result is compared and not passed on as it is. The tree
// list is dealt with before the PDF box is asked, which is why that box has no effect on it.
bool TfrmExportDs::exportSpreadsheet(QString &fileName)
{
    bool allRows = true;
    prepareRows(allRows);
    if (m_tree)
        return m_tree->save2File(fileName, tsm_Excel) == 0;
    if (!m_grid) {
        ShowNotAvailable();
        return false;
    }
    if (chkExcelPDF->isChecked())
        return exportGridPdf(fileName, allRows);
    return m_grid->save2File(fileName, gsm_Excel, allRows, chkExcelNativeFormat->isChecked()) == 0;
}

// The spreadsheet goes to a folder of its own beside the target, is converted there and the PDF replaces the
// target: a spreadsheet of the target's name stays untouched.
bool TfrmExportDs::exportGridPdf(const QString &fileName, bool allRows)
{
    const std::unique_ptr<QTemporaryDir> work = workFolderBeside(fileName);
    if (!work)
        return false;
    // completeBaseName cuts the last extension alone, so dots within the name survive: for
    // "umsatz.q1.pdf" the spreadsheet in the work folder is "umsatz.q1.xlsx".
    QString converted = work->filePath(QFileInfo(fileName).completeBaseName() + u'.' + SpreadsheetExt);
    if (m_grid->save2File(converted, gsm_Excel, allRows, chkExcelNativeFormat->isChecked()) != 0)
        return false;
    // The move below takes converted as the name of the PDF, so it depends on this call having
    // changed the variable from the spreadsheet's name.
    if (!ConvertToPdf(converted, chkHochformat->isChecked()))
        return false;
    return ReplaceFileByWriter(fileName, [&](const QString &temp) {
        return FileMove(converted, temp) ? QString() : LastWinErrorText();
    }) == 0;
}

// runExport lets just HTML and XML through to here, so whatever is not fmtHtml is written as XML.
// The number of blanked characters is kept in the member until writeRunLog needs it.
bool TfrmExportDs::exportMarkup(QString &fileName, int format)
{
    bool allRows = true;
    prepareRows(allRows);
    if (m_tree)
        return m_tree->save2File(fileName, format == fmtHtml ? tsm_HTML : tsm_XML, &blankedCharacters) == 0;
    if (m_grid)
        return m_grid->save2File(fileName, format == fmtHtml ? gsm_HTML : gsm_XML, allRows, true, &blankedCharacters)
            == 0;
    ShowNotAvailable();
    return false;
}

// --- After the export ----------------------------------------------------------------------------------------------

void TfrmExportDs::writeRunLog(const QString &fileName)
{
    // The source of the grid or tree list comes before the one the dialog was opened with, since
    // the exported rows were taken from the control. Statement, table and count in the log should
    // belong to those rows.
    const TDataSource *counted = ds;
    if (m_grid && m_grid->DataSource())
        counted = m_grid->DataSource();
    else if (m_tree && m_tree->boundSource())
        counted = m_tree->boundSource();
    const auto *source = qobject_cast<const TovkDatasource *>(counted);
    // A source that is no TovkDatasource, or has no connection, is logged over the default
    // connection, with statement, table and object code left empty in the first case.
    TovkCustomConnection *connection
        = source && source->getConnection() ? source->getConnection() : GetDefaultConnection();
    const int count = counted && counted->DataSet() ? counted->DataSet()->RecordCount() : 0;
    const QString statement = source ? source->LastSQL() : QString();
    // An XML export names what it could not carry. The log cuts the file and the statement to its columns after whole
    // characters.
    const QString blanked = formatIndex() == fmtXml ? BlankedCharactersText : QString();
    WriteDBProtocol(connection, 1, QStringLiteral("EXEC_GRIDEXPORT"), QStringLiteral("Liste exportiert"),
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), QString(), fileName, count,
        statement, 0, blanked, blanked.isEmpty() ? 0 : blankedCharacters, QString(), 0,
        source ? source->TableName() : QString(), QString(), source ? source->ObjektCode() : QString());
}

// Runs after a successful file export. ZIP and mail come first and work on the finished file. The
// message appears when the file is not going to be opened, as an opened document already shows
// that it was made.
void TfrmExportDs::finishFile(const QString &fileName)
{
    EnsureDirectory(GetFileDir(fileName), false, true);
    const bool zip = chkAutoZip->isChecked();
    const bool mail = chkAutoEMail->isChecked();
    if (zip || mail)
        finishExportFile(fileName, false, zip, mail, false);
    if (!chkAutoOpen->isChecked())
        ShowInfo(QStringLiteral("Die Datei ") + fileName + QStringLiteral(" wurde erstellt."));
    // The next Prepare reads back this file name and the cell-format choice. They are stored
    // before the file is opened, so trouble with the other program does not lose them.
    SaveExportLastRun(fileName, chkExcelNativeFormat->isChecked());
    // Only a document of an allowed type is handed to its program: the name is the user's free input.
    if (chkAutoOpen->isChecked())
        openExportedFile(fileName, false, false, false, QString(), 1, false, false);
}
