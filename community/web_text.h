#pragma once

#include <string>
#include <string_view>

// Names from the game files made safe for a web page: the IBM characters become UTF-8, control
// bytes become '?', and what would end a string or start markup is escaped.

// The inside of a JSON string, without the quotes; '<', '>' and '&' are escaped as well, so
// the text can sit inside a page's script.
std::string json_escaped(std::string_view text);
// Text for an HTML element or a quoted attribute.
std::string html_escaped(std::string_view text);
