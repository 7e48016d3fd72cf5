/*
 * Keeps the run's language in one file-local variable that each In call reads when it is called,
 * so SetLanguage must come before any message is made; In with arguments and Fill both substitute
 * through msg::Fill.
 */
#include "cli/usage_texts.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/messages.h"

namespace dovrin::cli::text {
namespace {

// One run, one language: set before any message is made.
TLanguage g_language = TLanguage::kEnglish;

}  // namespace

void SetLanguage(TLanguage language) { g_language = language; }

TLanguage Language() { return g_language; }

std::string_view In(const TText& t) { return t.In(g_language); }

std::string In(const TText& t, std::initializer_list<std::string_view> args) {
  return msg::Fill(t.In(g_language), args);
}

std::string Fill(std::string_view pattern,
                 std::initializer_list<std::string_view> args) {
  // The pattern is used as given, so the run's language plays no part here.
  return msg::Fill(pattern, args);
}

}  // namespace dovrin::cli::text
