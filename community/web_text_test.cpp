/*
 * Runs one table of names through both escapers, covering markup, quotes, backslashes, control
 * bytes and IBM characters.
 */
#include "community/web_text.h"

#include <gtest/gtest.h>

namespace {

struct escape_case {
  const char* name;
  const char* json;
  const char* html;
};

TEST(WebText, HostileNamesAreEscaped) {
  const escape_case cases[] = {
      {"Rhea Tarn", "Rhea Tarn", "Rhea Tarn"},
      {"<script>alert(1)</script>", "\\u003cscript\\u003ealert(1)\\u003c/script\\u003e",
       "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"Bob \"the\" \\Ace", "Bob \\\"the\\\" \\\\Ace", "Bob &quot;the&quot; \\Ace"},
      {"O'Neil & Co", "O'Neil \\u0026 Co", "O&#39;Neil &amp; Co"},
      {"bell\a\nline\x7f", "bell??line?", "bell??line?"},
      {"\x82t\xe9", "\xc3\xa9t\xce\x98", "\xc3\xa9t\xce\x98"},
  };
  // In the last case byte 0x82 becomes é and 0xE9 becomes Θ, two UTF-8 bytes each, the same in
  // both forms.
  for (const escape_case& c : cases) {
    EXPECT_EQ(json_escaped(c.name), c.json) << c.name;
    EXPECT_EQ(html_escaped(c.name), c.html) << c.name;
  }
}

}  // namespace
