// The text editor's blocks: inserting and storing one from the text, and the catalogue mode with its tree.
#include "lib/editors/ovkMemoEditForm.h"

#include "lib/controls/ovkMemoBasic.h"
#include "lib/controls/ovkSynEditWrapper.h"
#include "lib/editors/TextBlockCatalogue.h"
#include "lib/foundation/RtfText.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/macros/UserParams.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeView>

namespace {

QString firstLineOf(const QString &Text)
{
    return Text.section(u'\n', 0, 0).remove(u'\r');
}

} // namespace

// --- Blocks from the text editor ---------------------------------------------------------------------------------

void TfrmovkMemoEditForm::insertTextBlock()
{
    QString id;
    if (SelectTextBlock(QStringLiteral("Textbausteine"), QString(), id, true, false, true, sFormName)) {
        TextBlock block;
        if (readTextBlock(Fconnection, id, block)) {
            edBeschreibung->setText(block.bez);
            if (SynEdit)
                SynEdit->editor()->replaceSelectedText(block.text);
            else
                Editor->insertPlainText(block.text);
        }
    }
    focusEditor();
}

void TfrmovkMemoEditForm::saveAsTextBlock()
{
    const bool panelShown = !pnlBeschreibung->isHidden();
    QString proposal = panelShown ? edBeschreibung->text().trimmed() : QString();
    if (proposal.isEmpty())
        proposal = firstLineOf(editorText()).trimmed();
    if (panelShown && proposal.isEmpty()) {
        ShowInfo(QStringLiteral("Bitte geben Sie eine Beschreibung ein"));
        return;
    }
    bool accepted = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Textbaustein speichern"),
        QStringLiteral("Bezeichnung:"), QLineEdit::Normal, proposal, &accepted);
    if (accepted && storeTextBlock(Fconnection, sFormName, name, editorText()))
        ShowInfo(
            QStringLiteral("Der Textblock wurde als Vorlage ") + u'"' + name + u'"' + QStringLiteral(" gespeichert"));
    focusEditor();
}

// --- The catalogue -----------------------------------------------------------------------------------------------

// Only the position and the name show in the tree; the model takes the columns when the source is bound.
void TfrmovkMemoEditForm::showCatalogueColumns()
{
    TDataSet *data = dsKatData->DataSet();
    for (int i = 0; i < data->FieldCount(); ++i)
        data->Fields(i)->setVisible(false);
    const struct {
        const char *name, *label;
    } shown[] = { { "TV_POS", "Pos." }, { "BEZ", "Bezeichnung" } };
    for (const auto &column : shown) {
        if (TField *field = data->FindField(QString::fromLatin1(column.name))) {
            field->setVisible(true);
            field->setDisplayLabel(QString::fromUtf8(column.label));
        }
    }
    tv0->ovkTreeFieldParams()->Enabled = true;
    tv0->ovkTreeFieldParams()->SortFieldEnabled = true;
    tv0->setDataSource(dsKatData);
    // The name carries the tree and takes the room; the position stays narrow.
    QHeaderView *header = tv0->view()->header();
    header->setStretchLastSection(false);
    const int name = tv0->FindColumnByFieldName(QStringLiteral("BEZ"));
    const int position = tv0->FindColumnByFieldName(QStringLiteral("TV_POS"));
    if (name >= 0)
        header->setSectionResizeMode(name, QHeaderView::Stretch);
    if (position >= 0)
        header->resizeSection(position, header->fontMetrics().horizontalAdvance(QStringLiteral("Pos. 9999")));
    tv0->SortByTVPos();
    tv0->ExpandToLevel(99);
    data->BeforeScroll = [this](TDataSet *DataSet) { beforeScroll(DataSet); };
    data->AfterScroll = [this](TDataSet *DataSet) { afterScroll(DataSet); };
}

void TfrmovkMemoEditForm::setPanelTitle(const QString &s)
{
    lblTitle->setText(u' ' + (s.isEmpty() ? windowTitle() : s));
}

void TfrmovkMemoEditForm::positionOnLastSID()
{
    const QString lastSID
        = getUserParam(sFormName, QStringLiteral("Textbausteine"), QStringLiteral("LastSID"), QString());
    bool isKey = false;
    const int sid = lastSID.toInt(&isKey);
    {
        QScopedValueRollback busy(m_busy, true);
        if (!(isKey && sid > 0 && dsKatData->locate(QStringLiteral("SID"), sid)))
            tv0->gotoFirst();
    }
    showBlock();
}

void TfrmovkMemoEditForm::beforeScroll(TDataSet *)
{
    if (!m_busy)
        pendingChanges(false);
}

void TfrmovkMemoEditForm::afterScroll(TDataSet *)
{
    if (!m_busy)
        showBlock();
}

void TfrmovkMemoEditForm::showBlock()
{
    const bool onRow = dsKatData->IsActive() && !dsKatData->eof() && dsKatData->hasRecord();
    Editor->setEnabled(onRow);
    edBeschreibung->setEnabled(onRow);
    const QString bez = onRow ? dsKatData->asString(QStringLiteral("BEZ")) : QString();
    edBeschreibung->setText(bez);
    setPanelTitle(bez);
    Editor->setText(onRow ? rtfToPlainText(dsKatData->asString(QStringLiteral("INHALT"))) : QString());
    sTextOrig = Editor->Text();
    iMaxTextLength = 0;
    Editor->setVisible(!(onRow && dsKatData->isFolder()));
    clearModified();
}

void TfrmovkMemoEditForm::clearModified()
{
    edBeschreibung->setModified(false);
    sTextOrig = Editor->Text();
    m_newEntry = false;
    refreshStatus();
}

bool TfrmovkMemoEditForm::catalogueModified() const
{
    return textChanged() || edBeschreibung->isModified();
}

// Writes the description and the text into the current entry and saves the catalogue on that entry. False when the
// database refused it: the entry stays marked as changed.
bool TfrmovkMemoEditForm::writeBlock()
{
    if (!dsKatData->IsActive() || !dsKatData->hasRecord())
        return true;
    QScopedValueRollback busy(m_busy, true);
    QString bez = edBeschreibung->text().trimmed();
    if (bez.isEmpty())
        bez = firstLineOf(Editor->Text()).trimmed();
    if (!bez.isEmpty())
        dsKatData->asString(QStringLiteral("BEZ"), bez);
    dsKatData->asString(QStringLiteral("FOR_FORMULAR"), sFormName);
    dsKatData->asString(QStringLiteral("INHALT"), plainTextToRtf(Editor->Text()));
    dsKatData->post();
    const QString id = dsKatData->asString(QStringLiteral("ID"));
    if (apply_updates_ds(Fconnection, dsKatData, false) != 0)
        return false;
    if (dsKatData->asString(QStringLiteral("ID")) != id)
        dsKatData->locate(QStringLiteral("ID"), id);
    clearModified();
    return true;
}

void TfrmovkMemoEditForm::saveBlock()
{
    if (FState == stateCatalogue)
        writeBlock();
}

// False when the user stopped the action or the entry could not be saved. Only the new-entry actions ask.
bool TfrmovkMemoEditForm::pendingChanges(bool Ask)
{
    if (FState != stateCatalogue || !dsKatData->IsActive())
        return true;
    const bool unsavedRows = dsKatData->changeCount() > 0 || m_newEntry;
    if (!unsavedRows && !catalogueModified())
        return true;
    if (!Ask)
        return writeBlock();
    const int answer = AskYesNoCancel(QStringLiteral("Wollen Sie die Änderungen speichern?"));
    if (answer == 0)
        return writeBlock();
    // Cancel stops the action and leaves the user on the unsaved entry, which is kept.
    if (answer != 1)
        return false;
    // No drops what is not stored: an unsaved new entry goes, a stored entry whose save was refused keeps its
    // stored state.
    if (unsavedRows) {
        QScopedValueRollback busy(m_busy, true);
        dsKatData->cancelUpdates();
    }
    return true;
}

void TfrmovkMemoEditForm::newEntry(int Kind)
{
    if (!pendingChanges(true))
        return;
    {
        QScopedValueRollback busy(m_busy, true);
        dsKatData->appendovkTree(Kind == newChild ? tam_AsChild : tam_AsSibling);
        dsKatData->asString(QStringLiteral("FOR_FORMULAR"), sFormName);
        if (Kind == newFolder)
            dsKatData->setFolder();
        dsKatData->post();
    }
    showBlock();
    edBeschreibung->clear();
    m_newEntry = true;
    refreshOkCaption();
    edBeschreibung->setFocus();
}

void TfrmovkMemoEditForm::deleteEntry()
{
    if (!dsKatData->IsActive() || !dsKatData->hasRecord())
        return;
    {
        QScopedValueRollback busy(m_busy, true);
        dsKatData->Delete(false);
        // A delete the database refused, or that could not be sent at all (a lost connection), brings the entry
        // back: it is still stored.
        bool deleted = false;
        try {
            deleted = apply_updates_ds(Fconnection, dsKatData, false) == 0;
        } catch (...) {
            dsKatData->cancelUpdates();
            throw;
        }
        if (!deleted)
            dsKatData->cancelUpdates();
    }
    showBlock();
}

void TfrmovkMemoEditForm::navigate(void (TovkDatasource::*Step)())
{
    if (dsKatData->IsActive())
        (dsKatData->*Step)();
}
