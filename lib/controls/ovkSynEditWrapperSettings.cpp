// The source editor host: applying the settings file.
#include "lib/controls/SynEditFilterIniLexer.h"
#include "lib/controls/ovkSynEditWrapper.h"

#include <QFontMetrics>

namespace {

using QsciBase = QsciScintillaBase;

// The width of the editor's symbol margin as it is created.
constexpr int kSymbolMarginWidth = 16;

// Sends a message whose value travels in the first argument; a bool arrives as 0 or 1.
void send(QsciScintilla *editor, unsigned int message, long value)
{
    editor->SendScintilla(message, static_cast<unsigned long>(value));
}

// The editor options of the settings file and what each switches in the editor; an option without a counterpart
// has no call and is read, not applied. Options the table does not name are ignored.
struct OptionCall {
    const char *name;
    void (*apply)(QsciScintilla *editor, bool on);
};

// The lambdas capture nothing, which lets them convert to the plain function pointer. Two entries
// pass the switch negated because the editor's setting means the opposite: ending at the last line
// forbids scrolling past it, and indenting with tabs excludes spaces.
const OptionCall kOptions[] = {
    { "eoAltSetsColumnMode",
        [](QsciScintilla *e, bool on) { send(e, QsciBase::SCI_SETMOUSESELECTIONRECTANGULARSWITCH, on); } },
    { "eoAutoIndent", [](QsciScintilla *e, bool on) { e->setAutoIndent(on); } },
    { "eoAutoSizeMaxScrollWidth",
        [](QsciScintilla *e, bool on) { send(e, QsciBase::SCI_SETSCROLLWIDTHTRACKING, on); } },
    { "eoDisableScrollArrows", nullptr },
    { "eoDragDropEditing", nullptr },
    { "eoDropFiles", nullptr },
    { "eoEnhanceHomeKey",
        [](QsciScintilla *e, bool on) {
            // VCHOME goes to the first character that is not blank and, from there, to the line
            // start; HOME goes straight to the line start. The key carries no modifier, so Home
            // with Shift or Ctrl keeps its own command.
            e->SendScintilla(QsciBase::SCI_ASSIGNCMDKEY, static_cast<unsigned long>(QsciBase::SCK_HOME),
                static_cast<long>(on ? QsciBase::SCI_VCHOME : QsciBase::SCI_HOME));
        } },
    { "eoEnhanceEndKey", nullptr },
    { "eoGroupUndo", nullptr },
    { "eoHalfPageScroll", nullptr },
    { "eoHideShowScrollbars", nullptr },
    { "eoKeepCaretX", nullptr },
    { "eoNoCaret",
        [](QsciScintilla *e, bool on) {
            send(e, QsciBase::SCI_SETCARETSTYLE, on ? QsciBase::CARETSTYLE_INVISIBLE : QsciBase::CARETSTYLE_LINE);
        } },
    { "eoNoSelection", nullptr },
    { "eoRightMouseMovesCursor", nullptr },
    { "eoScrollByOneLess", nullptr },
    { "eoScrollHintFollows", nullptr },
    { "eoScrollPastEof", [](QsciScintilla *e, bool on) { send(e, QsciBase::SCI_SETENDATLASTLINE, !on); } },
    { "eoScrollPastEol", nullptr },
    { "eoShowScrollHint", nullptr },
    { "eoShowSpecialChars",
        [](QsciScintilla *e, bool on) {
            e->setWhitespaceVisibility(on ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
            e->setEolVisibility(on);
        } },
    { "eoSmartTabDelete", [](QsciScintilla *e, bool on) { e->setBackspaceUnindents(on); } },
    { "eoSmartTabs", nullptr },
    { "eoSpecialLineDefaultFg", nullptr },
    { "eoTabIndent", [](QsciScintilla *e, bool on) { e->setTabIndents(on); } },
    { "eoTabsToSpaces", [](QsciScintilla *e, bool on) { e->setIndentationsUseTabs(!on); } },
    { "eoTrimTrailingSpaces", nullptr },
};

// Picks among the three lexers by the highlighter class named in the settings; another class gives
// nullptr, which the caller has to check.
QsciLexer *lexerOf(const QString &highlighterClass, QsciLexer *sql, QsciLexer *xml, QsciLexer *ini)
{
    if (highlighterClass.compare(u"TSynSQLSyn", Qt::CaseInsensitive) == 0)
        return sql;
    if (highlighterClass.compare(u"TSynXMLSyn", Qt::CaseInsensitive) == 0)
        return xml;
    if (highlighterClass.compare(u"TSynIniSyn", Qt::CaseInsensitive) == 0)
        return ini;
    return nullptr;
}

// The first style of the lexer with that name; -1 when none has it.
int styleNamed(const QsciLexer *lexer, const QString &name)
{
    // Style numbers the lexer does not use have an empty description and are skipped, so an empty
    // name finds no style.
    for (int style = 0; style <= QsciBase::STYLE_MAX; ++style)
        if (!lexer->description(style).isEmpty() && lexer->description(style).compare(name, Qt::CaseInsensitive) == 0)
            return style;
    return -1;
}

} // namespace

// Applies the settings from the general to the particular: the base look of the lexers, then
// single attributes, then the editor itself. Settings without an editor part keep the editor
// values of an earlier call.
void TovkSynEditWrapper::applySettings(const TSynEditSettings &settings)
{
    if (settings.HasEditor) {
        FHasEditorSettings = true;
        FEditorSettings = settings.Editor;
        const QFont font = FEditorSettings.Font.toQFont();
        for (QsciLexer *lexer : { static_cast<QsciLexer *>(FSqlHighlighter), static_cast<QsciLexer *>(FXMLHighlighter),
                 static_cast<QsciLexer *>(FIniHighlighter) }) {
            lexer->setDefaultPaper(colorToQColor(FEditorSettings.Background));
            // The style -1 addresses all styles of the lexer, which also overwrites colours and
            // fonts that attributes set earlier.
            lexer->setPaper(colorToQColor(FEditorSettings.Background), -1);
            lexer->setDefaultColor(colorToQColor(FEditorSettings.Font.Color));
            lexer->setDefaultFont(font);
            lexer->setFont(font, -1);
        }
        setOptions(FEditorSettings.Options);
    }
    // Must follow the base look above, which would otherwise wipe out the attributes just applied.
    for (const TSynAttributeSetting &attribute : settings.Attributes)
        applyAttribute(attribute);
    // A language of a name already in the list replaces the earlier one; the others stay.
    for (const TovkCodeProposalLanguage &language : settings.Languages)
        FLanguageList.insert(language.LanguageName, language);
    // The editor takes a lexer's styles when the lexer is set.
    FEditor->setLexer(FEditor->lexer());
    applyEditorSettings();
}

void TovkSynEditWrapper::applyAttribute(const TSynAttributeSetting &attribute)
{
    QsciLexer *lexer = lexerOf(attribute.HighlighterClass, FSqlHighlighter, FXMLHighlighter, FIniHighlighter);
    const int style = lexer ? styleNamed(lexer, attribute.Name) : -1;
    // Covers both an unknown highlighter class and an unknown style name; past this point the
    // lexer is not null.
    if (style < 0)
        return;
    // clNone means the attribute names no colour of its own, and the style keeps the one it has.
    if (attribute.Background != clNone)
        lexer->setPaper(colorToQColor(attribute.Background), style);
    if (attribute.Foreground != clNone)
        lexer->setColor(colorToQColor(attribute.Foreground), style);
    // Starting from the style's present font keeps its family and size. The four switches are
    // written either way, so an attribute that is not bold also takes boldness away.
    QFont font = lexer->font(style);
    font.setBold(attribute.Bold);
    font.setItalic(attribute.Italic);
    font.setUnderline(attribute.Underline);
    font.setStrikeOut(attribute.StrikeOut);
    lexer->setFont(font, style);
}

void TovkSynEditWrapper::setOptions(const QStringList &options)
{
    // The walk goes over the table, not over the given list, so an option missing from the list is
    // switched off rather than left as it was: a list with only eoAutoIndent turns automatic
    // indentation on and the other options that have a call off.
    for (const OptionCall &option : kOptions) {
        if (!option.apply)
            continue;
        const bool on = options.contains(QLatin1String(option.name), Qt::CaseInsensitive);
        option.apply(FEditor, on);
    }
}

void TovkSynEditWrapper::applyEditorSettings()
{
    if (FHasEditorSettings) {
        const TSynEditorSettings &s = FEditorSettings;
        // With a lexer set, paper, colour and font come from its styles, which applySettings() has
        // filled; only plain text needs them on the editor itself.
        if (!FEditor->lexer()) {
            FEditor->setPaper(colorToQColor(s.Background));
            FEditor->setColor(colorToQColor(s.Font.Color));
            FEditor->setFont(s.Font.toQFont());
        }
        FEditor->setCaretLineVisible(true);
        FEditor->setCaretLineBackgroundColor(colorToQColor(s.ActiveLine));
        FEditor->setSelectionForegroundColor(colorToQColor(s.SelectedForeground));
        FEditor->setSelectionBackgroundColor(colorToQColor(s.SelectedBackground));
        // The extra spacing is split above and below the text, and the subtraction gives the odd
        // pixel to the lower part: 3 becomes 1 above and 2 below, so the sum stays exact.
        send(FEditor, QsciBase::SCI_SETEXTRAASCENT, s.ExtraLineSpacing / 2);
        send(FEditor, QsciBase::SCI_SETEXTRADESCENT, s.ExtraLineSpacing - s.ExtraLineSpacing / 2);
        // The scroll width has to be positive, so a zero or negative setting becomes 1.
        send(FEditor, QsciBase::SCI_SETSCROLLWIDTH, std::max(1, s.MaxScrollWidth));
        FEditor->setTabWidth(s.TabWidth);
        FEditor->setEdgeMode(QsciScintilla::EdgeLine);
        FEditor->setEdgeColumn(s.RightEdgePosition);
        FEditor->setEdgeColor(colorToQColor(s.RightEdgeColor));
    }
    // Runs without editor settings too, since the line numbers can be switched independently of
    // them.
    applyGutter();
}

void TovkSynEditWrapper::applyGutter()
{
    if (!FHasEditorSettings) {
        FEditor->setMarginLineNumbers(0, FShowLineNumbers);
        // Without settings the margin is as wide as five digits, or closed by an empty text.
        FEditor->setMarginWidth(0, FShowLineNumbers ? QStringLiteral("00000") : QString());
        return;
    }
    const TSynEditorSettings &s = FEditorSettings;
    // The settings and the control's own switch must all agree before line numbers appear.
    const bool numbers = s.GutterVisible && s.GutterShowLineNumbers && FShowLineNumbers;
    const QFont font = s.GutterFont.toQFont();
    FEditor->setMarginsFont(font);
    FEditor->setMarginsBackgroundColor(colorToQColor(s.GutterColor));
    FEditor->setMarginsForegroundColor(colorToQColor(s.GutterFont.Color));
    FEditor->setMarginLineNumbers(0, numbers);
    // Measures a row of zeros in the gutter font, at least one. With 4 digits of 7 pixels and
    // offsets of 4 and 2, the margin becomes 28 + 4 + 2 = 34 pixels wide.
    const int digits = QFontMetrics(font).horizontalAdvance(QString(std::max(1, s.GutterDigitCount), u'0'));
    FEditor->setMarginWidth(0, numbers ? digits + s.GutterLeftOffset + s.GutterRightOffset : 0);
    // The symbol margin follows the gutter alone and stays when only the line numbers are off.
    FEditor->setMarginWidth(1, s.GutterVisible ? kSymbolMarginWidth : 0);
}
