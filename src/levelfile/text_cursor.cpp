#include "levelfile/text_cursor.hpp"

#include "levelfile/notation_string.hpp"

void TextCursor::quoted_string(std::string& out) {
    // The literal ends where the lexer ends it: at the first unescaped quote,
    // and never across a line feed.
    const char* const body = p_ + 1;
    const char* q = body;
    bool escapes = false;
    for (;;) {
        while (q < end_ && !ends_string_run(*q)) ++q;
        if (q == end_) refuse();
        if (*q == '"') break;
        if (*q != '\\') refuse();  // a control byte or DEL
        if (q + 1 == end_ || q[1] == '\n') refuse();
        escapes = true;
        q += 2;
    }
    const std::string_view text(body, static_cast<std::size_t>(q - body));
    p_ = q + 1;
    if (!escapes) {
        out.assign(text);
        return;
    }
    if (decode_string_body(text, out)) refuse();
}

void TextCursor::multiline_string(std::string& out) {
    // Lines of `\\` text joined by line feeds, taken as written; spacing and
    // comments between two lines do not end the string.
    out.clear();
    bool first = true;
    while (end_ - p_ >= 2 && p_[0] == '\\' && p_[1] == '\\') {
        const char* const begin = p_ + 2;
        const void* nl = std::memchr(begin, '\n', static_cast<std::size_t>(end_ - begin));
        const char* const line_end = nl != nullptr ? static_cast<const char*>(nl) : end_;
        const char* content_end = line_end;
        if (content_end > begin && content_end[-1] == '\r') --content_end;  // CRLF files
        if (!first) out.push_back('\n');
        first = false;
        out.append(begin, content_end);
        p_ = line_end;
        skip_space();
    }
    if (first) refuse();  // a lone backslash
}
