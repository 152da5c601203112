#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "door/messages/message_base.h"
#include "door/messages/message_files.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// The message base lives in a directory of its own, removed when the fuzzer ends.
const std::string& base_stem() {
  static const std::string stem = [] {
    char pattern[] = "/tmp/vl-messages-XXXXXX";
    require(::mkdtemp(pattern) != nullptr);
    static const std::string directory = pattern;
    std::atexit([] { std::filesystem::remove_all(directory); });
    return directory + "/VLMsgs";
  }();
  return stem;
}

void write_text_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  require(file != nullptr);
  require(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);
}

}  // namespace

// The first byte chooses the base's lines per message; the rest is a message text file as
// another node (or a damaged disk) left it. Loading takes at most the buffer, tidying keeps
// its length inside it and is stable, and what is stored loads back as it was.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int lines = 10 + data[0] % 91;
  static MessageBase base;
  if (base.text_size != lines * message_line_width) {
    message_base_free(base);
    base = MessageBase{};
    base.stem = base_stem().c_str();
    base.max = 4;
    base.text_size = static_cast<std::uint16_t>(lines * message_line_width);
    message_base_init(base);
  }
  write_text_file(base_stem() + ".1", data + 1, size - 1);
  load_message_text(base, 1);
  const std::size_t length = tidy_text(base.text, base.text_size);
  require(length >= 2 && length <= base.text_size);
  const std::vector<char> tidied(base.text, base.text + base.text_size);
  require(tidy_text(base.text, base.text_size) == length);
  require(std::memcmp(base.text, tidied.data(), tidied.size()) == 0);
  store_message_text(base, 1);
  std::memset(base.text, 'x', base.text_size);
  load_message_text(base, 1);
  require(std::memcmp(base.text, tidied.data(), tidied.size()) == 0);
  return 0;
}
