#pragma once

// What exports and transports need: a data source exported to text, the file dialogs that remember the last file,
// zip archives, MD5 side files, e-mail and the export's last step; files in blob columns, temporary copies, open
// relations and single protocol entries. Each idea has a header of its own.

#include "lib/data/BlobExport.h"
#include "lib/data/BlobFiles.h"
#include "lib/data/DBProtocol.h"
#include "lib/data/DataSourceExport.h"
#include "lib/data/ExportFinish.h"
#include "lib/data/LastFileDialogs.h"
#include "lib/data/MailFiles.h"
#include "lib/data/MailXml.h"
#include "lib/data/Md5SideFiles.h"
#include "lib/data/OpenExportedFile.h"
#include "lib/data/OpenRelations.h"
#include "lib/data/TempCopies.h"
#include "lib/data/ZipFiles.h"
