#pragma once

// What exports and transports need: a data source exported to text, the file dialogs that remember the last file,
// zip archives, MD5 side files, e-mail and the export's last step; files in blob columns, temporary copies, open
// relations and single protocol entries. Each idea has a header of its own.

#include "lib/files/DataSourceExport.h"
#include "lib/files/ExportFinish.h"
#include "lib/files/MailFiles.h"
#include "lib/files/MailXml.h"
#include "lib/files/Md5SideFiles.h"
#include "lib/files/OpenExportedFile.h"
#include "lib/files/OpenRelations.h"
#include "lib/files/TempCopies.h"
#include "lib/files/ZipFiles.h"
#include "lib/runlog/BlobExport.h"
#include "lib/runlog/BlobFiles.h"
#include "lib/runlog/DBProtocol.h"
#include "lib/source/LastFileDialogs.h"
