#pragma once

// How the data source moves sequence numbers and where it puts new tree rows.

enum TovkMoveLfdnrMode { mlmFirst, mlmPrior, mlmNext, mlmLast };

enum TovkTreeAppendMode { tam_AsChild, tam_AsSibling, tam_AsRoot };

// tcd_Hierarchisch: the code of a new row is the parent's code, "-" and its position.
enum TovkCodeType { tcd_Normal, tcd_Hierarchisch };
