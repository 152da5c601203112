#pragma once

#include <cstddef>
#include <cstdint>

#include "door/messages/message_header.h"

// A store of messages that every node shares: one index file ("%s.idx") and one text file per
// slot ("%s.%d"). It knows numbers, addressee codes and text only; the game describes its
// base here and supplies the handlers that give the numbers their meaning.

struct MessageBase {
  message_header* index = nullptr;  // max entries; the in-memory copy of the index file
  char* text = nullptr;             // text_size bytes: the message being shown or edited
  std::uint32_t next_number = 0;
  std::uint8_t* slot_map = nullptr;  // max bytes of scratch
  const char* stem = nullptr;        // file name stem, DOS style, e.g. "messages\VLMsgs"
  std::uint16_t max = 0;             // index entries; at most max - 1 messages are kept
  std::uint16_t text_size = 0;       // lines x 80

  // The two text handlers write into the base's buffer of size bytes, cutting the text to fit.
  void (*addressee_name)(std::int16_t id, std::int16_t kind, char* text,
                         std::size_t size) = nullptr;
  void (*time_text)(std::uint32_t time, char* text, std::size_t size) = nullptr;
  bool (*may_see)(const message_header& header) = nullptr;
  bool (*may_delete)(const message_header& header) = nullptr;
  // Called when the reader reaches a message with a special type; true deletes it.
  bool (*special_action)(const message_header& header) = nullptr;
  // Fills in the addressee of a new message (reply false) or of a reply; false cancels.
  bool (*compose)(message_header& header, bool reply) = nullptr;

  const char* title = nullptr;  // of the reader screen
  std::uint8_t bright_colour = 15;
  std::uint8_t frame_colour = 3;
  std::uint8_t notice_colour = 14;
  std::uint8_t text_colour = 7;
};

inline constexpr int message_line_width = 80;

// Allocates what the descriptor lacks, makes it the base every operation below works on and
// opens it (creating an empty base when the index file is missing).
void message_base_init(MessageBase& base);
// Frees what message_base_init allocated.
void message_base_free(MessageBase& base);
// The base given to message_base_init, or nullptr.
MessageBase* message_base();

// Live messages from the first one visible for first_number on whose addressee matches; an id
// or kind of -1 matches any.
int count_messages(std::uint32_t first_number, int id, int kind);
// Fills the text buffer with blanks.
int clear_message_text();
// Copies text into the buffer from byte line x 80 on, dropping what falls past the text size;
// returns the text's length.
int set_message_line(int line, const char* text);
// Stores a new message with the given header (its addressee at least); interactive runs the
// editor first. 0 when cancelled or abandoned, 1 when stored.
int write_message(bool interactive, const message_header& header);
// Deletes the messages to or from id: with kind -1 of any kind, with id -1 every message to
// that kind, else those whose addressee or sender is id of that kind.
void purge_messages(int id, int kind);
