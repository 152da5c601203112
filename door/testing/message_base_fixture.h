/*
 * Gives message tests a store on disk to work with. The constructor makes the directory and
 * initialises the base; a test calls open_base itself. Messages then go in through store, which
 * takes a header from one of the addressing helpers, and live_numbers and files_in show what is
 * left in the index and on disk. The public base is shared by the helpers and the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "door/messages/message_base.h"
#include "door/messages/message_files.h"
#include "tests/support/scratch_dir.h"

// A fresh message base "messages\VLMsgs" of 100 entries of 50 lines in a scratch directory,
// the way the game sets it up, with helpers to fill and inspect it.
class message_store {
 public:
  // dir_ is a member, so it is built before this body creates MESSAGES, and it goes away after the
  // destructor's body has freed the base.
  message_store() {
    std::filesystem::create_directory("MESSAGES");
    use_max(100);
  }
  ~message_store() { message_base_free(base); }
  message_store(const message_store&) = delete;
  message_store& operator=(const message_store&) = delete;

  static MessageBase settings(std::uint16_t max) {
    MessageBase described;
    described.stem = "messages\\VLMsgs";
    described.max = max;
    described.text_size = 50 * 80;
    described.title = "M E S S A G E   V I E W E R";
    return described;
  }
  void use_max(std::uint16_t max) {
    // Frees what the old base holds before the assignment overwrites it, so a test may change the
    // maximum halfway.
    message_base_free(base);
    base = settings(max);
    message_base_init(base);
  }
  void open_base() { open_message_base(base); }

  static message_header addressed(int to, int to_kind) {
    message_header header;
    header.to = static_cast<std::int16_t>(to);
    header.to_kind = static_cast<std::int16_t>(to_kind);
    return header;
  }
  static message_header to_player(int slot) { return addressed(slot, 0); }
  static message_header to_all() { return addressed(-1, 1); }
  static message_header to_team(int team) { return addressed(team, 2); }
  static std::string text_of(int node, int i) {
    return "node " + std::to_string(node) + " message " + std::to_string(i);
  }

  void store(const message_header& header, std::initializer_list<std::string> lines) {
    // Without this, lines of a longer earlier message could stay behind the new ones.
    clear_message_text();
    int line = 0;
    for (const std::string& text : lines) set_message_line(line++, text.c_str());
    write_message(false, header);
  }
  std::vector<std::uint32_t> live_numbers() const {
    std::vector<std::uint32_t> numbers;
    // Stops at the first entry whose slot is 0, so entries behind such a gap are not listed.
    for (int i = 0; i < base.max && base.index[i].slot != 0; ++i) {
      numbers.push_back(base.index[i].number);
    }
    return numbers;
  }
  static long files_in(const char* directory) {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) {
      ++count;
    }
    return count;
  }

  MessageBase base;

 private:
  scratch_dir dir_;
};

class message_base_fixture : public ::testing::Test, public message_store {};
