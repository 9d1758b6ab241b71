/*
 * Joins the criteria it owns into one WHERE text, one parameter list and one description. The
 * WHERE text takes two passes: the parameters of the whole list are gathered first, then each
 * condition is filled from that set, so a condition may use a placeholder another criterion
 * supplies. Clearing or destroying the model deletes the criteria, and pointers handed out before
 * are then invalid.
 */
#include "lib/filters/FilterModel.h"

#include "lib/foundation/qzvStrings.h"
#include "platform/core/LineBreak.h"

#include <algorithm>

TFilterModel::TFilterModel(const QString &filtermodelname)
    : FFilterModelName(filtermodelname)
{
}

TFilterModel::~TFilterModel() = default;

int TFilterModel::addFilterCriteria(TFilterCriteria *filtercriteria)
{
    if (!filtercriteria)
        return -1;
    FFilterCriterias.emplace_back(filtercriteria);
    return int(FFilterCriterias.size()) - 1;
}

TFilterCriteria *TFilterModel::getFilterCriteria(int filterindex) const
{
    if (filterindex < 0 || filterindex >= GetCount())
        return nullptr;
    return FFilterCriterias[size_t(filterindex)].get();
}

TFilterCriteria *TFilterModel::getFilterbyName(const QString &filtername, const QString &filtergroupname) const
{
    for (const auto &criteria : FFilterCriterias) {
        if (criteria->FFilterName.compare(filtername, Qt::CaseInsensitive) == 0
            && criteria->FFilterGroupName.compare(filtergroupname, Qt::CaseInsensitive) == 0)
            return criteria.get();
    }
    return nullptr;
}

int TFilterModel::GetCount() const
{
    return int(FFilterCriterias.size());
}

void TFilterModel::clear()
{
    FFilterCriterias.clear();
}

void TFilterModel::appendCompleteSqlParams(TFilterParams &params) const
{
    for (const auto &criteria : FFilterCriterias)
        criteria->appendSqlParams(params);
}

// The result is true even when no criterion adds a parameter.
bool TFilterModel::getCompleteSqlParams(QStringList *params) const
{
    for (const auto &criteria : FFilterCriterias)
        criteria->getSqlParams(params);
    return true;
}

QString TFilterModel::getCompleteSqltext() const
{
    TFilterParams params;
    appendCompleteSqlParams(params);
    QString text;
    for (const auto &criteria : FFilterCriterias) {
        QString condition = fillFilterParams(criteria->getSqlText(), params);
        // A condition that loses its last line here is blank and adds neither brackets nor a
        // joining word.
        strDeleteLines(condition, QStringLiteral("::#"));
        if (condition.trimmed().isEmpty())
            continue;
        // Testing the collected text instead of a loop position keeps a joining word from leading
        // when the first criteria restrict nothing.
        if (!text.isEmpty())
            text += FConjunction ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        text += u'(' + CRLF + condition + CRLF + u')';
    }
    if (text.isEmpty())
        return text;
    return u'(' + CRLF + text + CRLF + u')';
}

bool TFilterModel::getFilterDescriptions(QStringList *descriptions) const
{
    if (!descriptions)
        return false;
    // Groups in the order they first appear, each with its lines in list order.
    QList<QPair<QString, QList<QStringList>>> groups;
    for (const auto &criteria : FFilterCriterias) {
        const QString line = criteria->getDescription();
        if (line.isEmpty())
            continue;
        const QStringList items = line.split(u';');
        // Group names match without regard to case; the spelling met first is the one shown.
        auto group = std::find_if(groups.begin(), groups.end(),
            [&](const auto &g) { return g.first.compare(items.first(), Qt::CaseInsensitive) == 0; });
        if (group == groups.end()) {
            groups.append({ items.first(), {} });
            // Appending may move the list's storage, so the iterator is taken anew.
            group = groups.end() - 1;
        }
        group->second.append(items);
    }
    for (const auto &group : groups) {
        bool first = true;
        for (const QStringList &items : group.second) {
            // A "." drops the line; first is left alone, so the group name goes to the next line
            // that is shown.
            if (items.value(1) == QLatin1String("."))
                continue;
            // Later lines are indented by the length of the group name: "Date : From : 1" is
            // followed by four blanks and " : To : 2".
            const QString prefix = first ? group.first : QString(group.first.size(), u' ');
            first = false;
            QString out = prefix;
            if (!prefix.isEmpty())
                out += QStringLiteral(" : ");
            out += items.value(1);
            if (items.size() == 3)
                out += QStringLiteral(" : ") + items.at(2);
            descriptions->append(out);
        }
    }
    return true;
}
