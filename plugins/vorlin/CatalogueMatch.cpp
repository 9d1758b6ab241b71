/*
 * Keeps one matcher for the whole process and passes each selection to it; the exchange returns
 * the former matcher so that a caller can restore it.
 */
#include "plugins/vorlin/CatalogueMatch.h"

#include <utility>

namespace {

CatalogueMatcher &installed()
{
    static CatalogueMatcher matcher;
    return matcher;
}

} // namespace

CatalogueMatcher installCatalogueMatcher(CatalogueMatcher Matcher)
{
    return std::exchange(installed(), std::move(Matcher));
}

CatalogueMatchResult matchCatalogue(TovkCustomConnection *Connection, const CatalogueMatchRequest &Request)
{
    return installed() ? installed()(Connection, Request) : CatalogueMatchResult {};
}
