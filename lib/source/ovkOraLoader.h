#pragma once

// The bulk loader bound to a framework connection: it loads through the connection's session.

#include "platform/odac/OraLoader.h"

class TovkCustomConnection;

class TovkOraLoader : public TOraLoader {
    Q_OBJECT
public:
    using TOraLoader::TOraLoader;

    TovkCustomConnection *FConnection = nullptr;

    // Value must be an Oracle connection (TovkODACConnection).
    void SetConnection(TovkCustomConnection *Value);
};
