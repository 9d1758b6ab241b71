#pragma once

// The four directions in which a data form or a grid steps through its records.
enum TNavDirection { navFirst, navPrior, navNext, navLast };
