/*
 * Rewrites SQL for the server in one pass over its UTF-8 bytes. step() looks at the byte at at_,
 * passes quotes, comments and dollar bodies to copiers, parameters to parameter() and letters to
 * word(), and moves at_ on, which is what ends the loop in run(). Output gathers in out_ until a
 * semicolon or the end of the input, where finish() moves it to done_ and resets what belongs to
 * one statement. words_ goes on gathering over the whole text, for hasWord().
 */
#include "data/PgDialect.h"

#include <QHash>
#include <QSet>
#include <cctype>

namespace pg_dialect {

namespace {

// Bytes from 0x80 up count as letters, so a name with UTF-8 letters stays one word instead of
// breaking in the middle of a character.
bool identStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool identChar(char c) {
    return identStart(c) || (c >= '0' && c <= '9');
}

class Scanner {
  public:
    explicit Scanner(const QByteArray& in) : in_(in) {}

    const QSet<QByteArray>& words() const { return words_; }

    std::vector<Statement> run() {
        while (at_ < in_.size())
            step();
        finish();
        return done_;
    }

  private:
    char peek(qsizetype ahead = 0) const {
        return at_ + ahead < in_.size() ? in_[at_ + ahead] : '\0';
    }

    // Copies a quoted run (string, quoted name) through its closing quote;
    // a doubled quote stays inside.
    void copyQuoted(char quote) {
        out_ += in_[at_++];
        while (at_ < in_.size()) {
            const char c = in_[at_++];
            out_ += c;
            if (c == quote) {
                if (peek() == quote) {
                    out_ += in_[at_++];
                    continue;
                }
                return;
            }
        }
    }

    void copyUntil(const char* end) {
        const qsizetype stop = in_.indexOf(end, at_);
        const qsizetype to = stop < 0 ? in_.size() : stop + qsizetype(qstrlen(end));
        out_ += in_.mid(at_, to - at_);
        at_ = to;
    }

    // A dollar-quoted body ($$...$$ or $tag$...$tag$) is copied whole.
    bool copyDollarQuoted() {
        qsizetype end = at_ + 1;
        while (end < in_.size() && identChar(in_[end]))
            ++end;
        // In $1 or after a lone dollar sign no second dollar closes the tag; nothing is consumed
        // then, and step() copies the sign as plain text.
        if (end >= in_.size() || in_[end] != '$')
            return false;
        // The tag keeps both dollar signs, so the search stops only at the same tag and a
        // different one inside the body does not end it.
        const QByteArray tag = in_.mid(at_, end - at_ + 1);
        const qsizetype close = in_.indexOf(tag, end + 1);
        const qsizetype to = close < 0 ? in_.size() : close + tag.size();
        out_ += in_.mid(at_, to - at_);
        at_ = to;
        return true;
    }

    qsizetype skipSpace(qsizetype from) const {
        while (from < in_.size() &&
               (in_[from] == ' ' || in_[from] == '\n' || in_[from] == '\t' || in_[from] == '\r'))
            ++from;
        return from;
    }

    // Whether the call whose "(" is at `open` passes more than one argument.
    bool severalArguments(qsizetype open) const {
        // Only a comma at depth 1 separates arguments of this call: max(a, 0) gives true, while
        // max(coalesce(a, 0)) meets its comma at depth 2 and gives false, so the aggregate keeps
        // its name.
        int depth = 0;
        for (qsizetype i = open; i < in_.size(); ++i) {
            const char c = in_[i];
            if (c == '\'' || c == '"') {
                const qsizetype close = in_.indexOf(c, i + 1);
                if (close < 0)
                    return false;
                // A doubled quote reads here as two runs end to end, so 'a'', b' still hides its
                // comma.
                i = close;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (--depth == 0)
                    return false;
            } else if (c == ',' && depth == 1) {
                return true;
            }
        }
        return false;
    }

    // main and temp count only with the dot directly after them, while a function name may have
    // space before its parenthesis. A word that fits no case comes back with its own capitals.
    QByteArray respelled(const QByteArray& word, qsizetype after) const {
        const QByteArray lower = word.toLower();
        const bool dotted = after < in_.size() && in_[after] == '.';
        const qsizetype next = skipSpace(after);
        const bool call = next < in_.size() && in_[next] == '(';
        if (dotted && lower == "main")
            return "public";
        if (dotted && lower == "temp")
            return "pg_temp";
        if (call && lower == "total")
            return "sum";
        if (call && lower == "ifnull")
            return "coalesce";
        if (call && (lower == "max" || lower == "min") && severalArguments(next))
            return lower == "max" ? "greatest" : "least";
        if (lower == "like" && !previousIsDot_)
            return "ILIKE";
        return word;
    }

    void word() {
        const qsizetype start = at_;
        while (at_ < in_.size() && identChar(in_[at_]))
            ++at_;
        const QByteArray found = in_.mid(start, at_ - start);
        // Recorded as the source spells it, before respelling: LIKE is found as like, not as
        // ilike.
        words_.insert(found.toLower());
        out_ += respelled(found, at_);
        previousIsDot_ = false;
    }

    // A name met again takes its earlier number: a=:x OR b=:y OR c=:x becomes a=$1 OR b=$2 OR
    // c=$1, with the names :x and :y.
    void parameter() {
        const qsizetype start = at_++;
        while (at_ < in_.size() && identChar(in_[at_]))
            ++at_;
        const QString name = QString::fromUtf8(in_.mid(start, at_ - start));
        auto found = numbers_.constFind(name);
        if (found == numbers_.cend()) {
            current_.names.push_back(name);
            found = numbers_.insert(name, int(current_.names.size()));
        }
        out_ += '$' + QByteArray::number(*found);
    }

    void step() {
        const char c = in_[at_];
        const bool comment = (c == '-' && peek(1) == '-') || (c == '/' && peek(1) == '*');
        if (!comment && c != ';' && !std::isspace(static_cast<unsigned char>(c)))
            code_ = true;
        if (c == '\'' || c == '"') {
            copyQuoted(c);
        } else if (c == '-' && peek(1) == '-') {
            copyUntil("\n");
        } else if (c == '/' && peek(1) == '*') {
            copyUntil("*/");
        } else if (c == '$' && copyDollarQuoted()) {
        } else if (c == ':' && peek(1) == ':') {
            // A cast is taken as a pair; otherwise the second colon of x::text would start a
            // parameter named :text.
            out_ += "::";
            at_ += 2;
        } else if (c == ':' && identStart(peek(1))) {
            parameter();
        } else if (identStart(c)) {
            word();
            return;
        } else if (c == ';') {
            ++at_;
            finish();
        } else {
            out_ += c;
            ++at_;
        }
        previousIsDot_ = c == '.';
    }

    // A statement of nothing but comments is no statement, as the embedded
    // store reads it; the server would answer it with an empty result.
    void finish() {
        if (code_) {
            current_.text = out_.trimmed();
            done_.push_back(std::move(current_));
        }
        // Numbers start again with each statement, so the first parameter after a semicolon is $1
        // once more.
        current_ = {};
        numbers_.clear();
        out_.clear();
        code_ = false;
    }

    // Only a reference: the bytes must outlive the scanner, so both callers keep them in a local.
    const QByteArray& in_;
    qsizetype at_ = 0;
    QByteArray out_;
    Statement current_;
    QHash<QString, int> numbers_;
    bool previousIsDot_ = false;
    bool code_ = false;
    std::vector<Statement> done_;
    QSet<QByteArray> words_;
};

}  // namespace

std::vector<Statement> translate(const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    return Scanner(utf8).run();
}

// Runs the whole translation for its words alone, which are complete only after run(). Parameter
// names are not among them.
bool hasWord(const QString& sql, const QByteArray& word) {
    const QByteArray utf8 = sql.toUtf8();
    Scanner scanner(utf8);
    scanner.run();
    return scanner.words().contains(word);
}

}  // namespace pg_dialect
