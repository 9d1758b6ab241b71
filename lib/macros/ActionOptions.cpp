#include "lib/macros/ActionOptions.h"

#include "lib/data/Sqlparams.h"
#include "lib/foundation/ovkContext.h"
#include "lib/macros/GloConstants.h"
#include "lib/macros/MacroOptions.h"
#include "lib/macros/MacroSplice.h"
#include "platform/core/InternalWarning.h"

#include <algorithm>

QString expandActionOptions(QString &Options)
{
    Options = strReplaceGloConstInArgument(Options);
    // Each pass goes one value deeper. Without a value that holds a getter it came from, directly or through
    // others, no pass finds more getters deep than there are different macros; more passes would never end.
    QStringList seen;
    for (int pass = 1; QString(Options).remove(u' ').contains(QStringLiteral(":get_glo_var"), Qt::CaseInsensitive);
         ++pass) {
        TSqlParams params(Options, QStringLiteral("::"));
        // Text that looks like a getter but forms no macro ends the repetition.
        if (params.initParams() == 0)
            break;
        for (const QString &param : std::as_const(params.params)) {
            if (!seen.contains(param, Qt::CaseInsensitive))
                seen << param;
        }
        if (pass > seen.size()) {
            reportInternalWarning(QStringLiteral("Makro ::") + params.params.constFirst()
                + QStringLiteral(":: verweist auf sich selbst und bleibt stehen"));
            break;
        }
        for (int i = 0; i < params.numParams(); ++i) {
            const QString name = macroName(params.names.at(i));
            const QString def = optionsRest(params.options.at(i), 1);
            const QString target = positionalOptions(params.options.at(i)).value(0);
            const bool traceGetter = name.compare(QStringLiteral("get_glo_var"), Qt::CaseInsensitive) == 0;
            const bool gloGetter = name.compare(QStringLiteral("get_glo_param"), Qt::CaseInsensitive) == 0;
            QString value;
            if (GlobalContext && traceGetter)
                value = GlobalContext->GetTraceParam(target, def);
            else if (GlobalContext && gloGetter)
                value = GlobalContext->GloParam(target, def);
            params.values[i] = value.isEmpty() && (traceGetter || gloGetter) ? def : value;
        }
        QString replaced = Options;
        for (int i = 0; i < params.numParams(); ++i)
            replaced = replaceMacroBothForms(replaced, params.params.at(i), params.values.at(i), MacroValueKind::Sql);
        if (replaced == Options)
            break;
        Options = replaced;
    }
    return Options;
}

QStringList expandedActionArguments(const QString &Options)
{
    // Split before expanding: a value cannot add an argument, only the commas written outside macros separate.
    const QList<MacroSpan> spans = macroSpans(Options);
    const auto insideMacro = [&spans](qsizetype Pos) {
        return std::any_of(spans.cbegin(), spans.cend(),
            [Pos](const MacroSpan &Span) { return Span.start() <= Pos && Pos < Span.end(); });
    };
    QStringList arguments;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= Options.size(); ++i) {
        if (i < Options.size() && (Options.at(i) != u',' || insideMacro(i)))
            continue;
        QString argument = Options.mid(from, i - from);
        arguments << expandActionOptions(argument).trimmed();
        from = i + 1;
    }
    return arguments;
}
