/*
 * Builds and runs a filter dialog whose input fields are created at run time and held in one
 * control list shared by sizing, checking and restoring. The constructor sets up a painted top
 * strip, a page control in the middle and a bottom strip with switches and buttons. Fields must be
 * in the list before the form is sized to them. Ok commits the pending edit, checks dates and then
 * required fields, and closes the dialog only if both checks pass. A stored input is written back
 * through the same list, and help entries are turned into PDF paths below the help folder.
 */
#include "lib/filters/ovkDynamicForm.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/PopupMenus.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/controls/ovkPlainControls.h"
#include "lib/data/GloParams.h"
#include "lib/filters/DateeditFrame.h"
#include "lib/filters/PropertyStorerXML.h"
#include "lib/forms/HelpDocuments.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/source/ValueLookup.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

// Both strips get these as fixed heights, and autoSizeForm adds them to the height the fields
// need, so a strip and the sum must use the same constant.
constexpr int TopHeight = 41;
constexpr int BottomHeight = 76;
// The bare name without extension, because helpFileName appends ".pdf" to whatever name it ends up
// with.
const QString GeneralHelp = QStringLiteral("Bedienungshinweise_fuer_Filter");

// A funnel, the sign of filtering, in Rect.
void drawFunnel(QPainter &painter, const QRectF &rect, const QColor &color)
{
    // All points are fractions of the rectangle. For the call with 26 by 27 at (10, 7) the centre
    // is x = 23, the spout reaches 3.12 to each side and begins at y = 21.85. Its left edge ends
    // 15 percent higher than its right one, which gives the slanted tip.
    QPainterPath path;
    path.moveTo(rect.left(), rect.top());
    path.lineTo(rect.right(), rect.top());
    path.lineTo(rect.center().x() + rect.width() * 0.12, rect.top() + rect.height() * 0.55);
    path.lineTo(rect.center().x() + rect.width() * 0.12, rect.bottom());
    path.lineTo(rect.center().x() - rect.width() * 0.12, rect.bottom() - rect.height() * 0.15);
    path.lineTo(rect.center().x() - rect.width() * 0.12, rect.top() + rect.height() * 0.55);
    path.closeSubpath();
    painter.setPen(QPen(color.darker(140), 1.2));
    painter.setBrush(color);
    painter.drawPath(path);
}

// The strip across the top: a funnel and the dialog's name on white fading into the system's blue.
QPixmap topPicture(int Width)
{
    QPixmap picture(Width, TopHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, Width, 0);
    band.setColorAt(0.0, Qt::white);
    band.setColorAt(0.55, QColor(0xE8, 0xF0, 0xFA));
    band.setColorAt(1.0, QColor(0x9C, 0xB8, 0xDC));
    painter.fillRect(picture.rect(), band);
    drawFunnel(painter, QRectF(10, 7, 26, 27), QColor(0x3A, 0x6E, 0xB4));
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0x1F, 0x3F, 0x6E));
    painter.drawText(QRect(46, 0, Width - 46, TopHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Filter"));
    return picture;
}

// The favourites' sign: a yellow star.
QPixmap favoritesPicture()
{
    QPixmap picture(18, 18);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between the outer radius 8 and the inner radius
    // 3.6. The start at -90 degrees puts the first corner at (9, 1.5), the top, since y grows
    // downwards.
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 8.0 : 3.6;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(9 + radius * std::cos(angle), 9.5 + radius * std::sin(angle));
    }
    painter.setPen(QPen(QColor(0xB0, 0x80, 0x00), 1));
    painter.setBrush(QColor(0xFF, 0xD2, 0x30));
    painter.drawPolygon(star);
    return picture;
}

TovkCheckEdit *switchBox(QWidget *parent, const QString &name, const QString &text)
{
    auto *box = new TovkCheckEdit(parent);
    box->setObjectName(name);
    box->setText(text);
    return box;
}

QToolButton *menuButton(QWidget *parent, QMenu *menu)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(Qt::DownArrow);
    button->setFixedWidth(16);
    // The button is the connection's context, so the connection ends with it. The menu is captured
    // as a plain pointer and must live as long as the button can be clicked; both callers pass a
    // menu owned by the form.
    QObject::connect(button, &QToolButton::clicked, button, [button, menu] {
        runGuarded(button, QStringLiteral("TDynamicForm.Menu"), [&] { popupMenuAtButton(menu, button); });
    });
    return button;
}

// The folder "Filter" below the help path, in whatever letter case it was copied there.
QString helpFolder()
{
    // With an empty help path the current directory is searched and the result stays relative to
    // it.
    const QString help = IncludeBackslash(gloText(QStringLiteral("GloHelpPath")));
    const QStringList folders = QDir(help.isEmpty() ? QStringLiteral(".") : help).entryList(QDir::Dirs);
    for (const QString &folder : folders) {
        if (folder.compare(QLatin1String("Filter"), Qt::CaseInsensitive) == 0)
            return help + folder;
    }
    // No folder matched: the path is returned although it may not exist, so callers get a name and
    // not a proof that the folder is there.
    return help + QStringLiteral("Filter");
}

} // namespace

TDynamicForm::TDynamicForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DynamicForm"));
    setWindowTitle(QStringLiteral("TAVEK Filterdialog"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildTop and buildBottom create their panels but do not place them. The layout receives them
    // further down, where the order of the calls is the order from top to bottom, and pnMain alone
    // takes the spare height.
    buildTop();
    pnMain = new QWidget(this);
    pnMain->setObjectName(QStringLiteral("pnMain"));
    auto *mainLayout = new QVBoxLayout(pnMain);
    mainLayout->setContentsMargins(4, 4, 4, 4);
    pcFilter = new TovkPageControl(pnMain);
    pcFilter->setObjectName(QStringLiteral("pcFilter"));
    mainLayout->addWidget(pcFilter);
    buildBottom();
    sbStatus = new TovkStatusBar(this);
    sbStatus->setSizeGripEnabled(false);
    lblStatus = new QLabel(sbStatus);
    sbStatus->addWidget(lblStatus, 1);
    layout->addWidget(pnTop);
    layout->addWidget(pnMain, 1);
    layout->addWidget(pnBottom);
    layout->addWidget(sbStatus);
    resize(594, 582);
}

TDynamicForm::~TDynamicForm()
{
    // Done in the destructor's body, while the page control and the other child widgets still
    // exist; the base class deletes those only afterwards.
    clear();
}

void TDynamicForm::buildTop()
{
    pnTop = new QWidget(this);
    pnTop->setObjectName(QStringLiteral("pnTop"));
    pnTop->setFixedHeight(TopHeight);
    // A plain child widget does not paint its background by itself, so without this the white set
    // in the palette would not show.
    pnTop->setAutoFillBackground(true);
    QPalette palette = pnTop->palette();
    palette.setColor(QPalette::Window, Qt::white);
    pnTop->setPalette(palette);
    // The picture lies across the whole strip, behind the button, and follows its width.
    imgTop = new QLabel(pnTop);
    // The label is kept out of the layout added below; its geometry comes from eventFilter alone.
    imgTop->lower();
    pnTop->installEventFilter(this);
    btnRestore = new QPushButton(QStringLiteral("Eingabe wiederherstellen"), pnTop);
    // Push buttons in a dialog are auto-default, so Enter would press this one while it has the
    // focus. Switched off here, and likewise for help and cancel, to leave Enter to Ok.
    btnRestore->setAutoDefault(false);
    mnuRestore = new QMenu(this);
    addMenu(this, mnuRestore, QStringLiteral("Einagbe aus gespeichertem Filter füllen"), -1, 0, -1,
        [this](QObject *) { restoreInput(QString()); });
    btnRestoreMenu = menuButton(pnTop, mnuRestore);
    btnRestoreMenu->hide();
    auto *layout = new QHBoxLayout(pnTop);
    layout->setContentsMargins(6, 8, 6, 8);
    layout->addStretch(1);
    layout->addWidget(btnRestore);
    layout->addWidget(btnRestoreMenu);
    connect(btnRestore, &QPushButton::clicked, this,
        [this] { runGuarded(this, QStringLiteral("TDynamicForm.Restore"), [&] { restoreInput(QString()); }); });
}

// Redraws the strip's picture for each new width of pnTop. Setting the pixmap cannot cause another
// resize of the panel, as the label is in no layout. The event is passed on, so the panel still
// handles its own resize.
bool TDynamicForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnTop && event->type() == QEvent::Resize) {
        imgTop->setGeometry(pnTop->rect());
        imgTop->setPixmap(topPicture(pnTop->width()));
    }
    return QDialog::eventFilter(watched, event);
}

void TDynamicForm::buildBottom()
{
    pnBottom = new QWidget(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    pnBottom->setFixedHeight(BottomHeight);
    cbxKeepResult = switchBox(pnBottom, QStringLiteral("cbxKeepResult"), QStringLiteral("Filterergebnis &hinzufügen"));
    cbxAndQuery
        = switchBox(pnBottom, QStringLiteral("cbxAndQuery"), QStringLiteral("Filterergebnis weiter &einschränken"));
    cbxKeepResult->setBuddy(cbxAndQuery);
    cbxAndQuery->setBuddy(cbxKeepResult);
    cbxKeepResult->hide();
    cbxAndQuery->hide();

    pnFavFilter = new QWidget(pnBottom);
    pnFavFilter->setObjectName(QStringLiteral("pnFavFilter"));
    imgFavorites = new QLabel(pnFavFilter);
    imgFavorites->setPixmap(favoritesPicture());
    chkFavoriten
        = switchBox(pnFavFilter, QStringLiteral("chkFavoriten"), QStringLiteral("Filter auf Betriebs&favoriten"));
    cbxNotFav = switchBox(pnFavFilter, QStringLiteral("cbxNotFav"), QStringLiteral("&Nicht in Betriebsfavoriten"));
    chkFavoriten->setBuddy(cbxNotFav);
    cbxNotFav->setBuddy(chkFavoriten);
    // Ticked by program too (the definition's setting): the merger switch follows every change.
    chkFavoriten->OnClick = [this](QObject *) { applyFavouritesRule(); };
    cbxNotFav->OnClick = [this](QObject *) { applyFavouritesRule(); };
    auto *favLayout = new QGridLayout(pnFavFilter);
    favLayout->setContentsMargins(0, 0, 0, 0);
    favLayout->addWidget(imgFavorites, 0, 0, 2, 1, Qt::AlignTop);
    favLayout->addWidget(chkFavoriten, 0, 1);
    favLayout->addWidget(cbxNotFav, 1, 1);
    pnFavFilter->hide();

    btnHelp = new QPushButton(QStringLiteral("Beschreibung"), pnBottom);
    btnHelp->setAutoDefault(false);
    mnuHelp = new QMenu(this);
    btnHelpMenu = menuButton(pnBottom, mnuHelp);
    btnOk = new QPushButton(QStringLiteral("Ok"), pnBottom);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), pnBottom);
    btnCancel->setAutoDefault(false);
    auto *okAction = new QAction(this);
    // Qt has separate key codes for the main Enter key and the one on the number pad, so both are
    // listed. The action clicks the button and thus takes the same path as the mouse.
    okAction->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) });
    addAction(okAction);
    connect(okAction, &QAction::triggered, btnOk, &QPushButton::click);
    connect(btnOk, &QPushButton::clicked, this,
        [this] { runGuarded(this, QStringLiteral("TDynamicForm.Ok"), [&] { okClicked(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Index 0 opens the first entry of HelpFiles, or the general help if that list is empty.
    connect(btnHelp, &QPushButton::clicked, this,
        [this] { runGuarded(this, QStringLiteral("TDynamicForm.Help"), [&] { showHelp(0); }); });

    auto *switches = new QVBoxLayout;
    switches->addWidget(cbxKeepResult);
    switches->addWidget(cbxAndQuery);
    switches->addStretch(1);
    auto *helpRow = new QHBoxLayout;
    helpRow->setSpacing(0);
    helpRow->addWidget(btnHelp);
    helpRow->addWidget(btnHelpMenu);
    auto *buttons = new QGridLayout;
    buttons->addLayout(helpRow, 0, 0);
    buttons->addWidget(btnOk, 1, 0);
    buttons->addWidget(btnCancel, 1, 1);
    auto *layout = new QHBoxLayout(pnBottom);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(switches);
    layout->addWidget(pnFavFilter, 0, Qt::AlignTop);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// Ticking either favourites box clears and locks cbxKeepResult. When both are off again it is
// unlocked but stays unticked, since its earlier state is not kept.
void TDynamicForm::applyFavouritesRule()
{
    const bool favourites = chkFavoriten->isChecked() || cbxNotFav->isChecked();
    if (favourites)
        cbxKeepResult->setChecked(false);
    cbxKeepResult->setEnabled(!favourites);
}

void TDynamicForm::clear()
{
    FDynamicControlList.clear();
}

// Fits the form to its group boxes; other kinds of control do not count, so a field outside a
// group box has no influence. The height is set anew and may shrink, while the width only grows.
void TDynamicForm::autoSizeForm()
{
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < FDynamicControlList.count(); ++i) {
        const TDynamicControl *control = FDynamicControlList.at(i);
        if (!dynamic_cast<const TDynamicGroupBox *>(control) || !control->ControlLink())
            continue;
        // x plus width is used because QRect::right() is one pixel less for historical reasons.
        const QRect r = control->ControlLink()->geometry();
        right = std::max(right, r.x() + r.width());
        bottom = std::max(bottom, r.y() + r.height());
    }
    // Without a measurable group box the form keeps its present size.
    if (right <= 0 || bottom <= 0)
        return;
    const int height = bottom + TopHeight + BottomHeight + sbStatus->sizeHint().height() + 64;
    // A needed width of up to 600 is ignored. With a form 594 wide, right = 580 needs 596 and
    // leaves 594, while right = 608 needs 624 and widens it to 624.
    const int width = std::max(this->width(), right + 16 > 600 ? right + 16 : 0);
    resize(width, height);
    // Applies the new size to the child widgets at once instead of on a later event.
    if (layout())
        layout()->activate();
}

// Fills the help menu once. Even with an empty HelpFiles it gets its closing entries, so a second
// call returns at once and later changes to HelpFiles do not reach the menu.
void TDynamicForm::initHelp()
{
    if (!mnuHelp->actions().isEmpty())
        return;
    const auto open = [this](QObject *sender) {
        if (const auto *item = qobject_cast<QAction *>(sender))
            showHelp(menuItemTag(item));
    };
    // The tag is the position in HelpFiles, not in the menu. Blank entries are skipped without
    // renumbering, so showHelp still finds the right file.
    for (int i = 0; i < HelpFiles.size(); ++i) {
        const QString code = HelpFiles.at(i).section(u'.', 0, 0).trimmed().toUpper();
        if (code.isEmpty())
            continue;
        const QString caption = lookup_value(nullptr, QStringLiteral("vis_s5010"), QStringLiteral("10"), code,
            QStringLiteral("code"), QStringLiteral("bez"));
        addMenu(this, mnuHelp, caption.isEmpty() ? code : caption, -1, i, -1, open);
    }
    addMenu(this, mnuHelp, QStringLiteral("-"), -1, int(HelpFiles.size()), -1, TNotifyEvent());
    // The tag lies beyond the list on purpose: with three files it is 4, which helpFileName
    // answers with the general help.
    addMenu(this, mnuHelp, QStringLiteral("Bedienungshinweise für Filter"), -1, int(HelpFiles.size()) + 1, -1, open);
}

// Turns an index into a PDF path: an entry "ab12.htm" becomes "ab12.pdf", because everything from
// the first dot on is dropped. An index outside the list selects the general help. If no file is
// found in any letter case, the path built from the name is returned all the same.
QString TDynamicForm::helpFileName(int Index) const
{
    QString name
        = Index >= 0 && Index < HelpFiles.size() ? HelpFiles.at(Index).section(u'.', 0, 0).trimmed() : GeneralHelp;
    // The code comes from the caller's list: it must not lead out of the help folder.
    if (!isConfinedFileName(name))
        name = GeneralHelp;
    const QString folder = helpFolder();
    const QString found = findFileIgnoringCase(folder, name + QStringLiteral(".pdf"));
    return found.isEmpty() ? folder + u'/' + name + QStringLiteral(".pdf") : found;
}

void TDynamicForm::showHelp(int Index)
{
    openHelpDocument(helpFileName(Index));
}

void TDynamicForm::setStatusText(const QString &Text)
{
    lblStatus->setText(Text);
}

QString TDynamicForm::statusText() const
{
    return lblStatus->text();
}

// Reports the first visible field that is empty and has a message for that case, then stops, so
// the user sees one message at a time. True means the dialog has to stay open.
bool TDynamicForm::indicateEmptyControls()
{
    for (int i = 0; i < FDynamicControlList.count(); ++i) {
        TDynamicControl *control = FDynamicControlList.at(i);
        if (!control->isEmpty() || control->InputRequiredMessage.isEmpty() || !control->Visible())
            continue;
        ShowInfo(control->InputRequiredMessage);
        // Brings the field's sheet to the front; a field that cannot take the focus is left as it is.
        if (QWidget *widget = control->ControlLink())
            ctrlSetFocus(widget);
        return true;
    }
    return false;
}

// Hands both date boxes of each visible date frame to the check and stops at the first hit. Hidden
// frames are passed over, so their content cannot block Ok.
bool TDynamicForm::indicateDatesThatAreNoDates()
{
    for (int i = 0; i < FDynamicControlList.count(); ++i) {
        const auto *dates = dynamic_cast<const TDynamicDateEditFrame *>(FDynamicControlList.at(i));
        if (dates && dates->Visible() && focusDateThatIsNoDate({ dates->frame()->edZRVon, dates->frame()->edZRBis }))
            return true;
    }
    return false;
}

// The focus has to move first, as the checks read the fields' committed values. A click sent by
// the shortcut does not move the focus by itself.
void TDynamicForm::okClicked()
{
    // A pending edit is committed by leaving it.
    ctrlSetFocus(btnOk);
    // The filter would run without the date the clerk typed.
    if (indicateDatesThatAreNoDates())
        return;
    if (!indicateEmptyControls())
        accept();
}

// A blank argument means the input held in XMLData, which is what the button and its menu entry
// use. If that is blank too, the fields stay as they are.
void TDynamicForm::restoreInput(const QString &sPropertyStorerXML)
{
    const QString xml = sPropertyStorerXML.trimmed().isEmpty() ? XMLData : sPropertyStorerXML;
    if (xml.trimmed().isEmpty())
        return;
    HourglassScope hourglass;
    // The storer is a temporary that works on the form's own list, so the fields must have been
    // created before this call.
    TPropertyStorerXML(&FDynamicControlList).setXMLPropertyStore(xml);
}
