/*
 * Keeps a mask as a list of slots beside an equally long list of typed characters, and builds the
 * display text and the value from the two. The constructor splits the mask string, parse makes the
 * slots, and only then is the character list sized. A cursor position is the index of the slot
 * behind it, so both lists must keep the same length and order. An empty position holds a null
 * QChar, and so does every literal slot. Keys change single positions, while setValue refills them
 * all through feed.
 */
#include "lib/controls/EditMask.h"

#include <algorithm>

namespace {

bool isAsciiDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The end of the mask field: the first ";" that no backslash escapes.
qsizetype maskFieldEnd(const QString &Mask)
{
    // An escaped character is stepped over together with its backslash: in "00\;00;0" the field
    // ends at index 6, not at 3.
    for (qsizetype i = 0; i < Mask.size(); ++i) {
        if (Mask.at(i) == u'\\')
            ++i;
        else if (Mask.at(i) == u';')
            return i;
    }
    return Mask.size();
}

} // namespace

EditMask::EditMask(const QString &Mask)
    : m_mask(Mask)
{
    const qsizetype end = maskFieldEnd(Mask);
    const QStringList options = Mask.mid(end + 1).split(u';');
    // Missing fields read as empty strings and leave the defaults. "00.00;0;*" drops the literals
    // from the value and shows "*" for empty positions.
    if (end < Mask.size()) {
        m_saveLiterals = !options.value(0).startsWith(u'0');
        if (!options.value(1).isEmpty())
            m_blank = options.value(1).at(0);
    }
    parse(Mask.left(end));
    m_chars.fill(QChar(), m_slots.size());
}

void EditMask::parse(const QString &MaskField)
{
    Case letterCase = Case::Keep;
    for (qsizetype i = 0; i < MaskField.size(); ++i) {
        const QChar ch = MaskField.at(i);
        const QChar next = i + 1 < MaskField.size() ? MaskField.at(i + 1) : QChar();
        Slot slot;
        slot.letterCase = letterCase;
        switch (ch.unicode()) {
        case u'!':
            m_rightAligned = true;
            continue;
        case u'>':
        case u'<': {
            // "<>" and "><" both end the conversion, and the second sign is consumed with the
            // first. The case applies to the slots that follow, not to earlier ones.
            const bool both = next == (ch == u'>' ? u'<' : u'>');
            letterCase = both ? Case::Keep : (ch == u'>' ? Case::Upper : Case::Lower);
            i += both ? 1 : 0;
            continue;
        }
        case u'\\':
            // A backslash at the very end has nothing to escape and adds no slot.
            if (next.isNull())
                continue;
            slot.literal = next;
            ++i;
            break;
        case u'0':
        case u'9':
            slot.kind = Kind::Digit;
            break;
        case u'#':
            slot.kind = Kind::DigitOrSign;
            break;
        case u'L':
        case u'l':
            slot.kind = Kind::Letter;
            break;
        case u'A':
        case u'a':
            slot.kind = Kind::LetterOrDigit;
            break;
        case u'C':
        case u'c':
            slot.kind = Kind::AnyChar;
            break;
        default:
            slot.literal = ch;
        }
        // Judged by the mask character itself: for "\0" that is the backslash, so the literal 0 is
        // not required. No literal slot is, which lets isComplete pass over them without asking.
        slot.required = ch == u'0' || ch == u'L' || ch == u'A' || ch == u'C';
        if (slot.kind == Kind::Literal && slot.literal.isNull())
            continue;
        m_slots.append(slot);
    }
}

bool EditMask::takes(const Slot &Slot, QChar Ch) const
{
    switch (Slot.kind) {
    case Kind::Digit:
        return isAsciiDigit(Ch);
    case Kind::DigitOrSign:
        // A sign is accepted at any such position, not just at the first.
        return isAsciiDigit(Ch) || Ch == u'+' || Ch == u'-';
    case Kind::Letter:
        return Ch.isLetter();
    case Kind::LetterOrDigit:
        return Ch.isLetter() || isAsciiDigit(Ch);
    case Kind::AnyChar:
        return Ch.isPrint();
    case Kind::Literal:
        break;
    }
    return false;
}

QChar EditMask::converted(const Slot &Slot, QChar Ch) const
{
    if (Slot.letterCase == Case::Upper)
        return Ch.toUpper();
    if (Slot.letterCase == Case::Lower)
        return Ch.toLower();
    return Ch;
}

QString EditMask::displayText() const
{
    QString text;
    text.reserve(m_slots.size());
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (isLiteral(int(i)))
            text += m_slots.at(i).literal;
        else
            text += m_chars.at(i).isNull() ? m_blank : m_chars.at(i);
    }
    return text;
}

QString EditMask::emptyDisplayText() const
{
    // Cleared on a copy, so the value being edited stays.
    EditMask empty(*this);
    empty.clear();
    return empty.displayText();
}

bool EditMask::isEmpty() const
{
    return std::all_of(m_chars.cbegin(), m_chars.cend(), [](QChar ch) { return ch.isNull(); });
}

bool EditMask::isComplete() const
{
    for (qsizetype i = 0; i < m_slots.size(); ++i)
        if (m_slots.at(i).required && m_chars.at(i).isNull())
            return false;
    return true;
}

QString EditMask::text(bool WithLiterals) const
{
    if (isEmpty())
        return QString();
    QString text;
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (!isLiteral(int(i)))
            text += m_chars.at(i).isNull() ? QChar(u' ') : m_chars.at(i);
        else if (WithLiterals)
            text += m_slots.at(i).literal;
    }
    // An optional position left empty is no part of the value at the open end.
    if (m_rightAligned) {
        while (text.startsWith(u' '))
            text.remove(0, 1);
    } else {
        // Only the open end is cut. With "12" typed into "00.00.0000", the text "12.  .    "
        // becomes "12.  .": the blanks before the last dot stay and hold the place of the month.
        while (text.endsWith(u' '))
            text.chop(1);
    }
    return text;
}

void EditMask::clear()
{
    m_chars.fill(QChar());
}

bool EditMask::convertChars(QChar (*Convert)(QChar))
{
    bool changed = false;
    for (QChar &ch : m_chars) {
        // Empty positions must stay null, or they would count as typed. The result is not checked
        // against the slot, so Convert has to return a character that the slot still takes.
        const QChar converted = ch.isNull() ? ch : Convert(ch);
        changed = changed || converted != ch;
        ch = converted;
    }
    return changed;
}

void EditMask::setValue(const QString &Value)
{
    clear();
    if (!isMasked())
        return;
    // Filling from the right is filling from the left with everything reversed. For "!999" and
    // "12", feed places 2 and then 1, and turning the characters back gives "_12". They need no
    // reversal beforehand, being all null after clear.
    if (m_rightAligned) {
        QString reversed = Value;
        std::reverse(reversed.begin(), reversed.end());
        std::reverse(m_slots.begin(), m_slots.end());
        feed(reversed);
        std::reverse(m_slots.begin(), m_slots.end());
        std::reverse(m_chars.begin(), m_chars.end());
    } else {
        feed(Value);
    }
}

// Walks the value and the slots together; the caller reverses both for a mask filled from the right.
void EditMask::feed(const QString &Value)
{
    qsizetype slot = 0;
    for (const QChar ch : Value) {
        bool literalTyped = false;
        // A character equal to a literal is used up by it only if the mask saves literals. With
        // "\900;0" the value "95" therefore puts 9 and 5 into the two digit positions instead of
        // losing the 9 to the literal.
        while (slot < m_slots.size() && isLiteral(int(slot))) {
            literalTyped = m_saveLiterals && m_slots.at(slot).literal == ch;
            ++slot;
            if (literalTyped)
                break;
        }
        if (literalTyped)
            continue;
        if (slot >= m_slots.size())
            break;
        // The counterpart of text(), which writes a blank for an empty position: "12. 3" comes
        // back as "12._3" in the mask "00.00". A character that does not fit is dropped and the
        // slot waits for the next one.
        if (ch == u' ') {
            ++slot;
        } else if (takes(m_slots.at(slot), ch)) {
            m_chars[slot] = converted(m_slots.at(slot), ch);
            ++slot;
        }
    }
}

int EditMask::behindLiterals(int Index) const
{
    while (Index < length() && isLiteral(Index))
        ++Index;
    return Index;
}

int EditMask::inputPositionFrom(int Position) const
{
    return behindLiterals(std::max(0, Position));
}

int EditMask::typeChar(int Position, QChar Ch)
{
    int slot = std::max(0, Position);
    // A literal typed where it stands moves over it.
    for (int i = slot; i < length() && isLiteral(i); ++i)
        if (m_slots.at(i).literal == Ch)
            return behindLiterals(i + 1);
    slot = behindLiterals(slot);
    // Just the first input position is tried; a character it refuses is not offered to later ones.
    if (slot >= length() || !takes(m_slots.at(slot), Ch))
        return -1;
    m_chars[slot] = converted(m_slots.at(slot), Ch);
    return behindLiterals(slot + 1);
}

int EditMask::typeText(int Position, const QString &Text)
{
    for (const QChar ch : Text) {
        // Refused characters are skipped and the rest goes on. Pasting "12.34" into "00.00" works
        // because the cursor is already behind the dot after the 2, so the typed dot is refused
        // and 3 lands at position 3.
        const int next = typeChar(Position, ch);
        if (next >= 0)
            Position = next;
    }
    return Position;
}

int EditMask::backspace(int Position)
{
    // Literals to the left are jumped over: at position 3 of "00.00" the digit at 1 is emptied and
    // the cursor goes there. Characters further right do not move up.
    for (int i = std::min(Position, length()) - 1; i >= 0; --i) {
        if (!isLiteral(i)) {
            m_chars[i] = QChar();
            return i;
        }
    }
    return Position;
}

int EditMask::deleteChar(int Position)
{
    const int slot = behindLiterals(std::max(0, Position));
    if (slot < length())
        m_chars[slot] = QChar();
    // The cursor stays put even when literals were skipped to find the position to empty.
    return Position;
}

int EditMask::clearRange(int Start, int End)
{
    // Both ends are clamped to the mask, so a selection reaching beyond it does no harm; Start is
    // returned as given.
    for (int i = std::max(0, Start); i < std::min(End, length()); ++i)
        m_chars[i] = QChar();
    return Start;
}
