#pragma once

// The edit-mask engine of the masked edits, without a widget: a mask "mask;save-literals;blank" and the text typed
// into it. Mask characters: 0 a required digit, 9 an optional digit, # an optional digit or sign, L/l a required
// or optional letter, A/a a required or optional letter or digit, C/c a required or optional character; > upper
// case and < lower case from there on (<> neither), \ takes the next character as a literal, ! anywhere fills the
// value from the right. Every other character is a literal. The second field "0" keeps literals out of the value
// (any other or none keeps them), the third gives the blank character shown for an empty position ("_" without).
// Positions are cursor positions in the display text, 0 before its first character.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class EditMask {
public:
    // No mask: the engine has no positions and the edit takes free text.
    EditMask() = default;
    explicit EditMask(const QString &Mask);

    const QString &mask() const { return m_mask; }
    bool isMasked() const { return !m_slots.isEmpty(); }
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }
    bool rightAligned() const { return m_rightAligned; }
    int length() const { return int(m_slots.size()); }

    // Literals, the characters typed and the blank character for each empty position.
    QString displayText() const;
    // The display text of an empty value.
    QString emptyDisplayText() const;
    bool isEmpty() const;
    // Every required position is filled.
    bool isComplete() const;

    // The value: empty while nothing is typed; else an empty position is a blank and the blanks at the end (at the
    // start with !) are cut. With literals or without them.
    QString text(bool WithLiterals) const;
    // The text as the mask saves it.
    QString value() const { return text(m_saveLiterals); }
    // Fills the positions from a value, with or without its literals; characters that fit no position are
    // dropped, a blank leaves its position empty.
    void setValue(const QString &Value);
    void clear();
    // Puts every typed character through Convert (a case change); false when none changed.
    bool convertChars(QChar (*Convert)(QChar));

    // The keys. Each returns the cursor position afterwards; typeChar gives -1 for a character that no position
    // at or behind Position takes (nothing changes then).
    int typeChar(int Position, QChar Ch);
    int typeText(int Position, const QString &Text);
    int backspace(int Position);
    int deleteChar(int Position);
    // Empties the positions from Start up to End (not included).
    int clearRange(int Start, int End);
    // The first position at or behind Position that takes input; length() when none does.
    int inputPositionFrom(int Position) const;

private:
    enum class Kind { Literal, Digit, DigitOrSign, Letter, LetterOrDigit, AnyChar };
    enum class Case { Keep, Upper, Lower };
    struct Slot {
        Kind kind = Kind::Literal;
        QChar literal;
        bool required = false;
        Case letterCase = Case::Keep;
    };

    void parse(const QString &MaskField);
    bool takes(const Slot &Slot, QChar Ch) const;
    QChar converted(const Slot &Slot, QChar Ch) const;
    bool isLiteral(int Index) const { return m_slots.at(Index).kind == Kind::Literal; }
    int behindLiterals(int Index) const;
    void feed(const QString &Value);

    QString m_mask;
    QList<Slot> m_slots;
    QList<QChar> m_chars; // one per slot; null while empty
    bool m_saveLiterals = true;
    QChar m_blank = u'_';
    bool m_rightAligned = false;
};
