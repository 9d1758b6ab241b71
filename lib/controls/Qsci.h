#pragma once

// QScintilla's headers use Qt's bare keywords, which this build switches off.

#include <QObject>

#ifndef signals
#define signals Q_SIGNALS
#define TAVEK_QSCI_SIGNALS
#endif
#ifndef slots
#define slots Q_SLOTS
#define TAVEK_QSCI_SLOTS
#endif

#include <Qsci/qscilexercustom.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#ifdef TAVEK_QSCI_SIGNALS
#undef signals
#undef TAVEK_QSCI_SIGNALS
#endif
#ifdef TAVEK_QSCI_SLOTS
#undef slots
#undef TAVEK_QSCI_SLOTS
#endif
