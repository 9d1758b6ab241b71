#pragma once

// What a lookup of the lookup cache does when the key finds more than one row.
enum TovkCacheNotUQErrMode {
    cnue_AcceptSilent, // the first row's values
    cnue_AcceptIntWarn, // the first row's values and an internal warning
    cnue_AcceptError, // the first row's values and an error shown
    cnue_ErrorSilent, // empty values
    cnue_ErrorIntWarn, // empty values and an internal warning
    cnue_Exception, // empty values and an exception
};

// The modes that take the first row's values.
inline bool acceptsFirstRow(TovkCacheNotUQErrMode Mode)
{
    return Mode == cnue_AcceptSilent || Mode == cnue_AcceptIntWarn || Mode == cnue_AcceptError;
}
