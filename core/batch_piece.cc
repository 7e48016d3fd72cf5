/*
 * Builds the text a refusal shows. RefusalAt fills a TBatchRefusal and, unless the column falls in
 * a passphrase, escapes the rest of the line from that column through Escaped. Escaped shows code
 * page 932 characters as UTF-8, control bytes as \xHH, and cuts with an ellipsis after a count of
 * characters.
 */
#include "core/batch_piece.h"

#include <algorithm>
#include <cstdio>

#include "core/batch_format.h"
#include "text/lead_byte.h"
#include "text/utf8.h"

namespace dovrin {
namespace {

void AppendHex(std::string_view bytes, std::string* out) {
  for (unsigned char b : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out->append(hex);
  }
}

}  // namespace

std::string Escaped(std::string_view bytes, std::size_t max_chars,
                    Cp932Codec& codec) {
  std::string out, utf8;
  std::size_t chars = 0;
  // Counts characters, not bytes, and adds the ellipsis only when bytes remain after max_chars
  // characters.
  for (std::size_t i = 0; i < bytes.size(); ++chars) {
    if (chars == max_chars) {
      out.append("…");
      break;
    }
    const std::string_view c = bytes.substr(i, CharacterBytes(bytes.substr(i)));
    const auto b = static_cast<unsigned char>(c[0]);
    if (c.size() == 1 && b < 0x80) {
      if (IsControl(b)) {
        AppendHex(c, &out);
      } else {
        out.push_back(c[0]);
      }
    } else if (codec.ToUtf8(c, &utf8) && !utf8.empty() &&
               static_cast<unsigned char>(utf8[0]) != 0xC2) {
      // (U+0080 to U+00BF are no character a batch file should show.)
      out.append(utf8);
    } else {
      AppendHex(c, &out);
    }
    i += c.size();
  }
  return out;
}

std::string Utf8Piece(std::string_view s, std::size_t max_chars) {
  std::size_t i = 0;
  for (std::size_t chars = 0; i < s.size(); ++chars) {
    if (chars == max_chars) return std::string(s.substr(0, i)) + "…";
    // Takes at least one byte per step, so a byte that starts no UTF-8 character counts as one and
    // the loop ends.
    i += std::max<std::size_t>(1, Utf8CharLength(s.substr(i)));
  }
  return std::string(s);
}

bool ShowsPassphrase(std::string_view line, std::size_t column) {
  if (!batch::OpensPassphrase(line)) return false;
  const std::size_t close = line.find('"', batch::kPassphraseStart);
  // Column 3 is index 2; it shows the passphrase when the closing quote comes after it or is
  // missing.
  return column - 1 < (close == std::string_view::npos ? line.size() : close);
}

TBatchRefusal RefusalAt(std::string_view text, std::size_t number, bool at_end,
                        std::size_t column, TBatchExpected expected,
                        std::string_view detail, Cp932Codec& codec) {
  TBatchRefusal r;
  r.Line = number;
  r.Column = column;
  r.Expected = expected;
  r.AtEnd = at_end;
  if (ShowsPassphrase(text, column)) {
    r.Secret = true;
  } else if (column - 1 < text.size()) {
    r.Piece = Escaped(text.substr(column - 1), kPieceCharacters, codec);
  }
  // A limit of detail.size() characters never cuts the detail, since each character takes at least
  // one byte.
  r.Detail = Escaped(detail, detail.size(), codec);
  return r;
}

}  // namespace dovrin
