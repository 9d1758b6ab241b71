// The grid's internal parameters as lines in the message window of the process's user-interaction service.
#include "lib/foundation/SiteSwitches.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBGrid.h"

#include <QAction>
#include <QMetaProperty>
#include <QTableView>

namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The view's own settings (those its class declares, not its base classes').
QStringList viewOptionLines(const QTableView &view)
{
    QStringList lines;
    // The static meta object keeps the list to what QTableView declares, whatever subclass the
    // view may be. Starting at propertyOffset() skips the properties inherited from its base
    // classes.
    const QMetaObject &meta = QTableView::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        // A property whose type has no conversion to a string shows as an empty value after the
        // equals sign.
        lines << QLatin1String(property.name()) + QStringLiteral(" = ") + property.read(&view).toString();
    }
    return lines;
}

QString enabledText(const QAction *action)
{
    // An action that was not found (null) reads as "No", just like a disabled one.
    return yesNo(action && action->isEnabled());
}

} // namespace

void TovkDBGrid::ShowInternalParams()
{
    const InterfacePtr<IovkIOService> service = GetGlobalIOService();
    // The cast also yields null when there is no service at all, so both a missing service and one
    // of another kind end here without output.
    auto *io = dynamic_cast<TovkCustomIO *>(service.get());
    if (!io)
        return;
    // With a status other than 0 the view's options give way to one error line, the key field
    // stays empty and the column counts at the end are left out; the other parameters are still
    // shown.
    const bool ok = StatusIntern() == 0;
    const QStringList options
        = ok ? viewOptionLines(*m_view) : QStringList { QStringLiteral("Fehler: StatusIntern <> 0") };
    for (const QString &line : options)
        io->MsgToWindow(line, 0);
    const QStringList block {
        QStringLiteral("Name                    : ") + objectName(),
        QStringLiteral("KeyField                : ") + (ok ? KeyField() : QString()),
        QStringLiteral("Modus                   : ") + GridModusToStr(fovkGridModus),
        QStringLiteral("Default-Optionen        : ") + QString::number(fovkGridOptions.toInt()),
        QStringLiteral("LoadAllRecord           : ") + yesNo(fovkGridOptions.testFlag(ovkLoadAllRecords)),
        QStringLiteral("bEnabledReadonly        : ") + yesNo(bEnabledReadonly),
        QStringLiteral("bCtrlEnabled            : ") + yesNo(bCtrlEnabled),
        QStringLiteral("actGrid99New.Enabled    : ") + enabledText(gridAction(QStringLiteral("actGrid99New"))),
        QStringLiteral("actGrid99Del.Enabled    : ") + enabledText(gridAction(QStringLiteral("actGrid99Del"))),
        QStringLiteral("actovkGridEdit.Enabled  : ") + enabledText(gridAction(QStringLiteral("actovkGridEdit"))),
    };
    // The block goes out as a single message with its lines joined by CR LF, while each view
    // option above is a message of its own.
    QString text;
    for (const QString &line : block)
        text += line + QStringLiteral("\r\n");
    io->MsgToWindow(text, 0);
    if (!IsDebugMode() || !ok)
        return;
    io->MsgToWindow(QStringLiteral("ColumnCount : ") + QString::number(columncount()), 0);
    if (FilterGrid)
        io->MsgToWindow(QStringLiteral("FilterGrid ") + FilterGrid->objectName() + QStringLiteral(" ColumnCount : ")
                + QString::number(FilterGrid->columncount()),
            0);
}
