#pragma once

#include <QString>

// The lexical pieces of SQL text that may hide parameter markers and statement
// terminators: string literals ('...', q'{...}'), quoted names ("...") and
// comments (-- to the end of the line, /* ... */).
namespace zv::fb::sqllexer {

enum class Skip { None, Done, Unterminated };

// When a literal, quoted name or comment starts at pos, moves pos past its end
// and answers Done (Unterminated, with pos at the text's end, when it does not
// end). Otherwise leaves pos alone and answers None.
Skip skipQuotedOrComment(const QString& sql, qsizetype& pos);

// True when pos starts a comment (and not a literal).
bool isCommentStart(const QString& sql, qsizetype pos);

// True for the characters of an unquoted name after its first: letters, digits, _ and $.
bool isNameChar(QChar ch);

// True for a name that needs no quotes: a letter, then letters, digits, _ and $.
bool isPlainIdentifier(const QString& text);

// sql without its comments and with runs of blanks made one blank: what a
// statement's leading keywords are read from.
QString withoutComments(const QString& sql);

// text as an SQL string literal: in apostrophes, each apostrophe of its own
// doubled ("it's" -> "'it''s'"). The one way typed text goes into SQL text.
QString stringLiteral(QStringView text);
// text with each apostrophe doubled, for a literal whose quotes stand elsewhere.
QString doubledQuotes(QStringView text);

// text as part of a LIKE pattern that matches it as typed: "%", "_" and the
// escape sign "\" each get an escape sign before them. The pattern is then
// followed by likeEscapeClause(). The one way typed text goes into a pattern.
QString likeEscaped(QStringView text);
// " ESCAPE '\'": what follows a LIKE pattern that holds likeEscaped text.
QString likeEscapeClause();

// What a statement does, for error reports: its verb and table ("INSERT INTO
// HESAP", "SELECT FROM ISLEM", "UPDATE ISLEM", "DELETE FROM ISLEM", "EXECUTE
// PROCEDURE X"), or else its first line (at most 120 characters).
QString summary(const QString& sql);

} // namespace zv::fb::sqllexer
