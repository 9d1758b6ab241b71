#pragma once

#include "platform/core/Exception.h"

// The data-set family's error (the class library's EDatabaseError): state, field and parameter errors with
// the class library's English texts, which callers compare ("Illegal filter expression").
TAVEK_EXCEPTION_CLASS(EDatabaseError, Exception)
