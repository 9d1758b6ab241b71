#pragma once

// The transport file format: versions and options, the block header, the reader and the writer, and the
// routines that write and read one record.

#include "lib/transport/TrpFormat.h"
#include "lib/transport/TrpHeader.h"
#include "lib/transport/TrpReader.h"
#include "lib/transport/TrpRecord.h"
#include "lib/transport/TrpWriter.h"
