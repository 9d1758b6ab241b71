#pragma once

// Switches of the site: debug mode and the maker's own site.

bool IsDebugMode();
bool IsMakerSite();
