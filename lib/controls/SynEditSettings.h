#pragma once

// The source editor's settings file ("synedit_conf.xml"): colours, fonts, numbers and switches of the editor, the
// highlighters' style attributes and the code-proposal languages, read into values before any of them is applied.

#include "lib/controls/ControlColors.h"
#include "lib/controls/SynEditCodeProposal.h"
#include "platform/core/Exception.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// The source editor's exception class; its settings reader raises it too.
TAVEK_EXCEPTION_CLASS(EOvkSynEditWrapperException, Exception)

struct TSynFontSetting {
    QString Name = QStringLiteral("Arial");
    TColor Color = clBlack;
    int Size = 14;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikeout = false;

    QFont toQFont() const;
};

// One style of a highlighter: its class as the file names it ("TSynSQLSyn", ...), the style's name, its colours
// (clNone: the element is missing, the highlighter's own colour stays) and the font styles named.
struct TSynAttributeSetting {
    QString HighlighterClass;
    QString Name;
    TColor Background = clNone;
    TColor Foreground = clNone;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

struct TSynEditorSettings {
    TColor Background = clWhite;
    TColor ActiveLine = clBlue;
    TColor SelectedForeground = clBlue;
    TColor SelectedBackground = clWhite;
    TSynFontSetting Font;
    int ExtraLineSpacing = 0;
    bool WantTabs = true;
    bool HideSelection = false; // no counterpart in the editor
    int MaxScrollWidth = 1024;
    int MaxUndo = 1024; // no counterpart in the editor
    int TabWidth = 2;
    int RightEdgePosition = 80;
    TColor RightEdgeColor = clBlack;
    bool GutterVisible = true;
    TColor GutterColor = clWhite;
    TColor GutterBorderColor = clWhite; // no counterpart in the editor
    TSynFontSetting GutterFont;
    bool GutterShowLineNumbers = true;
    int GutterDigitCount = 4;
    int GutterLeftOffset = 0;
    int GutterRightOffset = 4;
    // The editor options named, as written.
    QStringList Options;
};

struct TSynEditSettings {
    bool HasEditor = false;
    TSynEditorSettings Editor;
    QList<TSynAttributeSetting> Attributes;
    QList<TovkCodeProposalLanguage> Languages;
};

// Reads the file's XML. Raises EConvertError for a number, colour or switch that cannot be read and
// EOvkSynEditWrapperException for XML that is not well formed.
TSynEditSettings readSynEditSettings(const QByteArray &xml);
