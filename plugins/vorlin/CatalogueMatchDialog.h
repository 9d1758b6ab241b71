#pragma once

// The real catalogue selection behind CatalogueMatch.h: the match control of the request's definition opens the
// selection dialog; the chosen row's result fields come back by upper-case name. A selection whose definition
// cannot run tells the user why.

#include "plugins/vorlin/CatalogueMatch.h"

CatalogueMatchResult matchCatalogueInDialog(TovkCustomConnection *Connection, const CatalogueMatchRequest &Request);
