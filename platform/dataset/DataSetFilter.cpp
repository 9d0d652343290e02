/*
 * Compiles filter text into a RowPredicate that tests one row's value list. The text is first
 * split into tokens, ending with an End token, and then parsed by recursive descent, where OR
 * binds loosest, then AND, then NOT, then a parenthesised group or a single condition. Each rule
 * returns a closure that combines its parts' closures. Field names become column indexes and
 * literals are coerced to their column's type during parsing, so every error in the text is thrown
 * as a DataSetError from compileFilter and none is thrown while rows are tested.
 */
#include "DataSetFilter.h"

#include "DataSetError.h"
#include "FieldValue.h"

namespace leaf {

namespace {

// The End kind marks the token added after the last real token.
struct Token {
    enum Kind { End, Word, Quoted, Number, Op, Open, Close } kind = End;
    QString text;
    bool bracketed = false;   // [name]: never a keyword
};

// The parser holds a reference to the column list while it parses, but the predicates it returns
// capture only column indexes and literal values.
class FilterParser {
public:
    FilterParser(const QString &text, const QList<Column> &columns) : m_text(text), m_columns(columns)
    {
        tokenize();
    }

    RowPredicate parse()
    {
        RowPredicate p = parseOr();
        if (peek().kind != Token::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(peek().text));
        return p;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw DataSetError(QStringLiteral("Filter \"%1\": %2").arg(m_text, what));
    }

    // Any character above 0x7f counts as part of a word.
    static bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() > 0x7f; }

    void tokenize()
    {
        const QString &s = m_text;
        qsizetype i = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            if (c.isSpace()) { ++i; continue; }
            Token t;
            // Inside quotes, two quotes in a row stand for one quote, so 'O''Brien' gives O'Brien.
            if (c == u'\'') {
                t.kind = Token::Quoted;
                ++i;
                for (;;) {
                    if (i >= s.size())
                        fail(QStringLiteral("unterminated quoted text"));
                    if (s[i] == u'\'') {
                        if (i + 1 < s.size() && s[i + 1] == u'\'') { t.text += u'\''; i += 2; continue; }
                        ++i;
                        break;
                    }
                    t.text += s[i++];
                }
            } else if (c == u'[') {
                // A bracketed name takes everything up to the next ']', spaces included, and a ']'
                // cannot appear inside it.
                const qsizetype close = s.indexOf(u']', i);
                if (close < 0)
                    fail(QStringLiteral("unterminated [field name]"));
                t.kind = Token::Word;
                t.text = s.mid(i + 1, close - i - 1);
                t.bracketed = true;
                i = close + 1;
            } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < s.size() && (s[i + 1].isDigit() || s[i + 1] == u'.'))) {
                t.kind = Token::Number;
                t.text += s[i++];
                while (i < s.size() && (s[i].isDigit() || s[i] == u'.'))
                    t.text += s[i++];
            } else if (isWordChar(c)) {
                t.kind = Token::Word;
                while (i < s.size() && isWordChar(s[i]))
                    t.text += s[i++];
            } else if (c == u'(' || c == u')') {
                t.kind = c == u'(' ? Token::Open : Token::Close;
                t.text = c;
                ++i;
            } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
                t.kind = Token::Op;
                t.text = c;
                ++i;
                // An operator is one of '=', '<', '>' or '!', optionally followed by '='; "<>" is
                // also accepted. So "==" becomes a single token and is rejected later as an
                // unknown operator.
                if (i < s.size() && (s[i] == u'=' || (c == u'<' && s[i] == u'>')))
                    t.text += s[i++];
                if (t.text == u"!")
                    fail(QStringLiteral("unknown operator \"!\""));
            } else {
                fail(QStringLiteral("unexpected \"%1\"").arg(c));
            }
            m_tokens.append(t);
        }
        // The final End token means peek can always look one token ahead. Each rule that takes End
        // fails at once.
        m_tokens.append(Token{});
    }

    const Token &peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    bool isKeyword(const Token &t, const char *word) const
    {
        // Keywords match ignoring case, and a bracketed word is never a keyword, so [and] is a
        // field name.
        return t.kind == Token::Word && !t.bracketed && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool takeKeyword(const char *word)
    {
        if (!isKeyword(peek(), word))
            return false;
        ++m_pos;
        return true;
    }

    RowPredicate parseOr()
    {
        RowPredicate left = parseAnd();
        // Repeated ORs build a left-nested chain of closures.
        while (takeKeyword("or")) {
            RowPredicate right = parseAnd();
            left = [left, right](const QVariantList &v) { return left(v) || right(v); };
        }
        return left;
    }

    RowPredicate parseAnd()
    {
        RowPredicate left = parseNot();
        while (takeKeyword("and")) {
            RowPredicate right = parseNot();
            left = [left, right](const QVariantList &v) { return left(v) && right(v); };
        }
        return left;
    }

    RowPredicate parseNot()
    {
        // NOT applies to the result of parseNot, so "not not a = 1" is accepted.
        if (takeKeyword("not")) {
            RowPredicate inner = parseNot();
            return [inner](const QVariantList &v) { return !inner(v); };
        }
        if (peek().kind == Token::Open) {
            take();
            RowPredicate inner = parseOr();
            if (take().kind != Token::Close)
                fail(QStringLiteral("missing \")\""));
            return inner;
        }
        return parseCondition();
    }

    int fieldIndex(const Token &t) const
    {
        // Columns are matched ignoring case, and the first match wins.
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].name.compare(t.text, Qt::CaseInsensitive) == 0)
                return i;
        fail(QStringLiteral("field \"%1\" not found").arg(t.text));
    }

    QVariant readLiteral(const QVariant &literal, int column) const
    {
        QVariant value;
        // Literals are coerced to the left-hand field's type at compile time, so a quoted '12'
        // works against an integer field.
        if (!coerceValue(literal, m_columns[column].type, &value))
            fail(QStringLiteral("\"%1\" cannot be read as %2 for field \"%3\"")
                     .arg(literal.toString(), fieldTypeName(m_columns[column].type), m_columns[column].name));
        return value;
    }

    RowPredicate parseCondition()
    {
        const Token fieldToken = take();
        if (fieldToken.kind != Token::Word)
            fail(fieldToken.kind == Token::End ? QStringLiteral("a condition is missing")
                                               : QStringLiteral("expected a field name, found \"%1\"").arg(fieldToken.text));
        const int column = fieldIndex(fieldToken);

        if (takeKeyword("is")) {
            const bool negate = takeKeyword("not");
            if (!takeKeyword("null"))
                fail(QStringLiteral("expected NULL after IS"));
            // IS NULL is true when the value is null; IS NOT NULL inverts that.
            return [column, negate](const QVariantList &v) { return isNull(v.value(column)) != negate; };
        }

        const Token op = take();
        if (op.kind != Token::Op)
            fail(QStringLiteral("expected a comparison after \"%1\"").arg(fieldToken.text));

        const Token operand = take();
        std::function<QVariant(const QVariantList &)> right;
        switch (operand.kind) {
        case Token::Quoted:
        case Token::Number: {
            const QVariant literal = readLiteral(operand.text, column);
            right = [literal](const QVariantList &) { return literal; };
            break;
        }
        case Token::Word: {
            if (isKeyword(operand, "null")) {
                // NULL compares against an empty QVariant. With <, <=, > or >= such a condition is
                // always false.
                right = [](const QVariantList &) { return QVariant(); };
            } else if (isKeyword(operand, "true") || isKeyword(operand, "false")) {
                // TRUE and FALSE are coerced to the field's type like any other literal.
                const QVariant literal = readLiteral(isKeyword(operand, "true"), column);
                right = [literal](const QVariantList &) { return literal; };
            } else {
                const int other = fieldIndex(operand);
                // A field on the right is read from the same row each time, without coercion.
                right = [other](const QVariantList &v) { return v.value(other); };
            }
            break;
        }
        default:
            fail(QStringLiteral("expected a value after \"%1\"").arg(op.text));
        }

        const QString o = op.text;
        // For <, <=, > and >=, a null on either side makes the condition false. Equality tests go
        // straight to fieldvalue::compare.
        const bool ordering = o != u"=" && o != u"<>" && o != u"!=";
        std::function<bool(int)> test;
        if (o == u"=") test = [](int c) { return c == 0; };
        else if (o == u"<>" || o == u"!=") test = [](int c) { return c != 0; };
        else if (o == u"<") test = [](int c) { return c < 0; };
        else if (o == u"<=") test = [](int c) { return c <= 0; };
        else if (o == u">") test = [](int c) { return c > 0; };
        else if (o == u">=") test = [](int c) { return c >= 0; };
        else fail(QStringLiteral("unknown operator \"%1\"").arg(o));

        return [column, right, test, ordering](const QVariantList &v) {
            const QVariant a = v.value(column), b = right(v);
            if (ordering && (isNull(a) || isNull(b)))
                return false;
            return test(fieldvalue::compare(a, b));
        };
    }

    const QString m_text;
    const QList<Column> &m_columns;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
};

} // namespace

RowPredicate compileFilter(const QString &text, const QList<Column> &columns)
{
    // Blank text gives a predicate that accepts every row.
    if (text.trimmed().isEmpty())
        return [](const QVariantList &) { return true; };
    return FilterParser(text, columns).parse();
}

} // namespace leaf
