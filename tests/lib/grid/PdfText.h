#pragma once

#include "tests/support/PdfPages.h"
