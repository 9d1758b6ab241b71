#pragma once

// The dialog "Eigenschaften" in which the user edits the columns of a data grid or a data tree list: caption, width
// and visibility of each column, for a grid also whether the columns fit the window and whether grouping opens all
// groups. The columns are the rows of an in-memory data set. Each row keeps its column's position + 1 ("lfdnr") and
// finds its column again by it, so that sorting the rows in the dialog moves nothing onto another column.

#include "lib/controls/ovkStdDialog.h"

class GridOptionColumns;
class QAction;
class TovkAction;
class TovkCheckEdit;
class TovkClientDataSet;
class TovkDBGrid;
class TovkDBTreeList;
class TovkDatasource;
class TovkPageControl;
class TovkPopupMenu;

class TfrmGridOptions : public TfrmovkStdDialog {
    Q_OBJECT
public:
    explicit TfrmGridOptions(QWidget *AOwner = nullptr);

    // One row per column in the order shown, without the columns tagged as not configurable; the check boxes show
    // the grid's fitting and group expanding.
    void GridOptions_to_dialog(TovkDBGrid *_dbgrid0);
    void dialog_to_GridOptions(TovkDBGrid *_dbgrid0);
    // The same for all columns of the tree; the check boxes are neither read nor written.
    void TreeOptions_to_dialog(TovkDBTreeList *_Tree);
    void dialog_to_TreeOptions(TovkDBTreeList *_Tree);
    // cdsCols emptied and made again with its six fields.
    void createColsDataset();

    // Blank captions and captions equal to the field name become the field name capitalised.
    void actDefaultCaptionsExecute(QObject *Sender);
    // Asks whether to take the settings: Yes ends with OK, No cancels.
    void actExitExecute(QObject *Sender);

    TovkClientDataSet *const cdsCols;
    TovkDatasource *const dsCols;
    TovkPageControl *const ovkPageControl1;
    QWidget *const tsTabellenSpalten;
    TovkDBGrid *const gSpaltenOptionen;
    TovkPanel *const panel_Ausrichten;
    TovkCheckEdit *const chkAutoWidth_New;
    TovkCheckEdit *const chkGroupFullExpand;
    TovkAction *const actDefaultCaptions;
    TovkPopupMenu *const popupGridOptions;
    QAction *const Spaltentitelanpassen1;

private:
    void buildLayout();
    void buildColumnGrid();
    void sizeColumnGrid();
    void columnsToDialog(const GridOptionColumns &Columns);
    void dialogToColumns(GridOptionColumns &Columns, const QString &Routine);
    void appendRow(const GridOptionColumns &Columns, int Position);
    void defaultCaptionOfRow();
};

// Open the dialog for the grid or the tree, owned by AOwner (the control's form); true when the user left it with OK
// and its values were applied.
bool GridOptionsDialog(QWidget *AOwner, TovkDBGrid *Grid);
bool TreeOptionsDialog(QWidget *AOwner, TovkDBTreeList *Tree);
// The grid when both are given; neither shows an error and gives false.
bool Call_OptionsDialog(QWidget *AOwner, TovkDBGrid *Grid, TovkDBTreeList *Tree);
